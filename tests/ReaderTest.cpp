// The data-file reader: lines (TLineReader, and TLineCounter counting them on a second
// thread), records (TRecordParser) and rows converted on a second thread (TRowBlockReader).
#include "QtPrinters.h"
#include "log/FileText.h"
#include "log/LineCounter.h"
#include "log/LineReader.h"
#include "log/RecordParser.h"
#include "log/RowBlockReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file with exactly the given bytes in a temporary folder of its own. The object must outlive
// the use of its path, since the folder goes with it.
class ReaderFile
{
public:
    explicit ReaderFile(const std::string &bytes)
    {
        // FDir is a member and so exists before this body runs. The file is closed when f goes out
        // of scope, so a reader opened after construction finds the bytes written.
        QFile f(Path());
        f.open(QIODevice::WriteOnly);
        // Written with its length and without text mode, so CR, Ctrl+Z and NUL bytes reach the
        // file unchanged.
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QString Path() const { return FDir.filePath(QStringLiteral("data.txt")); }

private:
    QTemporaryDir FDir;
};

// Reads from where the reader stands to the end. The lines are copied into strings, so the result
// doesn't depend on the reader's storage after the next call.
std::vector<std::string> ReadAll(TLineReader &reader)
{
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.NextLine(line))
        lines.emplace_back(line);
    return lines;
}

// Lines counted with SkipLines, and the bytes consumed then.
std::pair<std::int64_t, std::int64_t> SkipAll(TLineReader &reader)
{
    std::int64_t lines = 0;
    // SkipLines counts a stretch at a time and gives 0 at the end, so the counts are summed until
    // then.
    while (const std::int64_t n = reader.SkipLines())
        lines += n;
    return {lines, reader.Consumed()};
}

struct LineCase
{
    const char *Name;
    std::string Bytes;
    std::vector<std::string> Lines;
};

// A break ends a line rather than starting one: "a\n" is one line, "a\n\n" two. Ctrl+Z (0x1A) at a
// line start ends the file; inside a line it drops the rest of that line and reading goes on after
// the break, so the bytes ab, Ctrl+Z, cd, CR LF, e give "ab" and "e". A CR before it doesn't make
// a line start. The literals are split behind \x1a because a following b or c would be taken into
// the hex escape.
const LineCase LineCases[] = {
    {"LF", "a\nb\n", {"a", "b"}},
    {"CR LF", "a\r\nb\r\n", {"a", "b"}},
    {"no break after the last line", "a\nb", {"a", "b"}},
    {"lone CR dropped", "a\rb\r\n\rc\n", {"ab", "c"}},
    {"empty line inside", "a\n\nb\n", {"a", "", "b"}},
    {"second break at the end", "a\n\n", {"a", ""}},
    {"empty file", "", {}},
    {"break only", "\n", {""}},
    {"Ctrl+Z at a line start ends the file",
     "a\n\x1a"
     "b\nc\n",
     {"a"}},
    {"Ctrl+Z first in the file", "\x1a\na\n", {}},
    {"Ctrl+Z inside a line cuts it",
     "ab\x1a"
     "cd\r\ne\n",
     {"ab", "e"}},
    {"Ctrl+Z after a CR",
     "a\r\x1a"
     "b\nc",
     {"a", "c"}},
};

TEST(LineReader, LineRules)
{
    for (const LineCase &c : LineCases) {
        SCOPED_TRACE(c.Name);
        const ReaderFile file(c.Bytes);
        TLineReader reader(file.Path());
        EXPECT_EQ(ReadAll(reader), c.Lines);
        EXPECT_EQ(reader.FileSize(), static_cast<std::int64_t>(c.Bytes.size()));
        reader.Rewind();
        EXPECT_EQ(ReadAll(reader), c.Lines) << "after Rewind";
        // Taken after the second reading, as the measure for skipping: both must stop at the same
        // byte, also where a Ctrl+Z ends the file early.
        const std::int64_t consumed = reader.Consumed();
        reader.Rewind();
        EXPECT_EQ(SkipAll(reader), std::make_pair(std::int64_t(c.Lines.size()), consumed));
    }
}

