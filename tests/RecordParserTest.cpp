// TRecordParser: the header's channel names and the data rows of the semicolon format.
#include "log/RecordParser.h"
#include "ReaderFiles.h"

namespace {

// Runs TRecordParser over tables of header lines and rows and compares what it hands out. The row
// table is the heart of it: each entry goes through ParseRow and ParseRowAt with a callback that
// collects the stored values, and then through FailingField, which has to agree on whether the row
// reads. Errors arrive as exceptions whose text is compared whole. The tables share no state, as a
// parser is built anew for each case from a field count and a decimal separator.
TEST(RecordParser, ChannelNames)
{
    // The first field belongs to the time and is dropped whatever its text. Each semicolon after
    // it yields one name, so ";" gives a single empty name and "T;A;B;" gives three, the last one
    // empty. Blanks inside a name stay.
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

// One row with its parser settings and the outcome that all ways of reading it must share.
struct RowCase
{
    const char *Name;
    // The decimal separator, not the one between fields: fields are split at semicolons in each
    // case.
    QChar Separator;
    // The number of values after the time. With 0 the rest of the row is not looked at
    // ("1;whatever" reads), yet the semicolon behind the time is still required ("5" fails).
    int Fields;
    // A std::string because one case holds a NUL byte, which counts as part of the row and needs
    // an explicit length.
    std::string Row;
    std::vector<Stored> Stores; // what is stored, also before an error
    const char *Error;          // nullptr: the row is read
};

// A decimal comma reads under either separator, a decimal point not under a comma. Under a point
// the message shows commas already turned into points: "1,000.5" is quoted as '1.000.5'. The last
// value takes the whole rest of the row, so with two fields "1;2;3;4" fails on '3;4'; an earlier
// value needs its closing semicolon, so "1;2" fails with an empty quote. Syntax is judged before
// range: "1e39x" is no number, while "1e39" is an overflow.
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
    {"value beyond 80 bits", u'.', 1, "1;1e4933", {}, "Floating point overflow"},
    {"time beyond 80 bits", u'.', 1, "-1e4933;1", {}, "Floating point overflow"},
    {"a huge exponent", u'.', 1, "1;1e99999999999999999999", {}, "Floating point overflow"},
};

// Each row alone (ParseRow) and as the first of several, each ending in a line break
// (ParseRowAt, which must stop behind the row's own break).
TEST(RecordParser, Rows)
{
    for (const RowCase &c : RowCases) {
        SCOPED_TRACE(c.Name);
        const TRecordParser parser(c.Fields, c.Separator);
        // The following line begins with digits, so a parser that ran over the break would find
        // more to read. For the empty row the text starts with the break itself, and the parser
        // has to fail there instead of moving on to the 9.
        const std::string rows = c.Row + "\n9;8;7;6;5\n";
        for (const bool among : {false, true}) {
            SCOPED_TRACE(among ? "among rows" : "alone");
            std::vector<Stored> stored;
            // Collects by reference, so values stored before an exception are still there to
            // compare.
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
            // The expected texts are UTF-8, as they hold characters such as the replacement
            // character and the ellipsis.
            EXPECT_EQ(error, c.Error ? QString::fromUtf8(c.Error) : QString());
            // FailingField gets the row without a callback and must reach the same verdict: -1 for
            // a row that reads, 0 or more for one that fails.
            EXPECT_EQ(parser.FailingField(c.Row) >= 0, c.Error != nullptr);
            // The position is checked for rows that read. "0.5;1.5" has 7 characters, so reading
            // must end at offset 8, on the 9 of the next line.
            if (among && !c.Error) {
                EXPECT_EQ(pos - rows.data(), static_cast<std::ptrdiff_t>(c.Row.size() + 1));
            }
        }
    }
}

// The field a failing row fails at: 0 the time, i + 1 channel i.
TEST(RecordParser, FailingField)
{
    const struct
    {
        const char *Name;
        std::string Row;
        int Fields;
        // -1 when the row reads. With two fields "1;2;3;4" gives 2, because the surplus text
        // belongs to the last value.
        int Field;
    } cases[] = {
        {"the row reads", "1;2;3", 2, -1},
        {"the time", "x;1;2", 2, 0},
        {"no separator after the time", "1", 2, 0},
        {"empty line", "", 2, 0},
        {"time beyond a double", "1e309;1", 1, 0},
        {"the first value", "1;x;2", 2, 1},
        {"the last value", "1;2;x", 2, 2},
        {"too few fields: the first value lacks its ;", "1;2", 2, 1},
        {"too many fields", "1;2;3;4", 2, 2},
        {"value beyond a Single", "1;2;1e39", 2, 2},
        {"no channels", "1;whatever", 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TRecordParser(c.Fields, u'.').FailingField(c.Row), c.Field) << c.Name;
}

TEST(RecordParser, StoresAtExtendedPrecision)
{
    // The time keeps every digit a double can hold; the value is rounded once, to a Single.
    const TRecordParser parser(1, u'.');
    // Both start at 0, so a callback that is not called fails the comparisons below.
    TDateTime time = 0;
    Single value = 0;
    parser.ParseRow("45658.123456789012;0.1", [&](int, TDateTime t, Single v) {
        time = t;
        value = v;
    });
    // Compared exactly, without a tolerance: a result one step beside the nearest double would
    // fail.
    EXPECT_EQ(time, 45658.123456789012);
    EXPECT_EQ(value, 0.1f);
}

} // namespace
