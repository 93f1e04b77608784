// TCsvDetector: the proposal for files of many shapes.
#include "log/CsvDetector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DetectCase
{
    const char *Name;
    std::string Text;
    char Separator;
    char Mark;
    bool Header;
    bool Units;
    int Skip;
    int TimeColumn; // -1: no time found
    TTimeFormat Format;
    int DateColumn = -1;
};

std::string Rows(const char *header, const char *row, int n)
{
    std::string text = header;
    for (int i = 0; i < n; ++i)
        text += row;
    return text;
}

const DetectCase Cases[] = {
    {"comma, ISO", Rows("time,a,b\n", "2024-03-01T12:00:00.125Z,1.5,2\n", 20), ',', '.', true,
     false, 0, 0, TTimeFormat::Iso},
    {"semicolon, day numbers, decimal comma", Rows("Time;A;B\n", "45352,5;1,25;3\n", 20), ';', ',',
     true, false, 0, 0, TTimeFormat::Days},
    {"tab, epoch ms by name", Rows("x\ttimestamp_ms\n", "1,5\t1709294400125\n", 20), '\t', ',',
     true, false, 0, 1, TTimeFormat::UnixMs},
    {"epoch seconds by digits", Rows("epoch|v\n", "1709294400|7\n", 20), '|', '.', true, false, 0,
     0, TTimeFormat::UnixS},
    {"numbers that look like epochs stay values", Rows("id,v\n", "1709294400,7\n", 20), ',', '.',
     true, false, 0, -1, TTimeFormat::Iso},
    {"title and sep= lines skipped, units row",
     "Logger 7 export\nsep=,\n"
         + Rows("time,U,T\n,V,\xC2\xB0"
                "C\n",
                "2024-03-01 12:00:00,1,2\n", 20),
     ',', '.', true, true, 2, 0, TTimeFormat::Iso},
    {"no header", Rows("", "2024-03-01T12:00:00,1,2\n", 20), ',', '.', false, false, 0, 0,
     TTimeFormat::Iso},
    {"date column and time column", Rows("date;time;v\n", "2024-03-01;12:00:00;1.5\n", 20), ';',
     '.', true, false, 0, 1, TTimeFormat::Iso, 0},
    {"quoted fields with separators",
     Rows("\"time\",\"a, b\"\n", "\"2024-03-01T12:00:00\",\"1,5\"\n", 20), ',', '.', true, false, 0,
     0, TTimeFormat::Iso},
    {"runs of spaces", Rows("time  a  b\n", "2024-03-01T12:00:00   1   2\n", 20), ' ', '.', true,
     false, 0, 0, TTimeFormat::Iso},
};

TEST(CsvDetector, Shapes)
{
    for (const DetectCase &c : Cases) {
        const TCsvProposal p = TCsvDetector::Detect(c.Text);
        const TCsvOptions &o = p.Options;
        EXPECT_EQ(o.Separator, c.Separator) << c.Name;
        EXPECT_EQ(o.DecimalMark, c.Mark) << c.Name;
        EXPECT_EQ(o.HeaderRow, c.Header) << c.Name;
        EXPECT_EQ(o.UnitsRow, c.Units) << c.Name;
        EXPECT_EQ(o.SkipLines, c.Skip) << c.Name;
        EXPECT_EQ(p.HasTime(), c.TimeColumn >= 0) << c.Name;
        if (c.TimeColumn >= 0) {
            EXPECT_EQ(o.TimeColumn, c.TimeColumn) << c.Name;
            EXPECT_EQ(o.TimeFormat, c.Format) << c.Name;
            EXPECT_EQ(o.DateColumn, c.DateColumn) << c.Name;
        }
        EXPECT_FALSE(p.Notes.isEmpty()) << c.Name;
        EXPECT_GE(p.Confidence, 0) << c.Name;
        EXPECT_LE(p.Confidence, 100) << c.Name;
    }
}

TEST(CsvDetector, ConfidenceFollowsAgreement)
{
    const TCsvProposal clean = TCsvDetector::Detect(Rows("time,a\n", "2024-03-01,1\n", 30));
    EXPECT_EQ(clean.Confidence, 100);
    const TCsvProposal ragged
        = TCsvDetector::Detect(Rows("time,a\n", "2024-03-01,1\n2024-03-01,1,2,3\n", 15));
    EXPECT_LT(ragged.Confidence, clean.Confidence);
}

TEST(CsvDetector, ARecordCutByTheSampleIsLeftOut)
{
    std::string text = "time,a,b\n";
    while (text.size() < TCsvDetector::SampleBytes)
        text += "2024-03-01T12:00:00,1,2\n";
    text.resize(TCsvDetector::SampleBytes + 7);
    const TCsvProposal p = TCsvDetector::Detect(text);
    EXPECT_EQ(p.Confidence, 100);
    EXPECT_EQ(p.FieldCount, 3);
}

} // namespace
