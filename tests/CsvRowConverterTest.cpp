// TCsvRowConverter: a record read in one pass (ConvertPlain) gives what splitting it first and
// converting the fields gives, bit for bit, or is left to that way.
#include "log/CsvRowConverter.h"
#include "log/CsvLayout.h"
#include "log/CsvRowReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Layout
{
    const char *Name;
    std::string Header;
    TCsvOptions Options;
};

TCsvOptions With(char separator, TTimeFormat format, char mark = '.', std::vector<int> columns = {},
                 int timeColumn = 0)
{
    TCsvOptions o;
    o.Separator = separator;
    o.TimeFormat = format;
    o.DecimalMark = mark;
    o.Columns = std::move(columns);
    o.TimeColumn = timeColumn;
    return o;
}

struct Result
{
    bool Read = false;
    TDateTime Time = 0;
    std::vector<Single> Values;
    bool operator==(const Result &o) const
    {
        return Read == o.Read && std::memcmp(&Time, &o.Time, sizeof Time) == 0
            && Values.size() == o.Values.size()
            && std::memcmp(Values.data(), o.Values.data(), Values.size() * sizeof(Single)) == 0;
    }
};

TEST(CsvRowConverter, PlainRecordsReadAsSplitOnes)
{
    const Layout layouts[] = {
        {"comma, epoch ms", "t,a,b\n", With(',', TTimeFormat::UnixMs)},
        {"semicolon, decimal comma, days", "t;a;b\n", With(';', TTimeFormat::Days, ',')},
        {"tab, ISO", "t\ta\tb\n", With('\t', TTimeFormat::Iso)},
        {"bar, chosen columns, time last", "a|b|t\n",
         With('|', TTimeFormat::UnixS, '.', {1, 0}, 2)},
    };
    // Fields a and b (and the time, placed by the layout); the time texts fit every format
    // somewhere, and fail in the others.
    const std::vector<std::vector<std::string>> records = {
        {"1709251200125", "1.5", "-2"},
        {"45352.5", "0,25", ""},
        {"2024-03-01T12:00:00Z", " 7 ", "1e3"},
        {"1", "nan", "NaN"},
        {"2", "x", "3"},
        {"3", "1.5e", "2"},
        {"4", "\t5", "6\t"},
        {"5", "+.5", "-7."},
        {"6", "1e39", "-1e-50"},
        {"7", "12345678901234567890", "0.1000000000000000055511151231257827"},
        {"8", ".", "-"},
        {"9", "16777217", "0.3"},
        {"", "1", "2"},
        {" 10 ", "1,5", "2;5"},
    };
    const char *const ends[] = {"", "\n", "\r\n", ",", ",,\n"};
    for (const Layout &l : layouts) {
        const TCsvLayout layout(l.Header, l.Options, true);
        const TCsvRowConverter converter(l.Options, layout);
        const char sep = l.Options.Separator;
        for (const auto &fields : records) {
            for (const char *end : ends) {
                const bool timeLast = l.Options.TimeColumn == 2;
                std::string text = timeLast ? fields[1] + sep + fields[2] + sep + fields[0]
                                            : fields[0] + sep + fields[1] + sep + fields[2];
                for (const char *e = end; *e; ++e)
                    text += *e == ',' ? sep : *e;
                // With quoting off too: ConvertPlain is used on text without quotes.
                TCsvRowReader reader(text, sep, false);
                TCsvRecord record;
                ASSERT_TRUE(reader.Next(record));
                Result split;
                split.Values.resize(2);
                TCsvFailure failure;
                split.Read = converter.Convert(record, split.Time, split.Values.data(), failure);
                Result plain;
                plain.Values.resize(2);
                const char *const last = text.data() + text.size();
                const char *at
                    = converter.ConvertPlain(text.data(), last, plain.Time, plain.Values.data());
                plain.Read = at != nullptr;
                const std::string where = std::string(l.Name) + ": '" + text + "'";
                if (!plain.Read)
                    continue; // left to the split way
                EXPECT_TRUE(split.Read) << where;
                EXPECT_TRUE(plain == split) << where;
                // It stops at the record's break.
                EXPECT_TRUE(at == last || *at == '\n' || *at == '\r') << where;
                EXPECT_EQ(static_cast<std::size_t>(at - text.data()),
                          text.find_first_of("\r\n") == std::string::npos
                              ? text.size()
                              : text.find_first_of("\r\n"))
                    << where;
            }
        }
    }
}

// Plain reading is used where it can be: the common records are read in one pass.
TEST(CsvRowConverter, CommonRecordsArePlain)
{
    const TCsvOptions o = With(',', TTimeFormat::UnixMs);
    const TCsvLayout layout("t,a,b\n", o, true);
    const TCsvRowConverter converter(o, layout);
    for (const std::string text : {"1709251200125,1.5,-2\n", "0,,\n", "1, 2 ,3"}) {
        TDateTime time;
        Single values[2];
        EXPECT_NE(converter.ConvertPlain(text.data(), text.data() + text.size(), time, values),
                  nullptr)
            << text;
    }
}

} // namespace
