// TCsvDetector: the proposal for files of many shapes.
#include "log/CsvDetector.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One input and the proposal expected for it. The format and both columns are compared when a time
// is expected. With a TimeColumn of -1 the Iso in a row merely fills the place.
struct DetectCase
{
    const char *Name;
    std::string Text;
    char Separator;
    char Mark;
    bool Header;
    bool Units;
    // Lines before the header, or before the data if there is no header. A title line followed by
    // a sep= line makes 2.
    int Skip;
    int TimeColumn; // -1: no time found
    TTimeFormat Format;
    // Counted from 0 like TimeColumn; -1 means that the date is not in a field of its own.
    int DateColumn = -1;
};

// Both strings must bring their own line ends. An empty header gives a file that starts with data.
std::string Rows(const char *header, const char *row, int n)
{
    std::string text = header;
    for (int i = 0; i < n; ++i)
        text += row;
    return text;
}

// The time fields are told apart by name and value together: 1709294400 under "epoch" is read as
// seconds, the same number under "id" stays a value. Day numbers count days, so 45352,5 is noon on
// 2024-03-01. The degree sign is split from the C after it because a hex escape in C++ takes in
// all hex digits that follow, and C is one.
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

// A header, then n records made by Row from their index.
std::string Series(const std::string &Header, const std::function<std::string(int)> &Row, int n)
{
    std::string text = Header;
    // Each record gets its own index, so the time can advance from row to row, which a repeated
    // row cannot show.
    for (int i = 0; i < n; ++i)
        text += Row(i);
    return text;
}

