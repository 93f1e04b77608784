// TCsvImport: delimited logs of every shape into a sink that records what it is given; the
// rejected rows, the counts, the place of failures; the project's own logs read alike by both
// imports.
#include "log/CsvImport.h"
#include "ReaderFiles.h"
#include "TestData.h"
#include "TestRegional.h"
#include "log/CsvBlockReader.h"
#include "log/LogSink.h"
#include "log/SemicolonFormat.h"
#include "platform/Exception.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The comparison is bitwise, so an expected time must be rounded exactly as the import rounds it;
// a difference in the last bit fails, and so would 0.0 against -0.0. The sizes are compared before
// the values, because memcmp reads as many bytes from both vectors.
struct Row
{
    TDateTime Time;
    std::vector<Single> Values;
    bool operator==(const Row &o) const
    {
        // Bit for bit, so that NaN equals NaN.
        return std::memcmp(&Time, &o.Time, sizeof Time) == 0 && Values.size() == o.Values.size()
            && std::memcmp(Values.data(), o.Values.data(), Values.size() * sizeof(Single)) == 0;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a row in a failure
// message. Seventeen digits tell any two doubles apart, which matters when times differ only in
// the last bit.
void PrintTo(const Row &r, std::ostream *os)
{
    *os << std::setprecision(17) << r.Time << ":";
    for (const Single v : r.Values)
        *os << " " << v;
}

class RowSink final : public TLogSink
{
public:
    void SizeBuffers(std::int64_t Lines) override { Size = Lines; }
    int SetChannelCount(int Count) override
    {
        Channels = Count;
        return Count - 1;
    }
    void SetChannelNames(const QStringList &names) override { Names = names; }
    void SetChannelUnits(const QStringList &units) override { Units = units; }
    // The values are copied during the call, so the recorded row does not depend on the caller's
    // buffer afterwards.
    void AddRow(TDateTime Time, const Single *Values, int Stored) override
    {
        Rows.push_back({Time, std::vector<Single>(Values, Values + Stored)});
    }
    void Finish() override { Finished = true; }

    std::int64_t Size = -1;
    // The -1 means that the channel count was never set, which differs from a count of 0;
    // OptionsThatDoNotFitTheHeader relies on it.
    int Channels = -1;
    QStringList Names, Units;
    std::vector<Row> Rows;
    bool Finished = false;
};

// Row compares bits, so a gap in the import must have this same bit pattern, not just be some NaN.
constexpr Single NaN = std::numeric_limits<Single>::quiet_NaN();

// Only these three options are set; the others keep the defaults of TCsvOptions, and a case
// changes them through With.
TCsvOptions Options(char separator, TTimeFormat format = TTimeFormat::Iso, char mark = '.')
{
    TCsvOptions o;
    o.Separator = separator;
    o.TimeFormat = format;
    o.DecimalMark = mark;
    return o;
}

// Day 25569 is 1970-01-01 in TDateTime, and the divisor is the milliseconds of a day: 4000 gives
// 25569 + 4/86400. The sum is made in long double and narrowed once at the end, since Row compares
// the result bit for bit.
double Ms(long long epochMs)
{
    return static_cast<double>(25569.0L + static_cast<long double>(epochMs) / 86400e3L);
}

// The time of day is added up in whole nanoseconds, exact in 64 bits, and divided only once.
// Iso(12, 0, 0, 500) is 43200.5 s, so 45352 + 43200.5/86400. Day 45352 is 2024-03-01.
double Iso(int h, int m, int s, int ms = 0) // 2024-03-01, UTC
{
    return static_cast<double>(
        45352.0L
        + static_cast<long double>((h * 3600LL + m * 60 + s) * 1000000000LL + ms * 1000000LL)
            / 86400e9L);
}

// The cases are filled by position, so the order of the fields matters; Rejected comes last so
// that a case without rejected rows can leave it out.
struct ShapeCase
{
    const char *Name;
    std::string Text;
    TCsvOptions Options;
    QStringList Names;
    std::vector<Row> Rows;
    std::int64_t Rejected = 0;
};

// The options are taken by value, so the change acts on a copy and the whole call can stand inside
// an initializer.
TCsvOptions With(TCsvOptions o, const std::function<void(TCsvOptions &)> &change)
{
    change(o);
    return o;
}

std::vector<ShapeCase> ShapeCases()
{
    const QStringList ab {QStringLiteral("a"), QStringLiteral("b")};
    // An empty field becomes NaN and its row is still loaded. In the bar case the quoted time
    // contains a line break, so its two lines are one record and count as one rejection. In the
    // case with trailing separators the header has four fields; the last row has five, but the
    // surplus one is empty and the row is accepted. In the last case 1e39 is rejected because it
    // exceeds the range of Single.
    return {
        {"comma, ISO, LF",
         "time,a,b\n2024-03-01T00:00:01Z,1.5,2\n2024-03-01T00:00:02Z,,-3e2\n",
         Options(','),
         ab,
         {{Iso(0, 0, 1), {1.5f, 2}}, {Iso(0, 0, 2), {NaN, -300}}}},
        {"semicolon, decimal comma, CR LF, epoch ms",
         "t;a;b\r\n1709251200125;1,25;NaN\r\n",
         Options(';', TTimeFormat::UnixMs, ','),
         ab,
         {{Ms(1709251200125), {1.25f, NaN}}}},
        {"tab, CR alone, BOM",
         "\xEF\xBB\xBF"
         "t\ta\tb\r2024-03-01 00:00\t1\t2\r",
         Options('\t'),
         ab,
         {{Iso(0, 0, 0), {1, 2}}}},
        {"bar, quoted separator, doubled quotes and a break in quotes",
         "t|\"a|x\"|\"b \"\"q\"\"\"\n\"2024-03-01\n\"|\"1\"|2\n",
         Options('|'),
         {QStringLiteral("a|x"), QStringLiteral("b \"q\"")},
         {},
         1},
        {"runs of spaces",
         "  t   a b\n2024-03-01T00:00:01  7   8  \n",
         Options(' '),
         ab,
         {{Iso(0, 0, 1), {7, 8}}}},
        {"no header, chosen columns",
         "1,2024-03-01T00:00:03,5,6\n",
         With(Options(','),
              [](TCsvOptions &o) {
                  // Without a header the names come from the place in the file, counted from 1, so
                  // the indexes 3 and 0 give "Column 4" and "Column 1".
                  o.HeaderRow = false;
                  o.TimeColumn = 1;
                  // The order given here is the order of the channels: the row's field 3 holds 6
                  // and field 0 holds 1, so the values are {6, 1}. Field 2, the 5, is not chosen
                  // and does not appear.
                  o.Columns = {3, 0};
              }),
         {QStringLiteral("Column 4"), QStringLiteral("Column 1")},
         {{Iso(0, 0, 3), {6, 1}}}},
        {"skip lines, blank names, trailing separators",
         "Logger 7\nsep=,\ntime,,b,\n2024-03-01T00:00:04,1,2,\n\n2024-03-01T00:00:05,3,4,,\n",
         With(Options(','), [](TCsvOptions &o) { o.SkipLines = 2; }),
         {QStringLiteral("Column 2"), QStringLiteral("b"), QStringLiteral("Column 4")},
         {{Iso(0, 0, 4), {1, 2, NaN}}, {Iso(0, 0, 5), {3, 4, NaN}}}},
        {"date column and time column",
         "date;time;v\n2024-03-01;12:00:00,5;1\n",
         With(Options(';'),
              [](TCsvOptions &o) {
                  // The two texts are joined into one time and neither column becomes a channel,
                  // which leaves only v. The seconds "00,5" are read as half a second although the
                  // decimal mark of these options is a point.
                  o.DateColumn = 0;
                  o.TimeColumn = 1;
              }),
         {QStringLiteral("v")},
         {{Iso(12, 0, 0, 500), {1}}}},
        {"pattern",
         "t,v\n01.03.2024 00:00:06,1\n",
         With(Options(','),
              [](TCsvOptions &o) {
                  // The pattern puts the day first, so 01.03.2024 has to come out as 1 March, not
                  // 3 January.
                  o.TimeFormat = TTimeFormat::Pattern;
                  o.TimePattern = QStringLiteral("dd.MM.yyyy HH:mm:ss");
              }),
         {QStringLiteral("v")},
         {{Iso(0, 0, 6), {1}}}},
        {"elapsed seconds",
         "s,v\n0.5,1\n",
         With(Options(',', TTimeFormat::ElapsedS), [](TCsvOptions &o) { o.ElapsedStart = 45352; }),
         {QStringLiteral("v")},
         {{static_cast<double>(45352.0L + 0.5L / 86400), {1}}}},
        {"values that are rejected",
         "t,v\n1,inf\n2,1e39\n3,x\n4, 2 \n",
         Options(',', TTimeFormat::UnixS),
         {QStringLiteral("v")},
         {{Ms(4000), {2}}},
         3},
    };
}

TEST(CsvImport, Shapes)
{
    for (const ShapeCase &c : ShapeCases()) {
        const ReaderFile file(c.Text);
        RowSink sink;
        TCsvImport import(sink, c.Options);
        // A failed assertion ends the whole test, so later cases do not run; the expectations
        // below let the loop go on and name their case.
        ASSERT_TRUE(import.Run(file.Path())) << c.Name;
        EXPECT_EQ(sink.Names, c.Names) << c.Name;
        EXPECT_EQ(sink.Rows, c.Rows) << c.Name;
        EXPECT_EQ(import.Report().Rejected, c.Rejected) << c.Name;
        // A data line is either loaded or rejected. Header, skipped and blank lines are in neither
        // count, as the case with a blank line between its rows shows.
        EXPECT_EQ(import.Report().Loaded + import.Report().Rejected, import.Report().DataLines)
            << c.Name;
        EXPECT_TRUE(sink.Finished) << c.Name;
    }
}

TEST(CsvImport, RejectedRowsAreListedWithTheirPlace)
{
    const std::string text = "time,a,b\n"                       // line 1, offset 0
                             "2024-03-01T00:00:01,1,2\n"        // 2, 9
                             "2024-03-01T00:00:02,1\n"          // 3, 33
                             "2024-02-30T00:00:00,1,2\n"        // 4, 55
                             "2024-03-01T00:00:03,1,2,3\n"      // 5, 79
                             "2024-03-01T00:00:04,\"1\nx\",2\n" // 6, 105
                             "2024-03-01T00:00:05,abc,2\n"      // 8, 133
                             "2024-03-01T00:00:00,5,6\n";       // 9, 159
    const ReaderFile file(text);
    RowSink sink;
    TCsvImport import(sink, Options(','));
    ASSERT_TRUE(import.Run(file.Path()));
    const TCsvReport &r = import.Report();
    // Each entry is line, offset, column and reason. The column is -1 when the field count is
    // wrong and no single field is to blame, otherwise the index of the failing field, with 0 the
    // time. The line break inside the quoted cell appears in the reason as U+FFFD.
    const std::vector<std::tuple<std::int64_t, std::int64_t, int, QString>> expected = {
        {3, 33, -1, QStringLiteral("2 fields, 3 expected")},
        {4, 55, 0, QStringLiteral("no such day: '2024-02-30T00:00:00'")},
        {5, 79, -1, QStringLiteral("4 fields, 3 expected")},
        {6, 105, 1, QStringLiteral("not a number: '1\uFFFDx'")},
        {8, 133, 1, QStringLiteral("not a number: 'abc'")},
    };
    // This must be an assertion, because the loop indexes RejectedRows by the size of the expected
    // list.
    ASSERT_EQ(r.RejectedRows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TRejectedRow &row = r.RejectedRows[i];
        EXPECT_EQ(std::tuple(row.Line, row.Offset, row.Column, row.Reason), expected[i]) << i;
    }
    EXPECT_EQ(r.Loaded, 2);
    EXPECT_EQ(r.DataLines, 7);
    EXPECT_EQ(r.Backwards, 1);
    EXPECT_EQ(r.FirstBackwardsLine, 9);
    EXPECT_EQ(r.Summary(),
              QStringLiteral("2 rows loaded, 5 rejected (first at line 3: 2 fields, 3 expected); "
                             "time goes back once, first at line 9"));
}

TEST(CsvImport, HeaderAloneAndUnits)
{
    // The units row starts with an empty field under the time column, so the units line up with
    // the channels from the second field on.
    const ReaderFile file("time;U;I\n;V;[A]\n");
    RowSink sink;
    TCsvOptions o = Options(';');
    o.UnitsRow = true;
    TCsvImport import(sink, o);
    ASSERT_TRUE(import.Run(file.Path()));
    EXPECT_EQ(sink.Channels, 2);
    EXPECT_EQ(sink.Units, (QStringList {QStringLiteral("V"), QStringLiteral("[A]")}));
    EXPECT_TRUE(sink.Rows.empty());
    EXPECT_EQ(import.Report().DataLines, 0);
    // A file without data rows is a successful import, and the summary leaves out the parts on
    // rejected rows and backward times when there are none.
    EXPECT_EQ(import.Report().Summary(), QStringLiteral("0 rows loaded"));
}

TEST(CsvImport, OptionsThatDoNotFitTheHeader)
{
    // The options count columns from 0 and the messages from 1, so TimeColumn 7 is reported as
    // column 8. With three fields the last valid index is 2, which makes 3 the first that fails.
    const std::pair<std::function<void(TCsvOptions &)>, const char *> cases[] = {
        {[](TCsvOptions &o) { o.TimeColumn = 7; },
         "Time column 8 is beyond the 3 fields of the header"},
        {[](TCsvOptions &o) {
             o.Columns = {1, 3};
         },
         "Column 4 is beyond the 3 fields of the header"},
        {[](TCsvOptions &o) { o.DateColumn = 5; },
         "Date column 6 is beyond the 3 fields of the header"},
        {[](TCsvOptions &o) {
             o.TimeFormat = TTimeFormat::Pattern;
             o.TimePattern = QStringLiteral("HH:mm");
         },
         "Invalid time pattern 'HH:mm': it needs a year, a month and a day"},
    };
    const ReaderFile file("t,a,b\n1,2,3\n");
    for (const auto &[change, message] : cases) {
        RowSink sink;
        TCsvImport import(sink, With(Options(','), change));
        try {
            import.Run(file.Path());
            // This line is reached only if Run raised nothing; an exception of another type would
            // leave the test through the loop.
            ADD_FAILURE() << message;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QLatin1String(message));
        }
        EXPECT_EQ(sink.Channels, -1) << "no channels before the options are checked";
    }
    // An empty file is a conversion error, as there is no header to read, while a file that cannot
    // be opened is an I/O error.
    const ReaderFile empty("");
    RowSink sink;
    TCsvImport import(sink, Options(','));
    EXPECT_THROW(import.Run(empty.Path()), EConvertError);
    EXPECT_THROW(import.Run(QDir::temp().filePath(QStringLiteral("no such file.csv"))),
                 EInOutError);
}

// A file of several pieces: records cut by the end of a piece (quoted breaks, a CR LF) are read
// whole, and every row is where it belongs.
TEST(CsvImport, RecordsAcrossPieces)
{
    std::string text = "time,a,\"b\"\r\n";
    std::vector<Row> expected;
    for (int i = 0; text.size() < 3 * (std::size_t {1} << 20) + 500; ++i) {
        // Each row is one millisecond later than the one before, so a row lost, doubled or out of
        // place shows in the times.
        const long long ms = 1709251200000LL + i;
        // Every seventh row has a blank before the opening quote, which must be ignored. Every
        // fifth has a line break before the closing quote, so its value is not a number: row 5
        // ends in "5, LF, quote, CR LF and is rejected.
        text += std::to_string(ms) + ",\"" + std::to_string(i % 1000) + "\"," + (i % 7 ? "" : " ")
            + "\"" + std::to_string(i % 13) + (i % 5 ? "\"\r\n" : "\n\"\r\n");
        if (i % 5)
            expected.push_back({Ms(ms), {static_cast<Single>(i % 1000), Single(i % 13)}});
    }
    const ReaderFile file(text);
    RowSink sink;
    TCsvImport import(sink, Options(',', TTimeFormat::UnixMs));
    ASSERT_TRUE(import.Run(file.Path()));
    EXPECT_EQ(sink.Rows.size(), expected.size());
    EXPECT_TRUE(sink.Rows == expected);
    // Four of five rows load, starting with a rejected one, so this quotient is exact only for a
    // row count that is a multiple of five. The row lengths and the size limit above end the loop
    // on such a count; with 6 rows, 2 would be rejected but 4/4 is 1. Check this when changing the
    // text or the limit.
    EXPECT_EQ(import.Report().Rejected, static_cast<std::int64_t>(expected.size() / 4));
    // The size announced to the sink may be too large but not too small, so this is a bound and
    // not an equality.
    EXPECT_GE(sink.Size, import.Report().DataLines);
}

// A file of several pieces, most without quotes (converted by either thread) and one with a
// quoted break: lines and offsets of rejected rows, blank lines, CR, LF and CR LF ends around
// the cuts, and the rows in file order.
TEST(CsvImport, QuoteFreePiecesKeepEveryPlace)
{
    constexpr const char *Breaks[] = {"\n", "\r\n", "\r"};
    std::string text = "t,v\n";
    std::vector<Row> expected;
    std::vector<std::pair<std::int64_t, std::int64_t>> rejected; // line, offset
    std::int64_t line = 2;
    std::int64_t blank = 0;
    for (int i = 0; text.size() < 5 * (std::size_t {1} << 20); ++i) {
        // Taken before the row is appended, so it is the place of the row's first byte.
        const auto offset = static_cast<std::int64_t>(text.size());
        // Row 77 gets 5 ms after row 76 had 76000, and row 78 goes on at 78000, so each such row
        // makes one step back.
        const long long ms = i % 4099 == 77 ? 5 : 1000LL * i; // now and then back in time
        const char *end = Breaks[i % 3];
        if (i % 997 == 3) {
            text += std::to_string(ms) + ",x" + end;
            rejected.emplace_back(line++, offset);
        } else if (i % 1201 == 5) {
            text += i % 2 ? "\r\n" : "  \n"; // after a CR, an LF alone would end no line
            ++blank;
            ++line;
        } else if (i == 300000) {
            // The value contains a line break and is rejected at the line where it starts; the
            // record takes two lines, so the count moves on by 2.
            text += std::to_string(ms) + ",\"1\n\"" + end; // a quoted break: two lines
            rejected.emplace_back(line, offset);
            line += 2;
        } else {
            text += std::to_string(ms) + "," + std::to_string(i % 100) + end;
            expected.push_back({Ms(ms), {static_cast<Single>(i % 100)}});
            ++line;
        }
    }
    // Counted over the loaded rows only, each against the one just before it; a rejected row takes
    // no part, whatever its time.
    std::int64_t backwards = 0;
    for (std::size_t k = 1; k < expected.size(); ++k)
        backwards += expected[k].Time < expected[k - 1].Time;
    const ReaderFile file(text);
    RowSink sink;
    TCsvImport import(sink, Options(',', TTimeFormat::UnixMs));
    ASSERT_TRUE(import.Run(file.Path()));
    ASSERT_EQ(sink.Rows.size(), expected.size());
    EXPECT_TRUE(sink.Rows == expected);
    const TCsvReport &r = import.Report();
    ASSERT_EQ(r.RejectedRows.size(), rejected.size());
    for (std::size_t i = 0; i < rejected.size(); ++i)
        EXPECT_EQ(std::pair(r.RejectedRows[i].Line, r.RejectedRows[i].Offset), rejected[i]) << i;
    // Blank lines have their own count and stay out of DataLines, which is loaded plus rejected.
    EXPECT_EQ(r.BlankLines, blank);
    EXPECT_EQ(r.DataLines, r.Loaded + r.Rejected);
    EXPECT_EQ(r.Loaded, static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(r.Backwards, backwards);
}

TEST(CsvImport, Cancel)
{
    std::string text = "t,v\n";
    for (int i = 0; i < 20000; ++i)
        text += std::to_string(i) + ",1\n";
    const ReaderFile file(text);
    RowSink sink;
    int asked = 0;
    TImportEvents events;
    // Only the 60th question is answered with true and later ones with false again, so the import
    // must act on that single answer. The test also needs Run to ask at least 60 times for this
    // file; asking less often would let it finish.
    events.Cancelled = [&] { return ++asked == 60; };
    TCsvImport import(sink, Options(',', TTimeFormat::UnixS), events);
    EXPECT_FALSE(import.Run(file.Path()));
    // A cancelled import returns false without calling Finish; rows handed over before that may
    // stay in the sink.
    EXPECT_FALSE(sink.Finished);
    EXPECT_LT(sink.Rows.size(), 20000u);
}

// The project's own logs, read as delimited logs with the options that fit them, give what the
// semicolon import gives.
TEST(CsvImport, SemicolonLogsReadAlike)
{
    ScopedRegional regional {WithDecimalSeparator(u'.')};
    for (const char *name : {"three_channels.txt", "span_1_5_days.txt", "scale_2_to_50.txt",
                             "lines250.txt", "header_only.txt", "span_3_days.txt"}) {
        QFile f(DataFile(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        // With the semicolon as separator, a comma anywhere in the file is taken to be its decimal
        // mark.
        const bool comma = f.readAll().contains(',');
        RowSink semicolon;
        const TSemicolonFormat format(u'.');
        TLogImport(semicolon, {}, &format).Run(DataFile(name));
        RowSink csv;
        TCsvImport import(csv, Options(';', TTimeFormat::Days, comma ? ',' : '.'));
        ASSERT_TRUE(import.Run(DataFile(name))) << name;
        EXPECT_EQ(csv.Names, semicolon.Names) << name;
        EXPECT_EQ(csv.Rows, semicolon.Rows) << name;
        EXPECT_EQ(csv.Size, semicolon.Size) << name;
    }
}

// The one pass that tells a piece's cut its LFs, CRs and quotes, against a byte-wise count: one
// such byte at every place of texts that end within and beyond whole 16-byte runs.
TEST(CsvImport, BreakScanFindsEveryBreakAndQuote)
{
    // 15 stays below one run, 16 fills one exactly, 47 is two runs and a rest of 15, and 4100 is
    // 256 runs and a rest of 4.
    for (const std::size_t size : {std::size_t {0}, std::size_t {15}, std::size_t {16},
                                   std::size_t {47}, std::size_t {4100}}) {
        for (const char c : {'\n', '\r', '"'}) {
            // Every place up to 63 is tried, then every 97th. As 97 is one more than six runs of
            // 16, each step also moves the byte one place on within its run.
            for (std::size_t at = 0; at < size; at += at < 64 ? 1 : 97) {
                std::string text(size, 'x');
                for (std::size_t i = 5; i < size; i += 7)
                    text[i] = '\n';
                // Set after the regular LFs and possibly over one of them, so the expected numbers
                // are counted from the finished text.
                text[at] = c;
                const auto scan
                    = TCsvBlockReader::ScanBreaks(text.data(), text.data() + text.size());
                const auto count = [&](char b) { return std::count(text.begin(), text.end(), b); };
                EXPECT_EQ(scan.Lfs, count('\n')) << size << ' ' << at;
                EXPECT_EQ(scan.Cr, count('\r') > 0) << size << ' ' << at;
                EXPECT_EQ(scan.Quote, count('"') > 0) << size << ' ' << at;
            }
        }
    }
}

} // namespace
