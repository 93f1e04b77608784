// The data-file reader: lines (TLineReader) and records (TRecordParser).
#include "QtPrinters.h"
#include "demo1/LineReader.h"
#include "demo1/RecordParser.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

class ReaderFile
{
public:
    explicit ReaderFile(const std::string &bytes)
    {
        QFile f(Path());
        f.open(QIODevice::WriteOnly);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QString Path() const { return FDir.filePath(QStringLiteral("data.txt")); }

private:
    QTemporaryDir FDir;
};

std::vector<std::string> ReadAll(TLineReader &reader)
{
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.NextLine(line))
        lines.emplace_back(line);
    return lines;
}

struct LineCase
{
    const char *Name;
    std::string Bytes;
    std::vector<std::string> Lines;
};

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
    }
}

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
    EXPECT_EQ(EInOutError::FromErrno(EIO).Message(), QStringLiteral("I/O error 5"));
    if (geteuid() != 0) { // the superuser reads everything
        const ReaderFile locked("a\n");
        QFile::setPermissions(locked.Path(), QFileDevice::WriteOwner);
        EXPECT_EQ(message(locked.Path()), QStringLiteral("File access denied"));
    }
}

TEST(RecordParser, ChannelNames)
{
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

struct Stored
{
    int Chan;
    TDateTime Time;
    Single Value;
    bool operator==(const Stored &) const = default;
};

void PrintTo(const Stored &s, std::ostream *os)
{
    *os << "{" << s.Chan << ", " << s.Time << ", " << s.Value << "}";
}

struct RowCase
{
    const char *Name;
    QChar Separator;
    int Fields;
    std::string Row;
    std::vector<Stored> Stores; // what is stored, also before an error
    const char *Error;          // nullptr: the row is read
};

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
    {"tab refused", u'.', 1, "1;\t2", {}, "'\t2' is not a valid floating point value"},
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
    {"time beyond a double", u'.', 1, "1e309;1", {}, "Floating point overflow"},
    {"value beyond 80 bits",
     u'.',
     1,
     "1;1e9999",
     {},
     "'1e9999' is not a valid floating point value"},
};

TEST(RecordParser, Rows)
{
    for (const RowCase &c : RowCases) {
        SCOPED_TRACE(c.Name);
        const TRecordParser parser(c.Fields, c.Separator);
        std::vector<Stored> stored;
        QString error;
        try {
            parser.ParseRow(c.Row, [&](int chan, TDateTime time, Single value) {
                stored.push_back({chan, time, value});
            });
        } catch (const Exception &e) {
            error = e.Message();
        }
        EXPECT_EQ(stored, c.Stores);
        EXPECT_EQ(error, c.Error ? QString::fromLatin1(c.Error) : QString());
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

} // namespace
