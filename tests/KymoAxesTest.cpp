/*
 * Checks the arithmetic that places grid lines, labels and curve points on a chart: time grids
 * from a step table, calendar grids for longer steps, value grids with round steps, and the
 * mappings from time and value to pixels. The grid tests ask for a step from the time per pixel
 * and the least distance in pixels, then walk the lines from the first one on, by adding the step
 * or by counting a line index. Expected values are compared exactly where the arithmetic allows
 * it, so both sides must divide in Extended alike. Calendar lines are checked against QDate, and
 * the pixel mappings against plain truncated division.
 */
#include "chart/core/KymoAxes.h"
#include "platform/Numeric.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended Second = 1.0L / 86400;
constexpr Extended Day0 = 45000; // a Tuesday in 2023

// The volatile operand makes the division happen at run time, so the result can be compared with
// == against a step that was divided in Extended too.
Extended Seconds(Extended n)
{
    volatile Extended day = 86400; // computed at run time, in Extended
    return n / day;
}

// A clock time on the test day: At(10, 7, 30) is 36450 s after midnight, thus Day0 + 0.421875.
Extended At(int h, int m, Extended s = 0)
{
    return Day0 + Seconds(h * 3600 + m * 60 + s);
}

// A time as the clock reads it (UTC: TDateTime counts no time zone), to the millisecond.
QDateTime ClockOf(Extended t)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    // Rounding to the nearest millisecond absorbs the error that repeated addition leaves in a
    // time; truncation could show a line one millisecond early.
    return epoch.addMSecs(std::llround(t * 86400000));
}

// The table's rows as the clock reads them: whole seconds that divide a day, or whole days, each
// row longer than the one before, held as n / 86400 in Extended. A window that needs just more
// than the row before gets the row's step, and its lines fall on whole steps of the clock counted
// from midnight, one step apart.
TEST(KymoAxes, StepTableRowsAreClockStepsThatTheGridKeeps)
{
    // The quarter second keeps the start off each grid of whole seconds, so the first line is
    // plainly later than the start.
    const Extended start = At(10, 7, 31.25L);
    for (int r = 0; r < TimeTableEndRow; ++r) {
        SCOPED_TRACE(r);
        const Extended step = TimeStepTable[static_cast<std::size_t>(r)];
        const Extended seconds = step * 86400;
        ASSERT_EQ(seconds, std::round(seconds)) << "whole seconds";
        const std::int64_t s = std::llround(seconds);
        EXPECT_EQ(step, Seconds(static_cast<Extended>(s)));
        // Below a day the step must divide 86400, or the lines would shift from one day to the
        // next: 300 s fits 288 times. From a day up it must be a multiple of 86400.
        EXPECT_EQ(s < 86400 ? 86400 % s : s % 86400, 0) << s << " s";
        if (r > 0) {
            EXPECT_GT(step, TimeStepTable[static_cast<std::size_t>(r - 1)]);
        }

        // The first row has no row before it and is asked for by its own length. The others are
        // asked for by 1.001 times the previous step, too long for that row and so served by this
        // one. With a distance of 1 px the time per pixel is itself the least step.
        const Extended needed
            = r == 0 ? step : TimeStepTable[static_cast<std::size_t>(r - 1)] * 1.001L;
        const TTimeGrid g = CalcTimeGrid(start, needed, 1, 0);
        ASSERT_TRUE(g.Valid);
        EXPECT_EQ(g.Row, r);
        EXPECT_EQ(g.Step, step);
        Extended t = g.FirstGridTime;
        QDateTime previous = ClockOf(start);
        // The step is added again and again, so an error in it would add up from line to line and
        // show on the clock.
        for (int n = 0; n < 5; ++n, t += g.Step) {
            const QDateTime line = ClockOf(t);
            SCOPED_TRACE(line.toString(Qt::ISODateWithMs).toStdString());
            const std::int64_t ms = line.time().msecsSinceStartOfDay();
            if (s < 86400) {
                EXPECT_EQ(ms % (s * 1000), 0) << "on whole steps from midnight";
            } else {
                // Steps of several days are checked here for midnight only; their spacing is
                // checked by the distance to the previous line.
                EXPECT_EQ(ms, 0) << "on midnight";
            }
            EXPECT_GT(line, previous);
            if (n > 0) {
                EXPECT_EQ(previous.msecsTo(line), s * 1000) << "one step apart";
            }
            previous = line;
        }
    }
}

// The label table beside it: every row's labels align to a usable row at least as long, and the
// row that ends the table has none.
TEST(KymoAxes, LabelTableRowsAlignWithinTheTable)
{
    // The end row is marked by a negative step and a label count of 0, neither of which can serve
    // as a real step or a divisor.
    EXPECT_EQ(TimeStepTable[TimeTableEndRow], -1.0L);
    EXPECT_EQ(TimeLabelTable[TimeTableEndRow].LabelEvery, 0);
    for (int r = 0; r < TimeTableEndRow; ++r) {
        const TTimeLabelRow &row = TimeLabelTable[static_cast<std::size_t>(r)];
        // AlignOffset leads from a row to the one whose step the labels align to; it must stop
        // short of the end row, whose step is -1.
        const int aligned = r + row.AlignOffset;
        EXPECT_LT(aligned, TimeTableEndRow) << "row " << r;
        EXPECT_GE(TimeStepTable[static_cast<std::size_t>(aligned)],
                  TimeStepTable[static_cast<std::size_t>(r)]);
        EXPECT_GT(row.LabelEvery, 0);
    }
    EXPECT_EQ(TimeLabelFormats[0], u"hh:mm:ss,z\"");
    EXPECT_EQ(TimeLabelFormats[3], u"hh:ss");
}

