// TCsvRowReader: records and fields of delimited texts of every shape.
#include "log/CsvRowReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// A record as the test writes it: fields joined by "|", then line, lines and the error.
struct Rec
{
    // The defaults stand for a record of one line without error, so most cases give only the
    // fields and the line. Field -1 means that no field failed.
    std::string Fields;
    std::int64_t Line;
    int Lines = 1;
    const char *Error = nullptr;
    int ErrorField = -1;
    // The errors by their texts: the same text in two units need not be the same pointer.
    bool operator==(const Rec &o) const
    {
        // A null error and an empty text look the same to the string_view comparison, so the next
        // line also compares whether each is null.
        return Fields == o.Fields && Line == o.Line && Lines == o.Lines
            && std::string_view(Error ? Error : "") == std::string_view(o.Error ? o.Error : "")
            && (Error == nullptr) == (o.Error == nullptr) && ErrorField == o.ErrorField;
    }
};

void PrintTo(const Rec &r, std::ostream *os)
{
    *os << "{" << r.Fields << " @" << r.Line << "+" << r.Lines << " " << (r.Error ? r.Error : "ok")
        << " " << r.ErrorField << "}";
}

// Joining with a bar cannot tell one field "a|b" from two fields, so a case should not depend on
// that difference.
std::vector<Rec> Split(const std::string &text, char sep, bool quoting = true)
{
    TCsvRowReader reader(text, sep, quoting);
    std::vector<Rec> out;
    TCsvRecord r;
    while (reader.Next(r)) {
        std::string joined;
        for (std::size_t i = 0; i < r.Fields.size(); ++i)
            joined += (i ? "|" : "") + std::string(r.Fields[i]);
        // The fields are views and the same record is filled again by the next call, so the texts
        // are copied into a string of their own here.
        out.push_back({joined, r.Line, r.Lines, r.Error, r.ErrorField});
    }
    // By the end every byte must be used up, also after a record with an error, where reading
    // resumes at a later line.
    EXPECT_EQ(reader.Consumed(), text.size()) << text;
    return out;
}

struct SplitCase
{
    const char *Name;
    std::string Text;
    char Separator;
    std::vector<Rec> Records;
    bool Quoting = true;
};

const SplitCase SplitCases[] = {
    {"comma, LF", "a,b\n1,2\n", ',', {{"a|b", 1}, {"1|2", 2}}},
    {"no break at the end", "a,b\n1,2", ',', {{"a|b", 1}, {"1|2", 2}}},
    {"CR LF", "a;b\r\n1;2\r\n", ';', {{"a|b", 1}, {"1|2", 2}}},
    {"CR alone", "a\tb\r1\t2\r", '\t', {{"a|b", 1}, {"1|2", 2}}},
    {"bar", "a|b|c", '|', {{"a|b|c", 1}}},
    {"blanks trimmed, tab is blank under comma", " a ,\t b\t,c ", ',', {{"a|b|c", 1}}},
    {"tab separator keeps spaces trimmed", " a \t b ", '\t', {{"a|b", 1}}},
    {"empty fields", ",,\n", ',', {{"||", 1}}},
    {"runs of spaces", "  a   b\t c  \n1 2 3", ' ', {{"a|b|c", 1}, {"1|2|3", 2}}},
    {"BOM",
     "\xEF\xBB\xBF"
     "a,b\n",
     ',',
     {{"a|b", 1}}},
    {"empty lines are records", "a\n\n\r\nb", ',', {{"a", 1}, {"", 2}, {"", 3}, {"b", 4}}},
    {"quoted separator", "\"a,b\",c", ',', {{"a,b|c", 1}}},
    {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"", ',', {{"say \"hi\"|\"", 1}}},
    {"line breaks in quotes", "\"1\n2\r\n3\r4\",x\ny", ',', {{"1\n2\r\n3\r4|x", 1, 4}, {"y", 5}}},
    {"blanks around quotes", "  \"a\"  ,\"b\" \n", ',', {{"a|b", 1}}},
    {"quote inside an unquoted field is text", "5\" pipe,x", ',', {{"5\" pipe|x", 1}}},
    {"quoting off", "\"a,b\"", ',', {{"\"a|b\"", 1}}, false},
    {"quoted fields under spaces", "\"a b\"  \"c\"\n", ' ', {{"a b|c", 1}}},
    {"text after a closing quote",
     "\"a\"b,c\nd",
     ',',
     {{"a", 1, 1, "text after a closing quote", 0}, {"d", 2}}},
    {"quote left open resumes at the next line",
     "x,\"open\n1,2\n3,4",
     ',',
     {{"x", 1, 1, "quote left open", 1}, {"1|2", 2}, {"3|4", 3}}},
};

