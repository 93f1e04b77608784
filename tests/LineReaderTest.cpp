// TLineReader: lines, their breaks, Ctrl+Z, skipping, long lines and the errors of opening.
#include "ReaderFiles.h"

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file's exact bytes and the lines the reader must give for them, without their breaks and CRs.
struct LineCase
{
    const char *Name;
    std::string Bytes;
    std::vector<std::string> Lines;
};

// A CR is dropped wherever it stands, and a final LF opens no further line. Ctrl+Z ends the file
// only as the first byte of a line; later it drops the rest of that line, and a CR before it is
// enough to make it later, so "a\r\x1ab\nc" still gives "c". The literals are split after \x1a
// because a following b or c would be read as part of the hex escape.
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
        // The size counts the bytes on disk, also those behind a Ctrl+Z that ended the reading.
        EXPECT_EQ(reader.FileSize(), static_cast<std::int64_t>(c.Bytes.size()));
        reader.Rewind();
        EXPECT_EQ(ReadAll(reader), c.Lines) << "after Rewind";
        const std::int64_t consumed = reader.Consumed();
        reader.Rewind();
        // SkipAll gives the number of lines and the bytes consumed, and both must match the
        // reading pass.
        EXPECT_EQ(SkipAll(reader), std::make_pair(std::int64_t(c.Lines.size()), consumed));
    }
}

// Skipping must count what reading counts where lines cross the buffer's edge, hold CRs, grow
// the buffer, or where a Ctrl+Z stops the file far into it.
TEST(LineReader, SkippingCountsTheLinesReadingGives)
{
    std::string rows;
    // Every seventh row holds a CR in its middle as well as one before the LF, so a count that
    // took CR for a break would come out too high.
    for (int i = 0; rows.size() < 700'000; ++i)
        rows += std::to_string(i) + (i % 7 == 0 ? ";\r1,5\r\n" : ";2.25\n");
    const std::string wide(600'000, 'w');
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
        // One line was already taken by NextLine, so skipping must go on from there and not from
        // the start of the file.
        EXPECT_EQ(SkipAll(reader).first, std::int64_t(lines) - 1);
    }
}

// Consumed counts file bytes, not the characters handed out: "x" and its CR LF make 3, the long
// line adds its length and 2 more, and "end" without a break brings it to the file's size.
TEST(LineReader, LinesLongerThanTheBufferAndConsumedBytes)
{
    const std::string longLine(3 * 1024 * 1024 + 17, '7');
    const std::string bytes = "x\r\n" + longLine + "\r\nend";
    const ReaderFile file(bytes);
    TLineReader reader(file.Path());
    std::string_view line;
    ASSERT_TRUE(reader.NextLine(line));
    EXPECT_EQ(reader.Consumed(), 3);
    ASSERT_TRUE(reader.NextLine(line));
    EXPECT_EQ(line, longLine);
    EXPECT_EQ(reader.Consumed(), static_cast<std::int64_t>(3 + longLine.size() + 2));
    ASSERT_TRUE(reader.NextLine(line));
    EXPECT_EQ(line, "end");
    EXPECT_EQ(reader.Consumed(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_FALSE(reader.NextLine(line));
}

TEST(LineReader, OpenErrors)
{
    const QTemporaryDir dir;
    // Turns the outcome of opening into text, so that a path that opens by mistake fails the
    // comparison with "opened".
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
    // EIO has no wording of its own here, so the message falls back to the bare error number.
    EXPECT_EQ(EInOutError::FromErrno(EIO).Message(), QStringLiteral("I/O error 5"));
    if (geteuid() != 0) { // the superuser reads everything
        const ReaderFile locked("a\n");
        QFile::setPermissions(locked.Path(), QFileDevice::WriteOwner);
        EXPECT_EQ(message(locked.Path()), QStringLiteral("File access denied"));
    }
}

TEST(LineReader, OnlyRegularFilesOpen)
{
    const QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The FIFO would block a plain open for reading; /dev/zero opens at once but has no end. Both
    // must be refused by their file type, with the same message.
    for (const QString &path : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            TLineReader reader(path); // a FIFO without a writer must not block
            ADD_FAILURE() << "opened";
        } catch (const EInOutError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Not a regular file"));
        }
    }
}

TEST(LineReader, LinesOver16MBAreAnErrorNamingTheLine)
{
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
            // In the failing cases the pass before ended in an exception, so Rewind must also
            // bring the reader back from there. Reading, skipping and the split count must all
            // stop with the same message.
            reader.Rewind();
            try {
                pass();
                EXPECT_EQ(c.Message, nullptr) << "every line read";
            } catch (const EInOutError &e) {
                // If the case that should read throws after all, the null Message becomes an empty
                // QString and the comparison fails.
                EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
            }
        }
    }
}

} // namespace