// Input and expected result of CalcTimeGrid. TimePerPixel times Dist is the least step allowed,
// called MinStep in the case names. LabelEvery counts the lines from one major line to the next,
// and LabelInterval the lines from label to label, which grows when LabelWidth does not fit.
struct TimeGridCase
{
    const char *Name;
    Extended Start;
    Extended TimePerPixel;
    int Dist;
    int LabelWidth;
    Extended Step;
    int Row;
    int LabelEvery;
    int LabelInterval;
    int Format;
};

// 90 minutes on 470 px with lines at least 20 px apart: MinStep 229.8 s.
const Extended NinetyMinutes = Seconds(5400) / 470;

// A MinStep equal to a row takes that row; just more takes the next, so 1.01 s gives 5 s. Below 1
// s the row stays 0 and the step is a second divided by 1, 2 or 5 times a power of ten: 0.15 s
// gives 1/5 s. In the first three cases a step is about 26 px wide, so labels of 100 px need 6
// lines and labels of 200 px need 12, each doubling moving Row on by one. In the last case the
// spreading ends at 16 lines, however wide the label.
const TimeGridCase TimeGridCases[] = {
    {"90 min on 470 px", At(10, 7, 30), NinetyMinutes, 20, 0, Seconds(300), 6, 3, 3, 2},
    {"labels wider than 3 lines", At(10, 7, 30), NinetyMinutes, 20, 100, Seconds(300), 7, 3, 6, 2},
    {"labels wider than 6 lines", At(10, 7, 30), NinetyMinutes, 20, 200, Seconds(300), 8, 3, 12, 2},
    {"MinStep exactly a row", At(10, 0, 1), Seconds(300), 1, 0, Seconds(300), 6, 3, 3, 2},
    {"MinStep exactly 1 s", At(10, 0), Second, 1, 0, Second, 0, 5, 5, 0},
    {"MinStep 0.3 s", At(10, 0), Second * 0.3L, 1, 0, Second / 2, 0, 5, 5, 0},
    {"MinStep 0.15 s", At(10, 0), Second * 0.15L, 1, 0, Second / 5, 0, 5, 5, 0},
    {"MinStep 0.07 s", At(10, 0), Second * 0.07L, 1, 0, Second / 10, 0, 5, 5, 0},
    {"MinStep 15 us", At(10, 0), Second * 15e-6L, 1, 0, Second / 50000, 0, 5, 5, 0},
    {"just over 1 s", At(10, 0), Second * 1.01L, 1, 0, Seconds(5), 1, 3, 3, 1},
    {"hours", At(10, 0), Seconds(2000), 1, 0, Seconds(3600), 10, 3, 3, 3},
    {"days", Day0, 0.9L, 1, 0, 1, 15, 7, 7, 4},
    {"7 days, labels spread past the table", Day0, 6.5L, 1, 1000, 7, 18, 4, 16, 4},
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const TimeGridCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TimeGrid : public testing::TestWithParam<TimeGridCase>
{
};

TEST_P(TimeGrid, StepRowLabelsAndFormat)
{
    const TimeGridCase &c = GetParam();
    const TTimeGrid g = CalcTimeGrid(c.Start, c.TimePerPixel, c.Dist, c.LabelWidth);
    ASSERT_TRUE(g.Valid);
    EXPECT_EQ(g.Step, c.Step);
    EXPECT_EQ(g.Row, c.Row);
    EXPECT_EQ(g.LabelEvery, c.LabelEvery);
    EXPECT_EQ(g.LabelInterval, c.LabelInterval);
    EXPECT_EQ(g.FormatIndex, c.Format);
    // The first line is the first multiple of the step after the start, counted from midnight.
    EXPECT_GT(g.FirstGridTime, c.Start);
    // One step back may land on the start itself but not after it. Together with the check above,
    // this leaves just one possible first line.
    EXPECT_LE(g.FirstGridTime - g.Step, c.Start);
}

// A parameterised case's name with every character but letters and digits as "_".
struct CaseName
{
    // GoogleTest accepts only letters, digits and underscores in these names and wants them unique
    // within a suite, so two case names must not differ in punctuation alone. The template lets
    // both parameterised suites of this file share it.
    template<typename Info> std::string operator()(const Info &p) const
    {
        std::string name = p.param.Name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

INSTANTIATE_TEST_SUITE_P(KymoAxes, TimeGrid, testing::ValuesIn(TimeGridCases), CaseName());

// Grid line times and which of them are major and label lines, by repeated addition.
struct GridLine
{
    Extended Time;
    bool Major;
    bool Label;
};

// The grid's counters give the position of the first line within its major and label cycles.
// Adding the line number n and testing for a remainder of 0 finds the marked lines, so the marks
// depend on the clock and not on where the window starts.
std::vector<GridLine> Lines(const TTimeGrid &g, int count)
{
    std::vector<GridLine> out;
    Extended t = g.FirstGridTime;
    for (int n = 0; n < count; ++n, t += g.Step)
        out.push_back({t, (g.MajorCounter + n) % g.LabelEvery == 0,
                       (g.LabelCounter + n) % g.LabelInterval == 0});
    return out;
}

// Labels of width 0 fit anywhere, so each major line has one. The 5-minute lines are major every
// third time, which must fall on :00, :15, :30 and :45 although the window starts at 10:07:30.
TEST(KymoAxes, NinetyMinutesHaveMajorsAndLabelsOnTheQuarterHours)
{
    const TTimeGrid g = CalcTimeGrid(At(10, 7, 30), NinetyMinutes, 20, 0);
    const std::vector<GridLine> lines = Lines(g, 12); // 10:10 .. 11:05
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // A day has 1440 minutes; rounding removes the small error of the repeated additions
        // before the minute is taken.
        const int minute = static_cast<int>(std::lround((lines[n].Time - Day0) * 1440)) % 60;
        EXPECT_EQ(minute, (10 + 5 * static_cast<int>(n)) % 60);
        EXPECT_EQ(lines[n].Major, minute % 15 == 0) << "minute " << minute;
        EXPECT_EQ(lines[n].Label, minute % 15 == 0) << "minute " << minute;
    }
}

TEST(KymoAxes, SpreadLabelsAlignToTheAdvancedRow)
{
    // Labels every 6 lines (30 min), aligned to the half hour of the 10-minute row's alignment.
    const TTimeGrid g = CalcTimeGrid(At(10, 7, 30), NinetyMinutes, 20, 100);
    // Three lines are about 78 px wide, too few for labels of 100 px, so the interval doubles to
    // six. The first label must then be at 10:30, the fifth line, and not simply at the first
    // major line, 10:15.
    for (const GridLine &line : Lines(g, 12)) {
        const int minute = static_cast<int>(std::lround((line.Time - Day0) * 1440)) % 60;
        EXPECT_EQ(line.Label, minute % 30 == 0) << "minute " << minute;
    }
}

// A line on the start itself is left out: a 6 h grid from 06:00 has its first line at noon. The
// case of day -3 expects -2, so times before day 0 follow the same rule.
TEST(KymoAxes, FirstGridLineIsStrictlyAfterAStartOnTheGrid)
{
    const struct
    {
        const char *Name;
        Extended Start;
        Extended TimePerPixel;
    } cases[] = {
        {"midnight, day grid", Day0, 0.9L},
        {"6 h grid at 06:00", Day0 + 0.25L, 0.2L},
        {"day grid before 1899-12-30", -3.0L, 0.9L},
    };
    for (const auto &c : cases) {
        const TTimeGrid g = CalcTimeGrid(c.Start, c.TimePerPixel, 1, 0);
        ASSERT_TRUE(g.Valid) << c.Name;
        EXPECT_EQ(g.FirstGridTime, c.Start + g.Step) << c.Name;
    }
}

TEST(KymoAxes, TimeGridIsInvalidWhereNoStepCanWork)
{
    const struct
    {
        const char *Name;
        Extended Start;
        Extended TimePerPixel;
    } cases[] = {
        {"400 days on 470 px", Day0, 400.0L / 470},
        {"zero time per pixel", Day0, 0},
        {"negative time per pixel", Day0, -Second},
        {"infinite time per pixel", Day0, Inf},
        {"NaN time per pixel", Day0, NaN},
        {"NaN start", NaN, Second},
        {"step below the resolution of the start", Day0, 1e-22L},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(CalcTimeGrid(c.Start, c.TimePerPixel, 20, 0).Valid) << c.Name;
    // A trillionth of a day at day 45000 still advances: MinStep itself is the step.
    const TTimeGrid tiny = CalcTimeGrid(Day0, 1e-12L / 470, 20, 0);
    // The window is a trillionth of a day and the step about 4.3e-14 days, still enough to move an
    // Extended near 45000.
    EXPECT_TRUE(tiny.Valid);
    EXPECT_EQ(tiny.Step, 20 * (1e-12L / 470));
}

// From zero up the result lies strictly above V: 40 by 20 gives 60. Below zero a V that is already
// a multiple is returned as it is, so -20 gives -20, and other values give the next multiple
// towards zero. The value grid's first lines follow this rule, which is why a scale from -10 can
// begin with a line at -10.
TEST(KymoAxes, NextMultiple)
{
    const struct
    {
        Extended V, S, Expected;
    } cases[] = {
        {0, 20, 20},   {40, 20, 60},   {7, 20, 20},    {-10, 20, 0},
        {-10, 5, -10}, {-20, 20, -20}, {-21, 20, -20},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextMultiple(c.V, c.S), c.Expected) << c.V << " by " << c.S;
}

// The argument is passed by reference and is changed: it comes back scaled to at least 1 and below
// 10, so 12.5 returns 1 and leaves 1.25. For zero, negative, infinite or NaN input the result is 0
// and the argument stays as it was.
TEST(KymoAxes, DecimalExponentLeavesTheMantissa)
{
    const struct
    {
        Extended X;
        int Exponent;
        Extended Mantissa;
    } cases[] = {
        {1, 0, 1},    {9.5L, 0, 9.5L}, {10, 1, 1},           {12.5L, 1, 1.25L},
        {1000, 3, 1}, {0.5L, -1, 5},   {0.0625L, -2, 6.25L},
    };
    for (const auto &c : cases) {
        Extended x = c.X;
        EXPECT_EQ(DecimalExponent(x), c.Exponent) << c.X;
        EXPECT_EQ(x, c.Mantissa) << c.X;
    }
    for (Extended bad : {Extended(0), Extended(-5), Inf, NaN}) {
        Extended x = bad;
        EXPECT_EQ(DecimalExponent(x), 0);
        // NaN is not equal to itself and needs a test of its own.
        EXPECT_TRUE(x == bad || (std::isnan(x) && std::isnan(bad)));
    }
}

// The steps are 1, 2 and 5 times a power of ten, and the result is strictly greater than the
// argument, so 5 gives 10 and not 5. Input that allows no step, zero or infinity, gives 0.
TEST(KymoAxes, NiceStepIsTheNextRoundStepAbove)
{
    const struct
    {
        Extended X, Expected;
    } cases[] = {
        {1, 2},     {2, 5},      {5, 10},      {50.0L * 100 / 401, 20},
        {4.99L, 5}, {9.99L, 10}, {0.3L, 0.5L}, {150, 200},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NiceStep(c.X), c.Expected) << c.X;
    // The factor of 1.37 runs through eighteen powers of ten and meets a different mantissa nearly
    // each time, which also tries values close to a round step.
    for (Extended x = 1e-9L; x < 1e9L; x *= 1.37L)
        EXPECT_GT(NiceStep(x), x);
    EXPECT_EQ(NiceStep(0), 0);
    EXPECT_EQ(NiceStep(Inf), 0);
}

// Input and expected result of CalcValueGrid. Height and the two distances are in pixels; Sub is
// the number of grid lines per label step.
struct ValueGridCase
{
    const char *Name;
    Extended Min, Max;
    int Height, LabelDist, LineDist;
    Extended LabelStep;
    int Sub;
    Extended FirstLabel, FirstLine;
};

TEST(KymoAxes, ValueGrid)
{
    const ValueGridCase cases[] = {
        {"0..100 on 401 px", 0, 100, 401, 50, 25, 20, 2, 20, 10},
        {"-10..110 on 450 px", -10, 110, 450, 50, 25, 20, 2, 0, -10},
        {"-10 with a step of 5", -10, 10, 400, 50, 25, 5, 2, -10, -10},
        {"one line per label", 0, 100, 401, 50, 50, 20, 1, 20, 20},
        {"ten lines per label", 0, 100, 401, 50, 2, 20, 10, 20, 2},
    };
    for (const ValueGridCase &c : cases) {
        const TValueGrid g = CalcValueGrid(c.Min, c.Max, c.Height, c.LabelDist, c.LineDist);
        ASSERT_TRUE(g.Valid) << c.Name;
        EXPECT_EQ(g.PixelsPerValue, c.Height / (c.Max - c.Min)) << c.Name;
        EXPECT_EQ(g.LabelStep, c.LabelStep) << c.Name;
        EXPECT_EQ(g.Sub, c.Sub) << c.Name;
        EXPECT_EQ(g.LineStep, c.LabelStep / c.Sub) << c.Name;
        EXPECT_EQ(g.FirstLabel, c.FirstLabel) << c.Name;
        EXPECT_EQ(g.FirstLine, c.FirstLine) << c.Name;
        // The line at the first label carries a counter divisible by Sub.
        const Extended linesToLabel = (c.FirstLabel - c.FirstLine) / g.LineStep;
        EXPECT_EQ((g.Counter + static_cast<std::int64_t>(std::llround(linesToLabel))) % g.Sub, 0)
            << c.Name;
    }
}

// These inputs would lead to a division by zero or to a step that never reaches the end of the
// scale, so Valid must be false.
TEST(KymoAxes, ValueGridIsInvalidWithoutARangeOrDistance)
{
    const struct
    {
        const char *Name;
        Extended Min, Max;
        int Height, LabelDist, LineDist;
    } cases[] = {
        {"empty scale", 5, 5, 400, 50, 25},      {"inverted scale", 10, 0, 400, 50, 25},
        {"infinite scale", 0, Inf, 400, 50, 25}, {"NaN scale", NaN, 10, 400, 50, 25},
        {"no plot height", 0, 100, 0, 50, 25},   {"label distance 0", 0, 100, 400, 0, 25},
        {"line distance 0", 0, 100, 400, 50, 0}, {"negative distance", 0, 100, 400, -50, 25},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(CalcValueGrid(c.Min, c.Max, c.Height, c.LabelDist, c.LineDist).Valid)
            << c.Name;
    // PixelsPerValue is filled in even when the distances allow no grid: 400 px over 100 units is
    // 4.
    EXPECT_EQ(CalcValueGrid(0, 100, 400, 0, 0).PixelsPerValue, 4);
}

// ---- calendar grid ----

QDate DateOf(Extended day)
{
    // Floor, not truncation, keeps days before 1899-12-30 right: -0.5 is noon on the 29th, and
    // truncation would move it to the 30th.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(day)));
}

// The way back from DateOf, giving midnight of the date: 2023-03-15 is 45000.
Extended DayOf(int y, int m, int d)
{
    return static_cast<Extended>(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

// Whether a grid time is a line of the step: a midnight on the step's calendar boundary.
bool OnBoundary(Extended t, const TCalendarStep &step)
{
    if (t != std::floor(t))
        return false;
    const QDate d = DateOf(t);
    switch (step.Unit) {
    case cuDays:
        // Fortnights are counted from Monday, 1 January 1900, so a step of 14 days takes every
        // second Monday. Dates before 1900 have a negative count, and its remainder is 0 on a line
        // just the same.
        return d.dayOfWeek() == Qt::Monday && QDate(1900, 1, 1).daysTo(d) % step.Count == 0;
    case cuMonths:
        // Months are numbered through all years, January 2020 being 2020 * 12 = 24240. A count
        // that divides 12 thus always includes January.
        return d.day() == 1 && (d.year() * 12 + d.month() - 1) % step.Count == 0;
    case cuYears:
        return d.day() == 1 && d.month() == 1 && d.year() % step.Count == 0;
    }
    return false;
}

// The lines of a grid before End, as a render walks them.
std::vector<Extended> CalendarLines(const TCalendarGrid &g, Extended End)
{
    std::vector<Extended> out;
    // The limit of 10000 lines ends the loop even if a grid fails to advance. The comparison is
    // written as a negation because the time of a line outside the calendar is NaN, which must end
    // the walk too.
    for (std::int64_t i = g.FirstIndex; out.size() < 10000; ++i) {
        const Extended t = CalendarLineTime(g, i);
        if (!(t < End))
            break;
        out.push_back(t);
    }
    return out;
}

// A window given by its start, its length in days and its width in pixels, with the step expected
// for it, the date of its first line and the number of lines inside.
struct CalendarCase
{
    const char *Name;
    Extended Start;
    Extended Days;
    int PlotWidth;
    TCalendarUnit Unit;
    int Count;
    QDate FirstLine;
    std::size_t Lines;
};

// Lines at least 20 px apart.
const CalendarCase CalendarCases[] = {
    {"30 days on 60 px", DayOf(2023, 3, 15) + 0.5L, 30, 60, cuDays, 14, QDate(2023, 3, 27), 2},
    {"100 days on 150 px", DayOf(2023, 3, 15), 100, 150, cuDays, 14, QDate(2023, 3, 27), 7},
    {"100 days on 80 px", DayOf(2023, 3, 15), 100, 80, cuMonths, 1, QDate(2023, 4, 1), 3},
    {"1 year", DayOf(2021, 6, 9) + 0.25L, 365, 540, cuDays, 14, QDate(2021, 6, 21), 26},
    {"1 year across a leap day", DayOf(2020, 1, 15), 366, 540, cuDays, 14, QDate(2020, 1, 20), 26},
    {"2 years across 29 February", DayOf(2019, 12, 10), 731, 540, cuMonths, 1, QDate(2020, 1, 1),
     24},
    {"5 years off a boundary", DayOf(2019, 11, 15) + 0.5L, 1824, 540, cuMonths, 3,
     QDate(2020, 1, 1), 20},
    {"5 years from a quarter's first", DayOf(2020, 1, 1), 1827, 540, cuMonths, 3, QDate(2020, 4, 1),
     19},
    {"20 years", DayOf(2003, 7, 4), 7305, 540, cuYears, 1, QDate(2004, 1, 1), 20},
    {"50 years", DayOf(1975, 2, 28), 18262, 540, cuYears, 2, QDate(1976, 1, 1), 25},
    {"200 years before 1900", DayOf(1850, 5, 5), 73049, 540, cuYears, 10, QDate(1860, 1, 1), 20},
    {"near the calendar's end", DayOf(9990, 3, 5), 7305, 540, cuYears, 1, QDate(9991, 1, 1), 9},
    {"from the calendar's first day", DayOf(1, 1, 1), 73049, 540, cuYears, 10, QDate(10, 1, 1), 20},
    {"whole calendar", DayOf(1, 1, 1) - 10, 3652059 + 20, 540, cuYears, 500, QDate(500, 1, 1), 19},
};

void PrintTo(const CalendarCase &c, std::ostream *os)
{
    *os << c.Name;
}

class CalendarGrid : public testing::TestWithParam<CalendarCase>
{
};

// The step is found in two calls: CalendarStepRow picks the row for the distance, then
// CalcCalendarGrid lays the grid for that row. For 100 days on 80 px, 20 px are 25 days, too long
// for 14-day steps, so the step is a month.
TEST_P(CalendarGrid, LinesOnCalendarBoundariesAtLeastTheDistanceApart)
{
    const CalendarCase &c = GetParam();
    const Extended tpp = c.Days / c.PlotWidth;
    const int row = CalendarStepRow(tpp, 20);
    // -1 would mean that no row fits; a row must exist before the grid is asked for.
    ASSERT_GE(row, 0);
    const TCalendarGrid g = CalcCalendarGrid(c.Start, tpp, row, 0);
    ASSERT_TRUE(g.Valid);
    EXPECT_EQ(g.Step.Unit, c.Unit);
    EXPECT_EQ(g.Step.Count, c.Count);
    // The first line is strictly after the start, the one before it is not.
    EXPECT_FALSE(CalendarLineTime(g, g.FirstIndex - 1) > c.Start); // NaN before year 1
    const std::vector<Extended> lines = CalendarLines(g, c.Start + c.Days);
    // An ASSERT, since front() and back() below need at least one line.
    ASSERT_EQ(lines.size(), c.Lines);
    EXPECT_EQ(DateOf(lines.front()), c.FirstLine);
    EXPECT_GT(lines.front(), c.Start);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        EXPECT_TRUE(OnBoundary(lines[n], g.Step)) << DateOf(lines[n]).toString().toStdString();
        if (n > 0) {
            // Months and years differ in length, so the distance is measured for each pair of
            // lines; a February is the tightest fit for monthly steps.
            EXPECT_GE((lines[n] - lines[n - 1]) / tpp, 20)
                << DateOf(lines[n]).toString().toStdString();
        }
    }
    EXPECT_LT(lines.back(), c.Start + c.Days);
}

INSTANTIATE_TEST_SUITE_P(KymoAxes, CalendarGrid, testing::ValuesIn(CalendarCases), CaseName());

// With a distance of 1 px the first argument is the least step itself. Up to 7 days the answer is
// -1, because the fixed time table still serves such steps; from there on each row is used up to
// and including its shortest length. A month may be as short as 28 days, so 28 still gets row 1
// and 28.01 gets row 2. -1 also answers steps beyond the last row and input that is no positive
// finite number.
TEST(KymoAxes, CalendarStepFollowsTheTableEnd)
{
    const struct
    {
        const char *Name;
        Extended MinStep;
        int Row;
    } cases[] = {
        {"7 days: the table's last row", 7, -1},
        {"just over 7 days", 7.001L, 0},
        {"exactly a month's shortest", 28, 1},
        {"just over a month's shortest", 28.01L, 2},
        {"a quarter", 89, 3},
        {"a year", 300, 5},
        {"5000 years", 1825000, 16},
        {"longer than the calendar shows", 1825001, -1},
        {"zero", 0, -1},
        {"negative", -30, -1},
        {"infinite", Inf, -1},
        {"NaN", NaN, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalendarStepRow(c.MinStep, 1), c.Row) << c.Name;
    // Every step is longer than the one before it and no shorter than it says.
    for (std::size_t r = 1; r < CalendarStepTable.size(); ++r)
        EXPECT_GT(CalendarStepTable[r].MinDays, CalendarStepTable[r - 1].MinDays);
}

TEST(KymoAxes, CalendarMajorsAndLabelsOnRoundDates)
{
    // A quarter is about 27 px wide here, so labels of 70 px fit on every fourth line, a year
    // apart, and labels of 120 px need eight lines.
    const struct
    {
        const char *Name;
        Extended Days;
        int LabelWidth;
        int LabelInterval;
        const char *LabelDates; // dd.MM.yyyy of the first three label lines
    } cases[] = {
        {"quarters, labels fit every 4 lines", 1824, 70, 4, "01.01.2020 01.01.2021 01.01.2022"},
        {"quarters, labels spread to 8 lines", 1824, 120, 8, "01.01.2020 01.01.2022 01.01.2024"},
        {"months, labels every quarter", 731, 60, 3, "01.01.2020 01.04.2020 01.07.2020"},
        {"months, labels every half year", 731, 90, 6, "01.01.2020 01.07.2020 01.01.2021"},
        {"years, labels every 5", 7305, 100, 5, "01.01.2020 01.01.2025 01.01.2030"},
        {"years, labels every 10", 7305, 200, 10, "01.01.2020 01.01.2030 01.01.2040"},
        {"fortnights, labels every 4 weeks", 365, 40, 2, "25.11.2019 23.12.2019 20.01.2020"},
    };
    const Extended start = DayOf(2019, 11, 15);
    for (const auto &c : cases) {
        const Extended tpp = c.Days / 540;
        const TCalendarGrid g
            = CalcCalendarGrid(start, tpp, CalendarStepRow(tpp, 20), c.LabelWidth);
        ASSERT_TRUE(g.Valid) << c.Name;
        EXPECT_EQ(g.LabelInterval, c.LabelInterval) << c.Name;
        EXPECT_EQ(g.LabelInterval % g.Step.LabelEvery, 0) << c.Name;
        QStringList labels;
        // The line index itself is tested, not the position in the window, so the labels stay on
        // the same dates when the window moves. With months, index 24240 divides by 6, which puts
        // half-year labels on January and July.
        for (std::int64_t i = g.FirstIndex; labels.size() < 3; ++i)
            if (i % g.LabelInterval == 0)
                labels << DateOf(CalendarLineTime(g, i)).toString(QStringLiteral("dd.MM.yyyy"));
        EXPECT_EQ(labels.join(u' ').toStdString(), c.LabelDates) << c.Name;
    }
}

// Every first of the month and every fortnight of the calendar, from year 1 to 9999, agrees
// with QDate; a start on any day finds the first line strictly after it.
TEST(KymoAxes, CalendarArithmeticAgreesWithQDate)
{
    // Twenty pixels make 27 days: more than a fortnight and no more than the shortest month, so
    // the monthly row is chosen.
    const Extended monthly = 27.0L / 20;
    TCalendarGrid months
        = CalcCalendarGrid(DayOf(1, 1, 1), monthly, CalendarStepRow(monthly, 20), 0);
    ASSERT_EQ(months.Step.Unit, cuMonths);
    ASSERT_EQ(months.Step.Count, 1);
    for (int y = 1; y <= 9999; ++y)
        for (int m = 1; m <= 12; ++m)
            ASSERT_EQ(CalendarLineTime(months, y * 12 + m - 1), DayOf(y, m, 1)) << y << "-" << m;
    // Index 120000 would be January of year 10000 and index 11 December of year 0. Both lie just
    // outside the calendar and must give NaN.
    EXPECT_TRUE(std::isnan(CalendarLineTime(months, 10000 * 12)));
    EXPECT_TRUE(std::isnan(CalendarLineTime(months, 11)));
    // The fixed seed gives the same starts in each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> anyDay(CalendarFirstDay, CalendarLastDay - 40);
    for (std::size_t row = 0; row < CalendarStepTable.size(); ++row) {
        // At 1 px distance a row's own shortest length selects exactly that row, which ties the
        // loop index to the grid under test.
        const Extended tpp = CalendarStepTable[row].MinDays;
        ASSERT_EQ(CalendarStepRow(tpp, 1), static_cast<int>(row));
        for (int n = 0; n < 2000; ++n) {
            // Adds 0, half a day or a whole day, so that starts at noon are tried as well as
            // starts at midnight.
            const Extended start = static_cast<Extended>(anyDay(random)) + (n % 3) * 0.5L;
            const TCalendarGrid g = CalcCalendarGrid(start, tpp, static_cast<int>(row), 0);
            const Extended first = CalendarLineTime(g, g.FirstIndex);
            const Extended before = CalendarLineTime(g, g.FirstIndex - 1);
            // NaN is allowed on either side because long steps may have no line left within the
            // calendar, after the start or before it.
            ASSERT_TRUE(std::isnan(first) || (first > start && OnBoundary(first, g.Step)))
                << "row " << row << " start " << static_cast<double>(start);
            ASSERT_TRUE(std::isnan(before) || (before <= start && OnBoundary(before, g.Step)))
                << "row " << row << " start " << static_cast<double>(start);
        }
    }
}

// A start before the calendar, even at minus infinity, still finds the first line; one after it
// gives a valid grid without lines. Only a NaN start leaves nothing to count from and makes the
// grid invalid.
TEST(KymoAxes, CalendarGridOfHostileWindows)
{
    const Extended tpp = 400.0L / 540;
    const int row = CalendarStepRow(tpp, 20);
    const struct
    {
        const char *Name;
        Extended Start;
        bool Valid;
        bool Lines;
    } cases[] = {
        {"start before year 1", -1e12L, true, true},
        {"start after year 9999", 1e12L, true, false},
        {"infinite start", -Inf, true, true},
        {"NaN start", NaN, false, false},
    };
    for (const auto &c : cases) {
        const TCalendarGrid g = CalcCalendarGrid(c.Start, tpp, row, 0);
        EXPECT_EQ(g.Valid, c.Valid) << c.Name;
        if (g.Valid) {
            EXPECT_EQ(!std::isnan(CalendarLineTime(g, g.FirstIndex)), c.Lines) << c.Name;
        }
    }
    // CalendarStepRow answers -1 when no row fits, so that value may arrive here unchanged; the
    // row just past the table is refused likewise.
    EXPECT_FALSE(CalcCalendarGrid(Day0, tpp, -1, 0).Valid);
    EXPECT_FALSE(CalcCalendarGrid(Day0, tpp, static_cast<int>(CalendarStepTable.size()), 0).Valid);
    EXPECT_FALSE(CalcCalendarGrid(Day0, 0, row, 0).Valid);
    // Labels wider than anything keep the doubling finite.
    EXPECT_TRUE(CalcCalendarGrid(Day0, tpp, row, INT_MAX).Valid);
    const TCalendarGrid far = CalcCalendarGrid(Day0, tpp, row, 0);
    // Indexes at the ends of the 64-bit range would overflow if simply multiplied by the step's
    // count; they must be found to lie outside the calendar.
    EXPECT_TRUE(std::isnan(CalendarLineTime(far, INT64_MAX)));
    EXPECT_TRUE(std::isnan(CalendarLineTime(far, INT64_MIN)));
}

// The axis starts at time 0 with one second per pixel and its left edge at x 50. Half a second
// before the start still maps to 50, where floor would give 49. Infinite times go to the ends of
// int, and NaN falls back to the left edge.
TEST(KymoAxes, TimeToXTruncatesTowardTheStart)
{
    const TTimeAxis axis(0, Second, 50);
    EXPECT_EQ(axis.TimeToX(0), 50);
    EXPECT_EQ(axis.TimeToX(-Second / 2), 50);
    EXPECT_EQ(axis.TimeToX(Second * 1.5L), 51);
    EXPECT_EQ(axis.TimeToX(2 * Second), 52);
    EXPECT_EQ(axis.TimeToX(Inf), INT_MAX);
    EXPECT_EQ(axis.TimeToX(-Inf), INT_MIN);
    EXPECT_EQ(axis.TimeToX(NaN), 50);
}

// Half a pixel per unit, with zero at 500 - 40 = 460; larger values move up, to smaller y.
TEST(KymoAxes, ValueToYRoundsTiesToEven)
{
    const TValueAxis axis(0, 0.5L, 500, 40);
    EXPECT_EQ(axis.ValueToY(0), 460);
    EXPECT_EQ(axis.ValueToY(1), 460); // 0.5 rounds to 0
    EXPECT_EQ(axis.ValueToY(3), 458); // 1.5 rounds to 2
    EXPECT_EQ(axis.ValueToY(5), 458); // 2.5 rounds to 2
}

// The per-point mappings take a faster route to Trunc; near whole numbers, where rounding to a
// narrower type could tip the result, they must still agree with it exactly.
TEST(KymoAxes, PointMappingsTruncateExactly)
{
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<int> whole(-3000, 3000);
    std::uniform_int_distribution<int> ulps(-4, 4);
    const Extended tpp = Seconds(5400) / 470;
    const TTimeAxis axis(Day0, tpp, 50);
    TCurveScale scale;
    scale.SetCurveScale(-10, 110, 500, 10, 40);
    // Value units per pixel: the scale spans 120 units, and the plot is 500 - 10 - 40 = 450 px
    // high.
    const Extended vpp = (110.0L - -10.0L) / 450;
    for (int k = 0; k < 200000; ++k) {
        // Times and values whose quotient lands within a few units of the last place of a
        // whole number, on either side, and some anywhere.
        Extended t = Day0 + whole(rng) * tpp;
        // Moves the time by up to four representable neighbours, up or down, so that its quotient
        // falls just beside a whole number of pixels.
        for (int u = ulps(rng); u != 0; u += u > 0 ? -1 : 1)
            t = std::nextafter(t, u > 0 ? Inf : -Inf);
        // Two rounds in three use the time next to a pixel boundary; the third takes one in steps
        // of 2^-20 day, unrelated to the pixels.
        const TDateTime time = k % 3
            ? static_cast<TDateTime>(t)
            : 45000.0 + std::ldexp(static_cast<double>(rng() % 100000), -20);
        EXPECT_EQ(axis.TimeToX(time), 50 + Trunc((time - Day0) / tpp)) << k;
        // Odd rounds take a value on or near a pixel boundary. Even rounds take a whole number
        // moved to its neighbouring Single, up or down by the sign of the random factor.
        const Single v = k % 2
            ? static_cast<Single>(-10.0L + whole(rng) / 25 * vpp)
            : std::nextafter(static_cast<Single>(whole(rng) / 20), 1e9f * ulps(rng));
        const std::int64_t r = Trunc((v - -10.0L) / vpp);
        // The expected y, limited to the plot: above the scale the top edge 10, below it the
        // bottom edge 460.
        const int y = r > 450 ? 10 : r < 0 ? 460 : static_cast<int>(460 - r);
        EXPECT_EQ(scale.CurveValueToY(v), y) << v;
        // Stops at the first disagreement instead of reporting up to 200000 of them.
        if (HasFailure())
            return;
    }
}

// The offset from the bottom is truncated, so 225.9 on a scale of one unit per pixel gives 460 -
// 225 = 235. An inverted scale puts its Max at the top all the same. An empty scale has no range
// to divide by: values above it go to the top edge, and the others, like NaN, to the bottom.
TEST(KymoAxes, CurveValueToYClampsToThePlot)
{
    // Height 500, MarginTop 10, MarginBottom 40: the plot spans y 10 (ScaleMax) .. 460 (ScaleMin).
    const struct
    {
        const char *Name;
        Extended Min, Max;
        Single V;
        int Y;
    } cases[] = {
        {"ScaleMin", 0, 450, 0, 460},
        {"ScaleMax", 0, 450, 450, 10},
        {"middle", 0, 450, 225.9f, 235},
        {"above the scale", 0, 100, 1000, 10},
        {"below the scale", 0, 100, -1, 460},
        {"NaN", 0, 100, std::numeric_limits<Single>::quiet_NaN(), 460},
        {"inverted scale, its max", 450, 0, 0, 10},
        {"inverted scale, its min", 450, 0, 450, 460},
        {"empty scale, above", 5, 5, 6, 10},
        {"empty scale, on it", 5, 5, 5, 460},
        {"empty scale, below", 5, 5, 4, 460},
    };
    for (const auto &c : cases) {
        TCurveScale scale;
        scale.SetCurveScale(c.Min, c.Max, 500, 10, 40);
        EXPECT_EQ(scale.CurveValueToY(c.V), c.Y) << c.Name;
    }
}

} // namespace