TEST(CsvRowReader, Split)
{
    for (const SplitCase &c : SplitCases)
        EXPECT_EQ(Split(c.Text, c.Separator, c.Quoting), c.Records) << c.Name;
}

TEST(CsvRowReader, OffsetsAndPieces)
{
    const std::string text = "a,b\r\n\"x\ny\",2\n3,4";
    TCsvRowReader reader(text, ',', true, 10, 1000);
    TCsvRecord r;
    std::vector<std::int64_t> offsets, lines;
    while (reader.Next(r)) {
        offsets.push_back(r.Offset);
        lines.push_back(r.Line);
    }
    EXPECT_EQ(offsets, (std::vector<std::int64_t> {1000, 1005, 1013}));
    EXPECT_EQ(lines, (std::vector<std::int64_t> {10, 11, 13}));
    // The last record has no line break after it, and the flag still holds after the call to Next
    // that returned false.
    EXPECT_TRUE(r.TextEnd);
}

TEST(CsvRowReader, BlankRecords)
{
    // Only spaces and tabs make a record blank; an empty quoted field or a lone separator is
    // content.
    const std::pair<std::string, bool> cases[]
        = {{"", true}, {"   ", true}, {" \t ", true}, {"\"\"", false}, {",", false}, {"x", false}};
    for (const auto &[text, blank] : cases) {
        const std::string line = text + "\n";
        TCsvRowReader reader(line, ',', true);
        TCsvRecord r;
        ASSERT_TRUE(reader.Next(r)) << text;
        EXPECT_EQ(r.Blank(), blank) << "'" << text << "'";
    }
}

TEST(CsvRowReader, SkipLinesIgnoresQuotes)
{
    const std::string text = "title \"x\nsep=,\r\na,b\n";
    TCsvRowReader reader(text, ',', true);
    // Lines are skipped by their breaks alone. If the quote in the title opened a field, the lines
    // after it would be drawn into it.
    reader.SkipLines(2);
    TCsvRecord r;
    ASSERT_TRUE(reader.Next(r));
    EXPECT_EQ(r.Line, 3);
    EXPECT_EQ(r.Fields.size(), 2u);
}

TEST(CsvRowReader, TextEndTellsARecordThatMayGoOn)
{
    // A CR at the very end counts as open, because the LF that belongs to it may be in the next
    // piece. A quote that is not closed also leaves the record open, even with a break inside it.
    const std::pair<std::string, bool> cases[]
        = {{"a,b\n", false}, {"a,b", true}, {"a,b\r", true}, {"a,\"b\nc", true}, {"a\r\n", false}};
    for (const auto &[text, atEnd] : cases) {
        TCsvRowReader reader(text, ',', true);
        TCsvRecord r;
        ASSERT_TRUE(reader.Next(r));
        EXPECT_EQ(r.TextEnd, atEnd) << text;
    }
}

TEST(CsvRowReader, RecordLongerThan16MB)
{
    std::string text(TCsvRowReader::MaxRecordBytes + 10, 'x');
    text += "\nnext";
    TCsvRowReader reader(text, ',', true);
    TCsvRecord r;
    ASSERT_TRUE(reader.Next(r));
    EXPECT_STREQ(r.Error, "record longer than 16 MB");
    // After the error the reader goes on at the next line, so one overlong record does not cost
    // the ones behind it.
    ASSERT_TRUE(reader.Next(r));
    EXPECT_EQ(r.Fields.front(), "next");
    EXPECT_EQ(r.Line, 2);

    // A stray quote whose partner comes after 16 MB of lines takes only its own line with it.
    std::string lines = "1,\"2\n";
    // The lines are added until the limit is passed, so the closing quote comes too late to end
    // the field.
    while (lines.size() <= TCsvRowReader::MaxRecordBytes)
        lines += "3,4\n";
    lines += "5,6\"\n7,8\n";
    TCsvRowReader stray(lines, ',', true);
    ASSERT_TRUE(stray.Next(r));
    EXPECT_STREQ(r.Error, "record longer than 16 MB");
    EXPECT_EQ(r.Lines, 1);
    ASSERT_TRUE(stray.Next(r));
    EXPECT_EQ(r.Error, nullptr);
    EXPECT_EQ(r.Line, 2);
    EXPECT_EQ(r.Fields, (std::vector<std::string_view> {"3", "4"}));
}

} // namespace