// Skipping must count what reading counts where lines cross the buffer's edge, hold CRs, grow
// the buffer, or where a Ctrl+Z stops the file far into it.
TEST(LineReader, SkippingCountsTheLinesReadingGives)
{
    // Some 700,000 bytes of short rows; one row in seven holds a lone CR and ends in CR LF, so
    // both occur at many offsets.
    std::string rows;
    for (int i = 0; rows.size() < 700'000; ++i)
        rows += std::to_string(i) + (i % 7 == 0 ? ";\r1,5\r\n" : ";2.25\n");
    const std::string wide(600'000, 'w');
    // Plain rows, a 600,000-byte line between rows with an unbroken last line, a Ctrl+Z at a line
    // start that ends the file, and one inside a line that merely cuts it.
    const std::string cases[] = {
        rows,
        rows + wide + "\n" + rows + "tail",
        rows + "\x1a" + "after the end\n" + rows,
        rows + "cut\x1a" + "off\n" + rows,
    };
    for (const std::string &bytes : cases) {
        const ReaderFile file(bytes);
        TLineReader reader(file.Path());
        const std::size_t lines = ReadAll(reader).size();
        const std::int64_t consumed = reader.Consumed();
        reader.Rewind();
        EXPECT_EQ(SkipAll(reader), std::make_pair(std::int64_t(lines), consumed));
        // Skipping after a line read one by one, as the viewer's second pass starts.
        reader.Rewind();
        std::string_view first;
        ASSERT_TRUE(reader.NextLine(first));
        // One line is already taken by NextLine, so skipping must find one fewer.
        EXPECT_EQ(SkipAll(reader).first, std::int64_t(lines) - 1);
    }
}

TEST(LineReader, LinesLongerThanTheBufferAndConsumedBytes)
{
    // The odd 17 bytes keep the length off a round multiple of a buffer size.
    const std::string longLine(3 * 1024 * 1024 + 17, '7');
    const std::string bytes = "x\r\n" + longLine + "\r\nend";
    const ReaderFile file(bytes);
    TLineReader reader(file.Path());
    std::string_view line;
    ASSERT_TRUE(reader.NextLine(line));
    // Consumed counts the break as well: x, CR and LF make 3.
    EXPECT_EQ(reader.Consumed(), 3);
    ASSERT_TRUE(reader.NextLine(line));
    // Compared before the next NextLine call, while the view still stands for this line.
    EXPECT_EQ(line, longLine);
    EXPECT_EQ(reader.Consumed(), static_cast<std::int64_t>(3 + longLine.size() + 2));
    ASSERT_TRUE(reader.NextLine(line));
    EXPECT_EQ(line, "end");
    // The last line has no break, so the count ends exactly at the file's size.
    EXPECT_EQ(reader.Consumed(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_FALSE(reader.NextLine(line));
}

// Lines counted as the import's first pass counts them: up to the counter's start by the
// reader, from there by the counter, or by the reader again where the counter gives no count.
struct SplitCount
{
    std::int64_t Lines = 0;
    std::int64_t Consumed = 0;
    bool Counted = false; // the counter's count was used
};

// The counter is made before the reader starts, so the two can work at the same time. The reader
// must stand at or before the counter's start; its own lines up to there and the counter's pieces
// then add up to the whole file.
SplitCount CountSplit(TLineReader &reader, std::int64_t from)
{
    TLineCounter rest(reader, from);
    // Start() is the place the counter really begins at, negative if it has none. The reader then
    // gets no limit and counts the whole file alone.
    const std::int64_t until = rest.Start() >= 0 ? rest.Start() : INT64_MAX;
    SplitCount c;
    while (const std::int64_t n = reader.SkipLines(until))
        c.Lines += n;
    c.Consumed = reader.Consumed();
    // The reader ended elsewhere than at the counter's start, because it had no limit or a Ctrl+Z
    // stopped it earlier. What it counted is then the whole result, and the counter's pieces must
    // not be added.
    if (c.Consumed != until)
        return c;
    // No pieces means that the counter gave way, and the count goes on below with the reader.
    if (const auto pieces = rest.Wait()) {
        for (const TLineCounter::Piece &piece : *pieces) {
            // The pieces must follow one another in file order, each ending beyond the one before,
            // or lines would be counted twice.
            EXPECT_GT(piece.End, c.Consumed);
            c.Lines += piece.Lines;
            c.Consumed = piece.End;
        }
        c.Counted = true;
        return c;
    }
    // The reader still stands at the counter's start, so this adds just the remaining lines.
    const auto [lines, consumed] = SkipAll(reader);
    return {c.Lines + lines, consumed, false};
}

// The count on a second thread must agree with reading line by line wherever it starts, and
// give way where the file holds what only reading line by line handles.
TEST(LineCounter, CountsWhatReadingCountsOrGivesWay)
{
    // Large enough, at 1.5 million bytes, that a start in the middle leaves much to count on both
    // sides.
    std::string rows;
    for (int i = 0; rows.size() < 1'500'000; ++i)
        rows += std::to_string(i) + (i % 5 == 0 ? ";\r7,5\r\n" : ";2.25\n");
    const struct
    {
        const char *Name;
        std::string Bytes;
        // False in the three Ctrl+Z cases. With the early one the reader stops before the middle;
        // with the late ones the counter meets it.
        bool Counted; // whether the counter's count stands when it starts in the middle
    } cases[] = {
        {"rows", rows, true},
        {"a last line without a break", rows + "tail", true},
        {"a long line across the middle", rows + std::string(900'000, 'w') + "\n" + rows, true},
        {"Ctrl+Z at a line start late", rows + rows + "\x1a" + "gone\n", false},
        {"Ctrl+Z inside a line late", rows + rows + "cut\x1a" + "off\n" + rows, false},
        {"Ctrl+Z at a line start early", "\x1a" + rows + rows, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const ReaderFile file(c.Bytes);
        TLineReader reader(file.Path());
        const std::int64_t lines = static_cast<std::int64_t>(ReadAll(reader).size());
        const std::int64_t consumed = reader.Consumed();
        const std::int64_t size = reader.FileSize();
        // The start of the file, its middle, a place in its last bytes and one beyond its end.
        for (const std::int64_t from : {std::int64_t {0}, size / 2, size - 3, size + 10}) {
            SCOPED_TRACE(from);
            // Needed before each count: the reading above and the round before leave the reader at
            // the end.
            reader.Rewind();
            const SplitCount split = CountSplit(reader, from);
            EXPECT_EQ(split.Lines, lines);
            EXPECT_EQ(split.Consumed, consumed);
            // Who counted is checked only for the middle start; for the others just the totals
            // must agree.
            if (from == size / 2) {
                EXPECT_EQ(split.Counted, c.Counted);
            }
        }
    }
}

TEST(LineReader, OpenErrors)
{
    const QTemporaryDir dir;
    // Turns the outcome into a text, so that a file opened against expectation shows up as
    // "opened" in the comparison.
    const auto message = [](const QString &path) {
        try {
            TLineReader reader(path);
        } catch (const EInOutError &e) {
            return e.Message();
        }
        return QStringLiteral("opened");
    };
    EXPECT_EQ(message(dir.filePath(QStringLiteral("missing.txt"))),
              QStringLiteral("File not found"));
    EXPECT_EQ(message(dir.path()), QStringLiteral("File access denied"));
    // An error number without a text of its own is given as the number; EIO is 5 on Linux.
    EXPECT_EQ(EInOutError::FromErrno(EIO).Message(), QStringLiteral("I/O error 5"));
    if (geteuid() != 0) { // the superuser reads everything
        const ReaderFile locked("a\n");
        // Without read permission the owner can't open the file for reading. The folder can still
        // be removed, as that depends on the folder's permissions.
        QFile::setPermissions(locked.Path(), QFileDevice::WriteOwner);
        EXPECT_EQ(message(locked.Path()), QStringLiteral("File access denied"));
    }
}

TEST(LineReader, OnlyRegularFilesOpen)
{
    const QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Mode 0600 lets the owner read, so a refusal comes from the kind of file and not from its
    // permissions.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // /dev/zero stands for a device that opens readily but has no end.
    for (const QString &path : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            TLineReader reader(path); // a FIFO without a writer must not block
            // Records the failure without throwing, so the handler below is not entered and the
            // loop goes on to the next path.
            ADD_FAILURE() << "opened";
        } catch (const EInOutError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Not a regular file"));
        }
    }
}

TEST(LineReader, LinesOver16MBAreAnErrorNamingTheLine)
{
    // 16 * 1024 * 1024 = 16,777,216 bytes, not counting the break: a line of this length reads,
    // one byte more is an error.
    constexpr std::size_t Limit = std::size_t {16} << 20;
    const struct
    {
        const char *Name;
        std::string Bytes;
        const char *Message; // nullptr: every line reads
    } cases[] = {
        {"a 17 MB line", "Time;A\n1;" + std::string(17 << 20, '5') + "\n2;3\n",
         "Line 2 is longer than 16 MB"},
        {"the last line without a break", "a\nb\n" + std::string(Limit + 1, 'x'),
         "Line 3 is longer than 16 MB"},
        {"16 MB exactly", std::string(Limit, 'x') + "\nb\n", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const ReaderFile file(c.Bytes);
        TLineReader reader(file.Path());
        // Once more after Rewind, when the buffer that grew for the long line holds it whole.
        const std::function<void()> passes[]
            = {[&] { ReadAll(reader); }, [&] { ReadAll(reader); }, [&] { SkipAll(reader); },
               [&] { CountSplit(reader, 0); }};
        for (const auto &pass : passes) {
            // Also brings the reader back after a pass that ended in an exception.
            reader.Rewind();
            try {
                pass();
                // Reached only if the pass threw nothing, which is right just for the case without
                // a message.
                EXPECT_EQ(c.Message, nullptr) << "every line read";
            } catch (const EInOutError &e) {
                // A null Message becomes an empty string here, so an unexpected error fails the
                // comparison instead of crashing the test.
                EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
            }
        }
    }
}

TEST(FileText, NamesReadAsUtf8OrWindows1252)
{
    // C2 B0 is the degree sign in UTF-8; a lone B0 is not valid UTF-8 and gives the same sign
    // through Windows-1252. The five bytes 81, 8D, 8F, 90 and 9D have no character in Windows-1252
    // and become the control characters of the same number. A sequence broken off at the end falls
    // back in the same way, C3 giving Ã.
    const std::pair<std::string, QString> cases[] = {
        {"Temp \xC2\xB0"
         "C",
         QStringLiteral("Temp °C")},
        {"Temp \xB0"
         "C",
         QStringLiteral("Temp °C")},
        {"\x80 \x96 \x9F", QStringLiteral("€ – Ÿ")},
        {"\x81\x8D\x8F\x90\x9D", QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         QStringLiteral("Grüße €")},
        {"half a sequence \xC3", QStringLiteral("half a sequence Ã")},
        {"", QString()},
    };
    for (const auto &[bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(DecodeFileText(bytes), text);
    }
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBFTime;A"), "Time;A");
    EXPECT_EQ(WithoutByteOrderMark("Time;A"), "Time;A");
    // Two of the three bytes are not a mark and must stay.
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

TEST(FileText, MessageExcerptIsShortAndPrintable)
{
    const QString sixtyFour(64, u'7');
    // 64 characters pass unchanged; of 65 the first 64 are kept with an ellipsis. NUL, tab, DEL
    // and U+0085 each become U+FFFD. The emoji is a surrogate pair filling places 64 and 65, so it
    // is dropped whole and 63 characters remain, rather than half a pair.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("1,5x"), QStringLiteral("1,5x")},
        {sixtyFour, sixtyFour},
        {sixtyFour + u'8', sixtyFour + u'…'},
        {QString(1 << 20, u'9'), QString(64, u'9') + u'…'},
        {QStringLiteral("a\u0000b\tc\u007Fd\u0085"),
         QStringLiteral("a\uFFFDb\uFFFDc\uFFFDd\uFFFD")},
        {QString(63, u'x') + QStringLiteral("\U0001F600"), QString(63, u'x') + u'…'},
    };
    for (const auto &[text, excerpt] : cases) {
        // Shortened because one of the texts is a million characters long.
        SCOPED_TRACE(text.left(70).toStdString());
        EXPECT_EQ(MessageExcerpt(text), excerpt);
    }
}

TEST(RecordParser, ChannelNames)
{
    // The first field is the time column and gives no name. Blanks and empty names are kept, so a
    // trailing separator makes one more channel with an empty name.
    const std::pair<const char *, QStringList> cases[] = {
        {"Time;Level;Flow", {QStringLiteral("Level"), QStringLiteral("Flow")}},
        {"Time", {}},
        {"", {}},
        {";", {QString()}},
        {"T; a ;;x y", {QStringLiteral(" a "), QString(), QStringLiteral("x y")}},
        {"T;A;B;", {QStringLiteral("A"), QStringLiteral("B"), QString()}},
    };
    for (const auto &[header, names] : cases)
        EXPECT_EQ(TRecordParser::ChannelNames(QString::fromLatin1(header)), names) << header;
}

// One sample handed to the store callback. Equality is exact, without tolerance, so times and
// values must match to the last bit.
struct Stored
{
    int Chan;
    TDateTime Time;
    Single Value;
    bool operator==(const Stored &) const = default;
};

// GoogleTest finds this by its name and argument type and prints samples readably when a
// comparison fails.
void PrintTo(const Stored &s, std::ostream *os)
{
    *os << "{" << s.Chan << ", " << s.Time << ", " << s.Value << "}";
}

struct RowCase
{
    const char *Name;
    // The decimal separator the parser is made with; the fields themselves are split at
    // semicolons.
    QChar Separator;
    // The number of channels, not counting the time in front.
    int Fields;
    // A std::string rather than a literal, since one row holds a NUL byte.
    std::string Row;
    std::vector<Stored> Stores; // what is stored, also before an error
    const char *Error;          // nullptr: the row is read
};

// A comma in a row is taken as the decimal separator whichever one is set: "2,5" is 2.5 under
// both, and "1,000.5" under a point is refused and quoted as '1.000.5'. A point is not converted,
// so "44197.25" fails under a comma. The last field takes the rest of the row, hence '3;4' for a
// surplus field. Overflow has its own message when a number fits the 80-bit type but not its
// target: 1e39 for a Single, 1e309 for a double. 1e9999 fits neither and counts as no number.
const RowCase RowCases[] = {
    {"decimal commas under a point",
     u'.',
     2,
     "2,5;12,25;-3",
     {{0, 2.5, 12.25f}, {1, 2.5, -3}},
     nullptr},
    {"decimal commas under a comma",
     u',',
     2,
     "2,5;12,25;-3",
     {{0, 2.5, 12.25f}, {1, 2.5, -3}},
     nullptr},
    {"decimal points under a point", u'.', 1, "0.5;1.5", {{0, 0.5, 1.5f}}, nullptr},
    {"decimal point under a comma",
     u',',
     1,
     "44197.25;1",
     {},
     "'44197.25' is not a valid floating point value"},
    {"blanks around numbers", u'.', 2, "  1 ; 2;3   ", {{0, 1, 2}, {1, 1, 3}}, nullptr},
    {"signs and exponents",
     u'.',
     3,
     "+1e1;-2E-1;+3e+2;4e0",
     {{0, 10, -0.2f}, {1, 10, 300}, {2, 10, 4}},
     nullptr},
    {"tab refused, quoted as a replacement character",
     u'.',
     1,
     "1;\t2",
     {},
     "'\xEF\xBF\xBD"
     "2' is not a valid floating point value"},
    {"NUL quoted as a replacement character",
     u'.',
     1,
     std::string("1;2\0", 4),
     {},
     "'2\xEF\xBF\xBD' is not a valid floating point value"},
    {"Windows-1252 field quoted as such",
     u'.',
     1,
     "1;5\xB0",
     {},
     "'5\xC2\xB0' is not a valid floating point value"},
    {"long field quoted by its first 64 characters",
     u'.',
     1,
     "1;" + std::string(100000, 'x'),
     {},
     "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xE2\x80\xA6' is not a "
     "valid floating point value"},
    {"thousands separator refused",
     u'.',
     2,
     "1;1,000.5;2",
     {},
     "'1.000.5' is not a valid floating point value"},
    {"point as thousands under a comma",
     u',',
     1,
     "1;1.000,5",
     {},
     "'1.000,5' is not a valid floating point value"},
    {"too few fields", u'.', 2, "1;2", {}, "'' is not a valid floating point value"},
    {"too many fields",
     u'.',
     2,
     "1;2;3;4",
     {{0, 1, 2}},
     "'3;4' is not a valid floating point value"},
    {"empty line", u'.', 2, "", {}, "'' is not a valid floating point value"},
    {"no separator in the row", u'.', 0, "5", {}, "'' is not a valid floating point value"},
    {"garbage in the time field", u'.', 1, "1x;2", {}, "'1x' is not a valid floating point value"},
    {"garbage in a middle field",
     u'.',
     3,
     "1;2;3 4;5",
     {{0, 1, 2}},
     "'3 4' is not a valid floating point value"},
    {"fails at the third value",
     u'.',
     3,
     "1;2;3;x",
     {{0, 1, 2}, {1, 1, 3}},
     "'x' is not a valid floating point value"},
    {"trailing separator in header and row",
     u'.',
     3,
     "1;2;3;",
     {{0, 1, 2}, {1, 1, 3}},
     "'' is not a valid floating point value"},
    {"no channels", u'.', 0, "1;whatever", {}, nullptr},
    {"value beyond a Single", u'.', 2, "1;2;1e39", {{0, 1, 2}}, "Floating point overflow"},
    {"a field that is no number comes before its overflow",
     u'.',
     2,
     "1;1e39x;2",
     {},
     "'1e39x' is not a valid floating point value"},
    {"time beyond a double", u'.', 1, "1e309;1", {}, "Floating point overflow"},
    {"value beyond 80 bits",
     u'.',
     1,
     "1;1e9999",
     {},
     "'1e9999' is not a valid floating point value"},
};

// Each row alone (ParseRow) and as the first of several, each ending in a line break
// (ParseRowAt, which must stop behind the row's own break).
TEST(RecordParser, Rows)
{
    for (const RowCase &c : RowCases) {
        SCOPED_TRACE(c.Name);
        const TRecordParser parser(c.Fields, c.Separator);
        // The second row has other values, so if ParseRowAt ran past the first break they would
        // turn up in stored.
        const std::string rows = c.Row + "\n9;8;7;6;5\n";
        for (const bool among : {false, true}) {
            SCOPED_TRACE(among ? "among rows" : "alone");
            std::vector<Stored> stored;
            // Called as the row is read, so the samples before a bad field are in stored when the
            // exception arrives.
            const auto store = [&](int chan, TDateTime time, Single value) {
                stored.push_back({chan, time, value});
            };
            QString error;
            const char *pos = rows.data();
            try {
                if (among)
                    parser.ParseRowAt(pos, rows.data() + rows.size(), store);
                else
                    parser.ParseRow(c.Row, store);
            } catch (const Exception &e) {
                error = e.Message();
            }
            EXPECT_EQ(stored, c.Stores);
            // The messages are UTF-8 in the table, for the replacement character and the ellipsis;
            // a row without an error must leave the text empty.
            EXPECT_EQ(error, c.Error ? QString::fromUtf8(c.Error) : QString());
            if (among && !c.Error) {
                // ParseRowAt moves pos past the row and its break: for "0.5;1.5" that is 7 + 1 =
                // 8. The position after an error is not checked.
                EXPECT_EQ(pos - rows.data(), static_cast<std::ptrdiff_t>(c.Row.size() + 1));
            }
        }
    }
}

TEST(RecordParser, StoresAtExtendedPrecision)
{
    // The time keeps every digit a double can hold; the value is rounded once, to a Single.
    const TRecordParser parser(1, u'.');
    TDateTime time = 0;
    Single value = 0;
    parser.ParseRow("45658.123456789012;0.1", [&](int, TDateTime t, Single v) {
        time = t;
        value = v;
    });
    EXPECT_EQ(time, 45658.123456789012);
    EXPECT_EQ(value, 0.1f);
}

// What reading the data rows gives: the bytes consumed after each line, every sample stored
// (also those before a failure) and the failure's message.
struct RowTranscript
{
    // One entry for each line taken, the failing one included.
    std::vector<std::int64_t> Consumed;
    std::vector<Stored> Samples;
    QString Error;
};

// Reads the header of path and returns a reader at its first data row.
std::unique_ptr<TLineReader> AfterHeader(const QString &path)
{
    // On the heap, so the reader keeps its address when handed to the caller, and a block reader
    // can refer to it.
    auto reader = std::make_unique<TLineReader>(path);
    std::string_view header;
    reader->NextLine(header);
    return reader;
}

// Gives the expected result for the block reader: one NextLine and one ParseRow at a time on a
// single thread.
RowTranscript ReadRowByRow(const QString &path, int fields, std::int64_t maxRows)
{
    const auto reader = AfterHeader(path);
    const TRecordParser parser(fields, u'.');
    RowTranscript t;
    std::string_view line;
    try {
        // The row limit is tested before NextLine, so no line beyond maxRows is taken.
        for (std::int64_t rows = 0; rows < maxRows && reader->NextLine(line); ++rows) {
            // Noted before parsing, so a line that fails is in the list as well.
            t.Consumed.push_back(reader->Consumed());
            parser.ParseRow(line, [&](int chan, TDateTime time, Single value) {
                t.Samples.push_back({chan, time, value});
            });
        }
    } catch (const Exception &e) {
        // t lives outside the try block, so the samples stored before the failure are kept beside
        // its message.
        t.Error = e.Message();
    }
    return t;
}

// Blocks are converted by the reading thread while the caller is busy and by the caller while
// it waits: a caller that pauses after each block gets them converted by the reading thread.
RowTranscript ReadInBlocks(const QString &path, int fields, std::int64_t maxRows,
                           std::chrono::milliseconds pause = {})
{
    const auto reader = AfterHeader(path);
    const TRecordParser parser(fields, u'.');
    // Made after the reader and the parser it uses, and so destroyed before them: its thread must
    // have ended by the time they go.
    TRowBlockReader blocks(*reader, parser, maxRows);
    RowTranscript t;
    try {
        while (const TRowBlock *block = blocks.Next()) {
            for (std::size_t r = 0; r < block->Lines; ++r) {
                t.Consumed.push_back(block->Consumed[r]);
                // Stored gives how many values row r holds, fewer than fields in a row that failed
                // partway. Values lies row after row: with 3 fields, channel 1 of row 2 is at 2 *
                // 3 + 1 = 7.
                for (int i = 0; i < block->Stored(r, fields); ++i)
                    t.Samples.push_back({i, block->Times[r],
                                         block->Values[r * static_cast<std::size_t>(fields)
                                                       + static_cast<std::size_t>(i)]});
            }
            // A block carries its error beside the rows read up to it. Throwing after those rows
            // are copied gives the same order as reading row by row.
            if (block->Error)
                std::rethrow_exception(block->Error);
            std::this_thread::sleep_for(pause);
        }
    } catch (const Exception &e) {
        t.Error = e.Message();
    }
    return t;
}

// A header and rows of a time and three values of assorted forms, a CR LF ending every seventh
// (crs: false, none); row bad (0-based) is replaced by badRow when it is not empty.
std::string BlockLog(int rows, int bad = -1, const std::string &badRow = {}, bool crs = true)
{
    // Blanks, signs, exponents, a decimal comma, more digits than a Single holds and a value close
    // to its upper limit.
    static const char *const values[]
        = {"12.5", "-3", " 7 ",    "1e3", "0.0005810452566947788", "123456789012345678901234",
           "1,25", "+0", "3.4e38", "0.1"};
    std::string bytes = "Time;A;B;C\n";
    char time[32];
    for (int i = 0; i < rows; ++i) {
        // The default of -1 matches no row. An empty badRow at a valid index gives an empty line,
        // as the "empty line" case uses it.
        if (i == bad) {
            bytes += badRow + '\n';
            continue;
        }
        // Times are in days, so rows are one second apart, about 0.0000116; eight decimals keep
        // them distinct.
        std::snprintf(time, sizeof time, "%.8f", 45658 + i / 86400.0);
        bytes += time;
        // The three columns start three places apart in the list: row 0 takes "12.5", "1e3" and
        // "1,25", row 1 the ones after those.
        for (int c = 0; c < 3; ++c)
            bytes += std::string(";") + values[(i + c * 3) % 10];
        bytes += crs && i % 7 == 0 ? "\r\n" : "\n";
    }
    return bytes;
}

TEST(RowBlockReader, GivesWhatReadingRowByRowGives)
{
    // Three channels make blocks of 8192 rows: failures sit at either side of their edges.
    const struct
    {
        const char *Name;
        std::string Bytes;
        int Fields;
        std::int64_t MaxRows;
    } cases[] = {
        {"rows over several blocks", BlockLog(20000), 3, 20000},
        {"fewer rows taken than the file has", BlockLog(20000), 3, 10000},
        {"a block's worth exactly", BlockLog(8192), 3, 100000},
        {"no rows", BlockLog(0), 3, 100},
        {"bad time opening the second block", BlockLog(9000, 8192, "x;1;2;3"), 3, 9000},
        {"bad value closing the first block", BlockLog(9000, 8191, "5;1;2;z"), 3, 9000},
        {"too few fields after the first block", BlockLog(9000, 8193, "5;1"), 3, 9000},
        {"value beyond a Single in the first row", BlockLog(10, 0, "5;1;1e39;2"), 3, 10},
        {"time beyond a double in the last row", BlockLog(10, 9, "1e309;1;2;3"), 3, 10},
        {"empty line", BlockLog(10, 4, ""), 3, 10},
        {"no channels", "Time\n1;x\n2;y\n", 0, 10},
        // In a later block, which the reading thread converts when the caller pauses.
        {"without CRs, a bad value amid many plain lines", BlockLog(20000, 12000, "5;1;2;z", false),
         3, 20000},
        {"without CRs, too many fields", BlockLog(20000, 17000, "5;1;2;3;4", false), 3, 20000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const ReaderFile file(c.Bytes);
        const RowTranscript expected = ReadRowByRow(file.Path(), c.Fields, c.MaxRows);
        // Without a pause the caller is soon back and waiting; 5 ms between blocks gives the
        // reading thread time to convert ahead. The result must not depend on which of them did
        // the work.
        for (const auto pause : {std::chrono::milliseconds(0), std::chrono::milliseconds(5)}) {
            SCOPED_TRACE(pause.count());
            const RowTranscript got = ReadInBlocks(file.Path(), c.Fields, c.MaxRows, pause);
            // Positions, samples and message are compared separately, and all must match up to and
            // including the failing row.
            EXPECT_EQ(got.Consumed, expected.Consumed);
            EXPECT_EQ(got.Samples, expected.Samples);
            EXPECT_EQ(got.Error, expected.Error);
        }
    }
}

TEST(RowBlockReader, StopsWhenLeftEarly)
{
    // The thread waits for free blocks long before the end of this file: leaving after the
    // first block must stop it rather than wait for it.
    const ReaderFile file(BlockLog(200000));
    const auto reader = AfterHeader(file.Path());
    const TRecordParser parser(3, u'.');
    // Destroyed first at the end of the test, as the last of the three made; a thread that didn't
    // stop would keep the test from finishing there.
    TRowBlockReader blocks(*reader, parser, 200000);
    const TRowBlock *first = blocks.Next();
    ASSERT_NE(first, nullptr);
    // The first block is full, so the early exit happens with most of the 200,000 rows still
    // unread by the caller.
    EXPECT_EQ(first->Lines, 8192u);
}

} // namespace