// Pads to two digits, 7 to "07" and 12 to "12", for values from 0 to 99. The callers keep the
// index below 60 where it serves as minutes or seconds.
std::string Two(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A proposal in full, as a log of that shape must get it.
struct ShapeCase
{
    const char *Name;
    std::string Text;
    char Separator;
    char Mark;
    // Blank lines count too: two lines of metadata and an empty one before the header make 3.
    int Skip;
    bool Header;
    bool Units;
    int TimeColumn; // -1: no time found
    int DateColumn;
    TTimeFormat Format;
    // The pattern for date and time together, even if they stand in two fields, joined by a space.
    // It is empty for the formats that need none.
    const char *Pattern;
    int FieldCount;
    // Both bounds are inclusive. Clear shapes demand exactly 100, while files without a time must
    // not get above 70.
    int MinConfidence, MaxConfidence;
    const char *Note = ""; // part of one note
    bool Quoting = true;
};

// Two rows differ just in what the dates allow. With 01/05/2024 to 20/05/2024 the first number
// passes 12, so it must be the day and the confidence is full. With 01/01/2024 to 01/12/2024 both
// readings are valid dates: month first gives twelve days in a row, day first the first day of
// twelve months. The daily reading is expected, with a confidence of 50 to 80 and a note that
// tells of the doubt.
const ShapeCase RealLogs[] = {
    {"German export, date and time in one field, units row",
     Series(
         "Zeitstempel;Temperatur;Druck\r\n;\xC2\xB0"
         "C;hPa\r\n",
         [](int i) { return "01.05.2024 08:" + Two(i) + ":00;12,5;1013,2\r\n"; }, 30),
     ';', ',', 0, true, true, 0, -1, TTimeFormat::Pattern, "dd.MM.yyyy HH:mm:ss", 3, 100, 100},
    {"German export, date field and time field",
     Series(
         "Datum;Zeit;Wert\n",
         [](int i) { return Two(13 + i % 15) + ".05.2024;08:" + Two(i) + ":00,250;1,5\n"; }, 30),
     ';', ',', 0, true, false, 1, 0, TTimeFormat::Pattern, "dd.MM.yyyy HH:mm:ss,zzz", 3, 100, 100},
    {"US export, 12-hour clock",
     Series(
         "Time,Temp,RH\n",
         [](int i) { return "5/" + std::to_string(10 + i) + "/2024 8:05:00 PM,71.2,40\n"; }, 20),
     ',', '.', 0, true, false, 0, -1, TTimeFormat::Pattern, "M/d/yyyy H:mm:ss AP", 3, 100, 100},
    {"scope export: metadata, a blank line, tabs",
     Series(
         "Model,XYZ\nSample rate,1e6\n\nTime\tCH1\tCH2\n",
         [](int i) { return "-0.00" + std::to_string(i) + "\t0.12\t-0.5\n"; }, 9),
     '\t', '.', 3, true, false, 0, -1, TTimeFormat::ElapsedS, "", 3, 100, 100},
    {"sep= declares a semicolon",
     Series(
         "sep=;\nZeit;Wert\n", [](int i) { return "01.05.2024 08:" + Two(i) + ";1,5\n"; }, 20),
     ';', ',', 1, true, false, 0, -1, TTimeFormat::Pattern, "dd.MM.yyyy HH:mm", 2, 100, 100,
     "declares"},
    {"space-aligned columns",
     Series(
         "   time      level     flow\n",
         [](int i) { return "  " + std::to_string(i) + ".50     1.25    -3.5\n"; }, 20),
     ' ', '.', 0, true, false, 0, -1, TTimeFormat::ElapsedS, "", 3, 100, 100},
    {"bar, epoch ms by its digits",
     Series(
         "timestamp|value\n", [](int i) { return "17145504001" + Two(i) + "|1.5\n"; }, 20),
     '|', '.', 0, true, false, 0, -1, TTimeFormat::UnixMs, "", 2, 100, 100},
    {"epoch ms by name",
     Series(
         "level,time_ms\n", [](int i) { return "3," + std::to_string(i) + "\n"; }, 20),
     ',', '.', 0, true, false, 1, -1, TTimeFormat::UnixMs, "", 2, 100, 100},
    {"ISO with offsets",
     Series(
         "time,v\n", [](int i) { return "2024-05-01T08:" + Two(i) + ":00+02:00,1\n"; }, 20),
     ',', '.', 0, true, false, 0, -1, TTimeFormat::Iso, "", 2, 100, 100},
    {"the own log, day numbers with decimal commas", Rows("Time;a;b\n", "45413,5;1,5;2\n", 20), ';',
     ',', 0, true, false, 0, -1, TTimeFormat::Days, "", 3, 100, 100},
    {"the own log, day numbers with points", Rows("Time;a\n", "2.5;12.25\n", 20), ';', '.', 0, true,
     false, 0, -1, TTimeFormat::Days, "", 2, 100, 100},
    {"day numbers under another separator by their range", Rows("time,a\n", "45413.25,1\n", 20),
     ',', '.', 0, true, false, 0, -1, TTimeFormat::Days, "", 2, 100, 100},
    {"no time-like field", Rows("a,b,c\n", "1,2,3\n", 20), ',', '.', 0, true, false, -1, -1,
     TTimeFormat::Iso, "", 3, 0, 70, "No time field found"},
    {"13-digit integers not named a time stay values", Rows("id,v\n", "1714550400000,1\n", 20), ',',
     '.', 0, true, false, -1, -1, TTimeFormat::Iso, "", 2, 0, 70},
    {"every field quoted", Rows("\"time\",\"v\"\n", "\"2024-05-01T08:00:00\",\"1.5\"\n", 20), ',',
     '.', 0, true, false, 0, -1, TTimeFormat::Iso, "", 2, 100, 100},
    {"byte-order mark", Rows("\xEF\xBB\xBFtime;v\n", "2024-05-01 08:00:00;1,5\n", 20), ';', ',', 0,
     true, false, 0, -1, TTimeFormat::Iso, "", 2, 100, 100},
    {"CR line ends", Rows("time,v\r", "2024-05-01T08:00:00,1\r", 20), ',', '.', 0, true, false, 0,
     -1, TTimeFormat::Iso, "", 2, 100, 100},
    {"Latin-1 names",
     Rows("Zeit;Temp \xB0"
          "C;\xC4nderung\n",
          "01.05.2024 08:00:00;1,5;2\n", 20),
     ';', ',', 0, true, false, 0, -1, TTimeFormat::Pattern, "dd.MM.yyyy HH:mm:ss", 3, 100, 100},
    {"day first, told by a day above 12",
     Series(
         "date,v\n", [](int i) { return Two(1 + i) + "/05/2024 08:00,1\n"; }, 20),
     ',', '.', 0, true, false, 0, -1, TTimeFormat::Pattern, "dd/MM/yyyy HH:mm", 2, 100, 100},
    {"day and month open: the time order decides, and says so",
     Series(
         "date,v\n", [](int i) { return "01/" + Two(1 + i) + "/2024,1\n"; }, 12),
     ',', '.', 0, true, false, 0, -1, TTimeFormat::Pattern, "MM/dd/yyyy", 2, 50, 80,
     "cannot be told apart"},
    {"year first with slashes",
     Series(
         "t;v\n", [](int i) { return "2024/05/01 08:00:" + Two(i) + ";1\n"; }, 20),
     ';', '.', 0, true, false, 0, -1, TTimeFormat::Pattern, "yyyy/MM/dd HH:mm:ss", 2, 100, 100},
    {"ISO date field and a time field", Rows("date,time,v\n", "2024-05-01,08:00:00.5,1\n", 20), ',',
     '.', 0, true, false, 1, 0, TTimeFormat::Iso, "", 3, 100, 100},
};

// The case name goes with each check, since one test runs through many cases and the line of a
// failure would not tell which one broke.
void ExpectProposal(const TCsvProposal &p, const ShapeCase &c)
{
    const TCsvOptions &o = p.Options;
    EXPECT_EQ(o.Separator, c.Separator) << c.Name;
    EXPECT_EQ(o.Quoting, c.Quoting) << c.Name;
    EXPECT_EQ(o.DecimalMark, c.Mark) << c.Name;
    EXPECT_EQ(o.SkipLines, c.Skip) << c.Name;
    EXPECT_EQ(o.HeaderRow, c.Header) << c.Name;
    EXPECT_EQ(o.UnitsRow, c.Units) << c.Name;
    EXPECT_EQ(p.HasTime(), c.TimeColumn >= 0) << c.Name;
    // Without a time the columns, format and pattern have no expected value, so a case that
    // expects none leaves them unchecked.
    if (c.TimeColumn >= 0) {
        EXPECT_EQ(o.TimeColumn, c.TimeColumn) << c.Name;
        EXPECT_EQ(o.DateColumn, c.DateColumn) << c.Name;
        EXPECT_EQ(o.TimeFormat, c.Format) << c.Name;
        EXPECT_EQ(o.TimePattern, QString::fromLatin1(c.Pattern)) << c.Name;
    }
    // The proposal names no channel columns; that choice is left open.
    EXPECT_TRUE(o.Columns.empty()) << c.Name;
    EXPECT_EQ(p.FieldCount, c.FieldCount) << c.Name;
    EXPECT_GE(p.Confidence, c.MinConfidence) << c.Name;
    EXPECT_LE(p.Confidence, c.MaxConfidence) << c.Name;
    // The notes are joined first, so the expected words may stand in whichever note carries them.
    EXPECT_TRUE(p.Notes.join(u'\n').contains(QLatin1String(c.Note)))
        << c.Name << ": " << qPrintable(p.Notes.join(u'\n'));
}

TEST(CsvDetector, LogsAsEngineersHaveThem)
{
    for (const ShapeCase &c : RealLogs)
        ExpectProposal(TCsvDetector::Detect(c.Text), c);
}

TEST(CsvDetector, TheGermanSampleFile)
{
    // The text stays empty because DetectFile reads the file itself. The time of day is in field 1
    // and its date in field 0, so the pattern spans both.
    const ShapeCase german {
        "german.csv",          "", ';', ',', 0, true, true, 1, 0, TTimeFormat::Pattern,
        "dd.MM.yyyy HH:mm:ss", 4,  90,  100};
    ExpectProposal(TCsvDetector::DetectFile(DataFile("csv/german.csv")), german);
}

// Choices the user made stay as made; the rest is found anew around them.
TEST(CsvDetector, ARedetectionKeepsTheFixedChoices)
{
    // The head of each file is read once here, so that the cases can pass the same text to Detect
    // with different choices.
    const std::string german = TCsvDetector::ReadHead(DataFile("csv/german.csv"));
    const std::string weather = TCsvDetector::ReadHead(DataFile("csv/weather.csv"));
    const std::string quoted = Rows("\"time\",\"v\"\n", "\"2024-05-01T08:00:00\",\"1.5\"\n", 20);
    const std::string ids = Rows("id,v\n", "1714550400000,1\n", 20);
    // Builds a TCsvFixed in which just the members assigned by Set are fixed; Detect looks for all
    // the others. It lets each case state its choice in the table.
    const auto fixed = [](auto Set) {
        TCsvFixed f;
        Set(f);
        return f;
    };
    // The text to detect is the outer one; the Text inside Expected stays empty and is not read.
    const struct
    {
        std::string Text;
        TCsvFixed Fixed;
        ShapeCase Expected;
    } cases[] = {
        {german,
         fixed([](TCsvFixed &f) { f.HeaderRow = false; }),
         {"no header: the names are no data, and no time reads", "", ';', ',', 0, false, false, -1,
          -1, TTimeFormat::Iso, "", 4, 0, 70}},
        {german,
         fixed([](TCsvFixed &f) {
             // Two lines are skipped, the names and the units, so the data starts at once and its
             // time is found again. In the case before, without a header but with nothing skipped,
             // the names count as data and no time can be read.
             f.SkipLines = 2;
             f.HeaderRow = false;
         }),
         {"the names skipped: the time found in the data", "", ';', ',', 2, false, false, 1, 0,
          TTimeFormat::Pattern, "dd.MM.yyyy HH:mm:ss", 4, 100, 100}},
        {german,
         fixed([](TCsvFixed &f) { f.TimeColumn = 1; }),
         {"the time of day chosen: its date found", "", ';', ',', 0, true, true, 1, 0,
          TTimeFormat::Pattern, "dd.MM.yyyy HH:mm:ss", 4, 90, 100}},
        {german,
         fixed([](TCsvFixed &f) {
             f.TimeColumn = 1;
             // A value of -1 is a choice as well: no date field. Left unset, as in the case
             // before, the date is found in field 0. The expected note says field 2 because notes
             // count from 1, while TimeColumn 1 counts from 0.
             f.DateColumn = -1;
         }),
         {"a time of day without its date reads no time", "", ';', ',', 0, true, true, -1, -1,
          TTimeFormat::Iso, "", 4, 0, 70, "does not read field 2"}},
        {german,
         fixed([](TCsvFixed &f) {
             // The pattern contains a date and a time of day, and the file has them in separate
             // fields, so both columns have to be found from the pattern alone.
             f.TimeFormat = TTimeFormat::Pattern;
             f.TimePattern = QStringLiteral("dd.MM.yyyy HH:mm:ss");
         }),
         {"a pattern chosen: its fields found", "", ';', ',', 0, true, true, 1, 0,
          TTimeFormat::Pattern, "dd.MM.yyyy HH:mm:ss", 4, 90, 100}},
        {german,
         fixed([](TCsvFixed &f) { f.DecimalMark = '.'; }),
         {"a decimal point kept", "", ';', '.', 0, true, true, 1, 0, TTimeFormat::Pattern,
          "dd.MM.yyyy HH:mm:ss", 4, 90, 100}},
        {weather,
         fixed([](TCsvFixed &f) { f.Separator = ';'; }),
         {"a separator the file lacks: one field, no time", "", ';', '.', 0, true, false, -1, -1,
          TTimeFormat::Iso, "", 1, 0, 70}},
        {quoted,
         fixed([](TCsvFixed &f) { f.Quoting = false; }),
         {"quotes kept as text: no time", "", ',', '.', 0, true, false, -1, -1, TTimeFormat::Iso,
          "", 2, 0, 70, "", false}},
        {ids,
         fixed([](TCsvFixed &f) { f.TimeFormat = TTimeFormat::UnixMs; }),
         {"epoch ms chosen: the field that reads so", "", ',', '.', 0, true, false, 0, -1,
          TTimeFormat::UnixMs, "", 2, 100, 100}},
    };
    for (const auto &c : cases)
        ExpectProposal(TCsvDetector::Detect(c.Text, c.Fixed), c.Expected);
}

// Hostile or odd input: a proposal comes back, sane, and fixed choices out of range do no harm.
TEST(CsvDetector, OddInputGivesASaneProposal)
{
    // Each line has 20001 fields, and all but the first look like a date, so a search for the time
    // has a great many candidates. The line is used twice below, once where a header would be and
    // once as data.
    std::string wide = "time";
    for (int i = 0; i < 20000; ++i)
        wide += ",1/1/2000";
    wide += '\n';
    // Among these are an empty text, a lone quote, sep= lines with little or nothing after them
    // and long runs of one separator, line end or quote.
    const std::string texts[] = {
        "",
        "\"",
        "sep=",
        "sep=,",
        std::string(70000, ';'),
        std::string(70000, '\n'),
        std::string(70000, '"'),
        Rows("", "\x01\xFF\xFE;\0;\"\n", 500),
        wide + wide,
        Rows("a,b\n", "01/01/2000 12:00:00 AM,1\n", 3000),
    };
    TCsvFixed outOfRange;
    // Both columns lie beyond the widest input here, the 70000 semicolons, which make 70001
    // fields. Using them as an index unchecked would read past the end.
    outOfRange.TimeColumn = 100000;
    outOfRange.DateColumn = 99999;
    for (const std::string &text : texts)
        for (const TCsvFixed &fixed : {TCsvFixed {}, outOfRange}) {
            // What to propose for such input is left open. The call has to return, with a
            // confidence from 0 to 100 and at least one note, even for an empty text.
            const TCsvProposal p = TCsvDetector::Detect(text, fixed);
            EXPECT_GE(p.Confidence, 0);
            EXPECT_LE(p.Confidence, 100);
            EXPECT_GE(p.FieldCount, 0);
            EXPECT_FALSE(p.Notes.isEmpty());
        }
}

// These cases check the separator, the rows and the time fields. The confidence just has to be
// within its limits, and neither the pattern nor the number of fields is compared.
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

// The ragged file has as many records as the regular one, 30, but every other one has 4 fields
// instead of 2. The lower confidence thus comes from the disagreement and not from a shorter
// sample.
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
    // The text is longer than the sample by 7 bytes, so the detector cannot take in all of it.
    // Counted as a record, a piece cut off in the middle would have too few fields or a broken
    // time and would lower the confidence. The expected 100 and 3 fields show that it is dropped.
    text.resize(TCsvDetector::SampleBytes + 7);
    const TCsvProposal p = TCsvDetector::Detect(text);
    EXPECT_EQ(p.Confidence, 100);
    EXPECT_EQ(p.FieldCount, 3);
}

} // namespace
