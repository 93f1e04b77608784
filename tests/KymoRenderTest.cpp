/*
 * Checks what a chart draws by rendering it into a canvas that records the calls, then picking out
 * grid lines, labels, curves and limit lines by kind, colour and position. Expected dates and
 * times are worked out separately with Qt's calendar classes, and positions from the known plot
 * geometry. The fixture puts its regional settings in force before it builds the chart, since
 * labels depend on them. Within one test the chart keeps its settings from one table row to the
 * next, so a row has to set whatever an earlier row changed. Some tests look at the real bitmap,
 * the refresh flags or the mouse instead.
 */
#include "KymoProbe.h"
#include "RecordingCanvas.h"
#include "chart/Kymo.h"
#include "platform/Exception.h"
#include "platform/text/DateTime.h"
#include "platform/text/Regional.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Makes RenderTo callable, so a test can hand the chart a recording canvas and read back the calls
// rather than pixels.
class RenderProbe : public KymoProbe
{
public:
    using TKymo::RenderTo;
};

// The comma as decimal sign and the point in dates differ from C formatting, so a label such as
// "20,0 V" or "15.03.2023" shows that these settings were used. The slashes of the date format
// stand for DateSeparator, which is why dates come out with points.
TRegionalSettings OddRegional()
{
    TRegionalSettings r;
    r.DecimalSeparator = u',';
    r.ThousandSeparator = u'.';
    r.DateSeparator = u'.';
    r.TimeSeparator = u':';
    r.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    return r;
}

constexpr Extended Day0 = 45000; // 15.03.2023
// A 90-minute window from 10:32:30: no grid line falls on its start or end.
constexpr Extended WindowEnd = Day0 + 0.5L + 150.0L / 86400;
// Size of a character on the recording canvas. Every character counts as equally wide, so text
// boxes can be computed: "10:45" is 5 * 6 = 30 wide and 13 high.
constexpr int CharW = 6, CharH = 13;
constexpr Single NaNf = std::numeric_limits<Single>::quiet_NaN();

// The default 600 x 500 chart with margins 10 / 40 / 50 / 10: plot x 50..589, y 10..459.
class Render : public testing::Test
{
protected:
    TRecordingCanvas Draw()
    {
        // The canvas gets the chart's own size. Each call renders anew, so a test sees the
        // settings and samples as they are at that moment.
        TRecordingCanvas c(k.width(), k.height(), CharW, CharH);
        k.RenderTo(c);
        return c;
    }

    // A 512-pixel plot over 0.0625 days from day 45000.25: one pixel is exactly 2^-13 days.
    // Channel 1 (selected) and 2 get the scale 0..450, one value per pixel row.
    void UseExactPlot()
    {
        // 600 - 50 - 38 leaves 512 columns. The duration stays at its default of 90 minutes, which
        // is 0.0625 days, so setting the end alone puts the start on day 45000.25. With 450 rows
        // for 450 units a value v lies on row 460 - v; 100 is on row 360.
        k.SetMarginRight(38);
        k.SetEndTime(Day0 + 0.3125L);
        for (int c : {1, 2}) {
            k.SetChanScaleMin(c, 0);
            k.SetChanScaleMax(c, 450);
        }
    }
    static TDateTime Px(Extended pixels)
    {
        // Dividing by 8192 is a power of two, so whole and half pixels are exact times even in a
        // double and no sample slips into the neighbouring column by rounding.
        return static_cast<TDateTime>(Day0 + 0.25L + pixels / 8192);
    }

    // Declared before the chart because members are built in this order and destroyed in reverse:
    // the settings are in force for the chart's whole life.
    ScopedRegional regional {OddRegional()};
    RenderProbe k;
};

bool IsGrid(const TCanvasCall &c, TColor grid = clGray)
{
    // Lines of no length are passed over. A tick has the grid's colour too and is counted, which
    // the tests of the modes without crossing lines rely on.
    return c.Kind == TCanvasCall::Line && c.Pen.Color == grid && c.Points[0] != c.Points[1];
}

std::vector<TCanvasCall> VerticalGridLines(const TRecordingCanvas &c)
{
    // Kept in drawing order, which the tests compare with expected lines running from left to
    // right.
    std::vector<TCanvasCall> out;
    for (const TCanvasCall &call : c.Calls)
        if (IsGrid(call) && call.Points[0].X == call.Points[1].X)
            out.push_back(call);
    return out;
}

std::vector<TCanvasCall> HorizontalGridLines(const TRecordingCanvas &c)
{
    std::vector<TCanvasCall> out;
    for (const TCanvasCall &call : c.Calls)
        if (IsGrid(call) && call.Points[0].Y == call.Points[1].Y)
            out.push_back(call);
    return out;
}

std::vector<QString> Texts(const TRecordingCanvas &c)
{
    std::vector<QString> out;
    for (const TCanvasCall &call : c.Of(TCanvasCall::TextOut))
        out.push_back(call.Text);
    return out;
}

// The curves drawn: polylines of two points or more.
std::vector<TCanvasCall> Curves(const TRecordingCanvas &c)
{
    std::vector<TCanvasCall> out;
    for (const TCanvasCall &call : c.Of(TCanvasCall::Polyline))
        if (call.Points.size() >= 2)
            out.push_back(call);
    return out;
}

// A line of a clock grid, found with QDateTime rather than with the chart's arithmetic.
struct ClockLine
{
    int X;
    bool Major; // on a whole MajorMinutes of the clock: drawn solid, with a label
    QDateTime Time;
};

// The lines of a window of Seconds from From on the default plot (x 50 .. 589) at
// SecondsPerPixel: every whole StepMinutes of the clock strictly inside the window, at x = 50 +
// the whole pixels from the start.
std::vector<ClockLine> ClockLines(const QDateTime &From, int Seconds, int SecondsPerPixel,
                                  int StepMinutes, int MajorMinutes)
{
    std::vector<ClockLine> out;
    // Starting at 1 and stopping before Seconds leaves out lines on either end of the window. The
    // whole division drops the part of a pixel: in a window from 10:32:35 at 10 s a pixel, 10:45
    // is second 745 and falls on x = 50 + 74 = 124. As minute 645 of the day it is a multiple of
    // 15 and so a major line.
    for (int s = 1; s < Seconds; ++s) {
        const QDateTime t = From.addSecs(s);
        const int minute = t.time().hour() * 60 + t.time().minute();
        if (t.time().second() == 0 && minute % StepMinutes == 0)
            out.push_back({50 + s / SecondsPerPixel, minute % MajorMinutes == 0, t});
    }
    return out;
}

// The window five seconds after WindowEnd's, 10:32:35 .. 12:02:35 on 540 px: 10 s a pixel, so
// that every grid line falls in the middle of a pixel, whatever the last bits of its time.
constexpr Extended GridWindowEnd = WindowEnd + 5.0L / 86400;

// The lines of GridWindowEnd's window: every 5 minutes, majors and labels on the quarter hours.
std::vector<ClockLine> NinetyMinuteLines()
{
    // UTC has no clock changes, so adding seconds moves the clock evenly.
    const QDateTime start(QDate(2023, 3, 15), QTime(10, 32, 35), QTimeZone::utc());
    return ClockLines(start, 5400, 10, 5, 15);
}

TEST_F(Render, FrameComesFirst)
{
    k.SetColor(clYellow);
    k.SetBorderColor(clSilver);
    const TRecordingCanvas c = Draw();
    ASSERT_GE(c.Calls.size(), 2u);
    EXPECT_EQ(c.Calls[0].Kind, TCanvasCall::FillRect);
    EXPECT_EQ(c.Calls[0].Rect, (TRect {0, 0, 600, 500}));
    EXPECT_EQ(c.Calls[0].Brush.Color, clSilver);
    EXPECT_EQ(c.Calls[0].Brush.Style, bsSolid);
    EXPECT_EQ(c.Calls[1].Kind, TCanvasCall::Rectangle);
    // Right and bottom of a rectangle are exclusive: 590 and 460 for a plot whose last column is
    // 589 and last row 459.
    EXPECT_EQ(c.Calls[1].Rect, (TRect {50, 10, 590, 460}));
    EXPECT_EQ(c.Calls[1].Pen.Color, clBlack);
    EXPECT_EQ(c.Calls[1].Pen.Width, 1);
    EXPECT_EQ(c.Calls[1].Pen.Style, psSolid);
    EXPECT_EQ(c.Calls[1].Brush.Color, clYellow);
}

TEST_F(Render, GridLinesAndTicksFollowGridMode)
{
    k.SetEndTime(GridWindowEnd); // 10:32:35 .. 12:02:35, a 5-minute grid
    const std::vector<ClockLine> timeLines = NinetyMinuteLines();
    ASSERT_EQ(timeLines.size(), 18u);
    ASSERT_EQ(timeLines.front().X, 64); // 10:35, 145 s after the start
    for (TGridMode mode : {gmNone, gmVer, gmHor, gmBoth}) {
        k.SetGridMode(mode);
        // Whether lines cross the plot is split by direction, because gmBoth turns on both and
        // each axis is checked separately below.
        const bool crossesTime = mode == gmVer || mode == gmBoth;
        const bool crossesValue = mode == gmHor || mode == gmBoth;
        const TRecordingCanvas c = Draw();

        std::vector<TCanvasCall> vertical = VerticalGridLines(c);
        std::size_t v = 0;
        for (const ClockLine &line : timeLines) {
            if (!crossesTime && !line.Major)
                continue; // between labels nothing shows without crossing lines
            ASSERT_LT(v, vertical.size()) << mode;
            const TCanvasCall &drawn = vertical[v++];
            // A crossing line starts on row 11, just inside the frame; without crossing lines only
            // the part from row 460 down is left. Majors reach 5 rows further, to 465. So 10:45
            // runs from 11 to 465 with gmVer and from 460 to 465 with gmNone, while 10:35 runs
            // from 11 to 460 or is missing.
            EXPECT_EQ(drawn.Points[0], (TPoint {line.X, crossesTime ? 11 : 460})) << mode;
            EXPECT_EQ(drawn.Points[1], (TPoint {line.X, line.Major ? 465 : 460})) << mode;
            EXPECT_EQ(drawn.Pen.Style, line.Major ? psSolid : psDot) << mode;
        }
        EXPECT_EQ(v, vertical.size()) << mode;

        // Scale -10..110 on 450 px: lines every 10 from -10, labels every 20 from 0.
        const std::vector<TCanvasCall> horizontal = HorizontalGridLines(c);
        ASSERT_EQ(horizontal.size(), 12u) << mode;
        for (std::size_t n = 0; n < horizontal.size(); ++n) {
            const bool label = n % 2 == 1;
            const int y = 460 - static_cast<int>(std::nearbyint(37.5 * static_cast<double>(n)));
            EXPECT_EQ(horizontal[n].Points[0], (TPoint {label ? 45 : 48, y}))
                << mode << " line " << n;
            EXPECT_EQ(horizontal[n].Points[1], (TPoint {crossesValue ? 590 : 50, y})) << mode;
            EXPECT_EQ(horizontal[n].Pen.Style, psSolid);
        }
    }
}

TEST_F(Render, LinesBetweenLabelsCanBeLeftOut)
{
    k.SetEndTime(GridWindowEnd);
    k.SetX_LinesBetweenLabels(false);
    k.SetY_LinesBetweenLabels(false);
    const TRecordingCanvas c = Draw();
    std::vector<int> labelX;
    for (const ClockLine &line : NinetyMinuteLines())
        if (line.Major)
            labelX.push_back(line.X);
    ASSERT_EQ(labelX.size(), 6u); // 10:45 .. 12:00
    const std::vector<TCanvasCall> vertical = VerticalGridLines(c);
    ASSERT_EQ(vertical.size(), labelX.size());
    for (std::size_t n = 0; n < vertical.size(); ++n)
        EXPECT_EQ(vertical[n].Points[0].X, labelX[n]);
    // With nothing drawn between the labels, the label lines themselves become dotted, unlike the
    // solid majors of the full grid.
    for (const TCanvasCall &line : vertical)
        EXPECT_EQ(line.Pen.Style, psDot);
    EXPECT_EQ(HorizontalGridLines(c).size(), 6u);
}

TEST_F(Render, TimeLabelsWithTheDateCentredWithinOneDay)
{
    k.SetEndTime(GridWindowEnd); // 10:32:35 .. 12:02:35: labels at the quarter hours
    const TRecordingCanvas c = Draw();
    std::vector<TCanvasCall> labels, dates;
    for (const TCanvasCall &call : c.Of(TCanvasCall::TextOut)) {
        // Time labels start 7 rows under the frame, at 467, and the date one text height lower, at
        // 480. The row alone tells the two kinds apart.
        if (call.Rect.Top == 460 + 7)
            labels.push_back(call);
        else if (call.Rect.Top == 460 + 7 + CharH)
            dates.push_back(call);
    }
    std::vector<ClockLine> lines;
    for (const ClockLine &line : NinetyMinuteLines())
        if (line.Major)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), labels.size());
    for (std::size_t n = 0; n < labels.size(); ++n) {
        EXPECT_EQ(labels[n].Text, lines[n].Time.toString(QStringLiteral("hh:mm")));
        // Half of the 30-pixel label lies left of its line: the one for 10:45 at x 124 starts at
        // 109.
        EXPECT_EQ(labels[n].Rect.Left, lines[n].X - 5 * CharW / 2);
        EXPECT_EQ(labels[n].Brush.Color, k.BorderColor());
    }
    // One date, centred under the plot (plot width 540 from x 50), right after the first label.
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0].Text, QStringLiteral("15.03.2023"));
    EXPECT_EQ(dates[0].Rect.Left, 540 / 2 + 50 - 10 * CharW / 2);
    // The drawing order is checked too: the date is the second text, between the first time label
    // and the next.
    EXPECT_EQ(c.Of(TCanvasCall::TextOut)[1].Text, dates[0].Text);
}

TEST_F(Render, DateUnderTheFirstLabelOfEachDay)
{
    // Six hours that cross midnight, so two calendar days need a date each instead of one centred
    // date.
    k.SetDuration(0.25L);
    k.SetEndTime(Day0 + 1 + 0.0625L); // 19:30 .. 01:30 the next day, hourly labels
    const TRecordingCanvas c = Draw();
    // 40 s a pixel; lines every 15 minutes, labels on the hours.
    std::vector<ClockLine> labels;
    for (const ClockLine &line : ClockLines(
             QDateTime(QDate(2023, 3, 15), QTime(19, 30), QTimeZone::utc()), 21600, 40, 15, 60))
        if (line.Major)
            labels.push_back(line);
    ASSERT_EQ(labels.size(), 6u); // 20:00 .. 01:00
    std::vector<TCanvasCall> dates;
    // Dates have ten characters and the hour labels five, so the length is enough to pick out the
    // dates.
    for (const TCanvasCall &call : c.Of(TCanvasCall::TextOut))
        if (call.Text.size() == 10)
            dates.push_back(call);
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(dates[0].Text, QStringLiteral("15.03.2023"));
    EXPECT_EQ(dates[0].Rect.Left, labels.front().X - 30);
    EXPECT_EQ(dates[1].Text, QStringLiteral("16.03.2023"));
    const auto midnight = std::find_if(labels.begin(), labels.end(), [](const ClockLine &l) {
        return l.Time == QDateTime(QDate(2023, 3, 16), QTime(0, 0), QTimeZone::utc());
    });
    ASSERT_NE(midnight, labels.end());
    // The second date belongs under midnight, the first label of the new day. Midnight is 16200 s
    // after the start, so its line is at 50 + 405 = 455 and the date starts at 425.
    EXPECT_EQ(dates[1].Rect.Left, midnight->X - 30);
    EXPECT_EQ(Texts(c)[0], QStringLiteral("20:00"));
}

TEST_F(Render, DayGridShowsNoDateLine)
{
    k.SetDuration(20);
    k.SetEndTime(Day0 + 0.5L);
    const std::vector<QString> texts = Texts(Draw());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].size(), 10);
    // The labels of a day grid are dates already, in year-month-day order whatever ShortDateFormat
    // says. A separate date line would be written with points, so the absence of points in the
    // texts shows there is none.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("2023-0"))) << texts[0].toStdString();
    for (const QString &text : texts)
        EXPECT_FALSE(text.contains(u'.')) << text.toStdString();
}

// ---- calendar grid of long windows ----

Extended DayOf(int y, int m, int d)
{
    // Day 0 of the chart's time is 30.12.1899; by this count 15.03.2023 is day 45000.
    return static_cast<Extended>(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

// Whether the midnight of day t starts a month (or year, or fortnight from 1900-01-01) of a
// grid with lines every Count units.
bool OnCalendarLine(Extended t, TCalendarUnit unit, int count)
{
    const QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(t));
    // Fortnights are counted from 01.01.1900, a Monday, so the lines fall on Mondays such as
    // 02.08.2021 whatever the window's start.
    if (unit == cuDays)
        return QDate(1900, 1, 1).daysTo(d) % count == 0;
    // Months are numbered through from year 0, so that steps line up with the year: April 2020 is
    // 2020 * 12 + 3 = 24243, a multiple of 3 and so on a quarterly line.
    if (unit == cuMonths)
        return d.day() == 1 && (d.year() * 12 + d.month() - 1) % count == 0;
    return d.day() == 1 && d.month() == 1 && d.year() % count == 0;
}

TRegionalSettings InLanguage(QLocale::Language language)
{
    // Month names come from the language, while the date format is set to the same one as in
    // OddRegional, so the rows differ only in the names and their widths.
    TRegionalSettings r = TRegionalSettings::FromLocale(QLocale(language));
    r.DateSeparator = u'.';
    r.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    return r;
}

struct CalendarRenderCase
{
    const char *Name;
    TRegionalSettings Regional;
    Extended Start;
    Extended Days;
    TCalendarUnit Unit;
    int Count;
    QStringList Labels;
};

TEST_F(Render, LongWindowsShowCalendarLinesAndLabels)
{
    const CalendarRenderCase cases[] = {
        {"5 years: quarters, labelled each January",
         OddRegional(),
         DayOf(2019, 11, 15) + 0.5L,
         1824,
         cuMonths,
         3,
         {"Jan 2020", "Jan 2021", "Jan 2022", "Jan 2023", "Jan 2024"}},
        {"2 years in German: months, labelled each quarter",
         InLanguage(QLocale::German),
         DayOf(2019, 12, 10),
         731,
         cuMonths,
         1,
         {"Jan 2020", "Apr 2020", "Jul 2020", "Okt 2020", "Jan 2021", "Apr 2021", "Jul 2021",
          "Okt 2021"}},
        {"2 years in Finnish: longer names, labelled each half year",
         InLanguage(QLocale::Finnish),
         DayOf(2019, 12, 10),
         731,
         cuMonths,
         1,
         {"tammi 2020", "heinä 2020", "tammi 2021", "heinä 2021"}},
        {"1 year: fortnights, labelled every 8 weeks",
         OddRegional(),
         DayOf(2021, 6, 9) + 0.25L,
         365,
         cuDays,
         14,
         {"02.08.2021", "27.09.2021", "22.11.2021", "17.01.2022", "14.03.2022", "09.05.2022"}},
        {"20 years",
         OddRegional(),
         DayOf(2003, 7, 4),
         7305,
         cuYears,
         1,
         {"2005", "2010", "2015", "2020"}},
        {"50 years of quarterly data",
         OddRegional(),
         DayOf(1975, 2, 28),
         18262,
         cuYears,
         2,
         {"1980", "1990", "2000", "2010", "2020"}},
        {"near the calendar's end", OddRegional(), DayOf(9990, 3, 5), 7305, cuYears, 1, {"9995"}},
    };
    for (const CalendarRenderCase &c : cases) {
        // Replaces the fixture's settings for this row only; leaving the round puts them back.
        const ScopedRegional language(c.Regional);
        k.SetDuration(c.Days);
        k.SetEndTime(c.Start + c.Days);
        // The start is what the chart derives from end and duration. The rows use whole, half and
        // quarter days so that it comes back exactly; the expected columns below are computed from
        // c.Start and would otherwise belong to another window.
        ASSERT_EQ(k.StartTime(), c.Start) << c.Name;
        const TRecordingCanvas canvas = Draw();
        // Every calendar line of the window, found day by day.
        const Extended tpp = c.Days / 540;
        // The columns come from the chart's own axis mapping, with 50 as the plot's left column.
        // What is checked separately is which days get a line, not the rounding to pixels.
        const TTimeAxis axis(c.Start, tpp, 50);
        std::vector<int> expectedX;
        // Begins at the first midnight after the start, so a window that starts on a midnight does
        // not count that one, and stops at the calendar's last day for the row that runs past it.
        for (Extended t = std::floor(c.Start) + 1; t < c.Start + c.Days && t <= CalendarLastDay;
             t += 1)
            if (OnCalendarLine(t, c.Unit, c.Count))
                expectedX.push_back(axis.TimeToX(t));
        const std::vector<TCanvasCall> vertical = VerticalGridLines(canvas);
        ASSERT_EQ(vertical.size(), expectedX.size()) << c.Name;
        std::vector<int> labelX;
        for (std::size_t n = 0; n < vertical.size(); ++n) {
            EXPECT_EQ(vertical[n].Points[0], (TPoint {expectedX[n], 11})) << c.Name;
            // Neighbouring lines keep at least 20 pixels apart. In the five-year row a pixel is
            // about 3.4 days, so a quarter takes some 27 pixels while a month would take only 9.
            EXPECT_GE(expectedX[n] - (n ? expectedX[n - 1] : 0), 20) << c.Name;
            // Only lines with a label reach down to row 465, so the lower end sorts label lines
            // from the rest.
            if (vertical[n].Points[1].Y == 465) {
                EXPECT_EQ(vertical[n].Pen.Style, psSolid) << c.Name;
                labelX.push_back(expectedX[n]);
            }
        }
        // Labels centred under their lines, inside the image, none over its neighbour.
        const std::vector<TCanvasCall> texts = canvas.Of(TCanvasCall::TextOut);
        std::vector<TCanvasCall> labels;
        for (const TCanvasCall &t : texts)
            if (t.Rect.Top == 467)
                labels.push_back(t);
        QStringList shown;
        for (std::size_t n = 0; n < labels.size(); ++n) {
            shown << labels[n].Text;
            const TRect &box = labels[n].Rect;
            EXPECT_GE(box.Left, 0) << c.Name;
            EXPECT_LE(box.Right, 600) << c.Name;
            if (n > 0) {
                EXPECT_GE(box.Left, labels[n - 1].Rect.Right) << c.Name;
            }
            // The middle of each label has to be the column of a label line. The reverse is not
            // asked, because a label that would not fit inside the image may be left out while its
            // line stays.
            EXPECT_TRUE(
                std::find(labelX.begin(), labelX.end(), box.Left + (box.Right - box.Left) / 2)
                != labelX.end())
                << c.Name << " " << labels[n].Text.toStdString();
        }
        EXPECT_EQ(shown, c.Labels) << c.Name;
    }
}

// Without vertical grid lines only the label lines show, as ticks below the plot; without lines
// between labels the label lines are dotted.
TEST_F(Render, CalendarLinesFollowGridModeAndLinesBetweenLabels)
{
    k.SetDuration(1824);
    k.SetEndTime(DayOf(2024, 11, 13) + 0.5L); // quarters, labelled each January 2020 .. 2024
    // The window holds 20 quarters, January 2020 to October 2024, five of them Januaries. Top is
    // where a label line starts: 11 if it crosses the plot, 460 if only the tick is left.
    const struct
    {
        const char *Name;
        TGridMode Mode;
        bool LinesBetween;
        std::size_t Lines;
        int Top;
        TPenStyle LabelStyle;
    } cases[] = {
        {"gmBoth", gmBoth, true, 20, 11, psSolid},
        {"gmVer without lines between labels", gmVer, false, 5, 11, psDot},
        {"gmNone", gmNone, true, 5, 460, psSolid},
        {"gmHor", gmHor, true, 5, 460, psSolid},
    };
    for (const auto &c : cases) {
        k.SetGridMode(c.Mode);
        k.SetX_LinesBetweenLabels(c.LinesBetween);
        const TRecordingCanvas canvas = Draw();
        std::size_t labelLines = 0;
        const std::vector<TCanvasCall> vertical = VerticalGridLines(canvas);
        for (const TCanvasCall &line : vertical) {
            const bool label = line.Points[1].Y == 465;
            labelLines += label;
            if (label) {
                EXPECT_EQ(line.Points[0].Y, c.Top) << c.Name;
                EXPECT_EQ(line.Pen.Style, c.LabelStyle) << c.Name;
            }
        }
        EXPECT_EQ(vertical.size(), c.Lines) << c.Name;
        EXPECT_EQ(labelLines, 5u) << c.Name;
        // Five years and six values make eleven texts, so a date line added under a calendar grid
        // would be noticed here.
        EXPECT_EQ(Texts(canvas).size(), 5u + 6u) << c.Name; // and six value labels
    }
}

// With narrow margins the first January lies 3 px into the plot: its label would start left of
// the image and is left out; its line stays.
TEST_F(Render, CalendarLabelCutAtTheImageEdgeIsLeftOut)
{
    // Margins of 5 leave 590 columns for 1824 days, about 3.09 days each. 1 January is 12 days
    // after the start and so 3 whole pixels in, at x 8. "Jan 2020" is 48 wide and would start at 8
    // - 24 = -16.
    k.SetMarginLeft(5);
    k.SetMarginRight(5);
    k.SetDuration(1824);
    k.SetEndTime(DayOf(2019, 12, 20) + 1824);
    const TRecordingCanvas canvas = Draw();
    EXPECT_EQ(VerticalGridLines(canvas).front().Points[0].X, 5 + 3);
    std::vector<QString> labels;
    for (const TCanvasCall &t : canvas.Of(TCanvasCall::TextOut))
        if (t.Rect.Top == 467)
            labels.push_back(t.Text);
    EXPECT_EQ(labels, (std::vector<QString> {"Jan 2021", "Jan 2022", "Jan 2023", "Jan 2024"}));
}

// The arithmetic is per line shown: a window of 7000 years costs no more than one of 7 years.
TEST_F(Render, CalendarGridOfTheWholeCalendarIsBounded)
{
    const struct
    {
        const char *Name;
        Extended Start, Days;
        std::size_t Lines;
    } cases[] = {
        {"7000 years", DayOf(1000, 6, 1), 7000 * 365.25L, 14},   // every 500 years
        {"past the calendar's end", DayOf(9000, 1, 1), 1e6L, 4}, // 9200 .. 9800
        {"a million years", DayOf(2000, 1, 1), 365.25e6L, 0},
    };
    for (const auto &c : cases) {
        k.SetDuration(c.Days);
        k.SetEndTime(c.Start + c.Days);
        EXPECT_EQ(VerticalGridLines(Draw()).size(), c.Lines) << c.Name;
    }
}

TEST_F(Render, SubSecondLabelsShowMilliseconds)
{
    // Two seconds on 540 columns. The window ends 50 ms after noon, so no label falls on its start
    // or end, and the first half second inside it is 11:59:58,500.
    k.SetDuration(2.0L / 86400);
    k.SetEndTime(Day0 + 0.5L + 0.05L / 86400); // 11:59:58.05 .. 12:00:00.05
    const std::vector<QString> texts = Texts(Draw());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], QStringLiteral("11:59:58,500"));
}

// The labels on the time axis (the row right under the frame), left to right.
std::vector<QString> TimeLabels(const TRecordingCanvas &c)
{
    std::vector<QString> out;
    for (const TCanvasCall &call : c.Of(TCanvasCall::TextOut))
        if (call.Rect.Top == 460 + 7)
            out.push_back(call.Text);
    return out;
}

// Milliseconds once printed without leading zeros, so that 21.025 s read "21,25".
TEST_F(Render, SubSecondLabelsShowThreeDigitsAndTheRegionalSeparator)
{
    const struct
    {
        const char *Name;
        QLocale Locale;
        QStringList Labels;     // 12:00:20.980 .. 12:00:21.115 on a 5 ms grid: labels every 25 ms
        QString OneSecondLabel; // 12:00:00 .. 12:00:25 on a 1 s grid: the label at 12:00:05
    } cases[] = {
        {"en_US",
         QLocale(QLocale::English, QLocale::UnitedStates),
         {"12:00:21.000", "12:00:21.025", "12:00:21.050", "12:00:21.075", "12:00:21.100"},
         "12:00:05.000"},
        {"de_DE",
         QLocale(QLocale::German, QLocale::Germany),
         {"12:00:21,000", "12:00:21,025", "12:00:21,050", "12:00:21,075", "12:00:21,100"},
         "12:00:05,000"},
        {"fi_FI",
         QLocale(QLocale::Finnish, QLocale::Finland),
         {"12.00.21,000", "12.00.21,025", "12.00.21,050", "12.00.21,075", "12.00.21,100"},
         "12.00.05,000"},
    };
    for (const auto &c : cases) {
        const ScopedRegional locale(TRegionalSettings::FromLocale(c.Locale));
        // 135 ms on 540 columns is a quarter of a millisecond a pixel, so the labels every 25 ms
        // stand 100 pixels apart. Times such as .025 and .075 are in the range because their
        // leading zero has to be kept.
        k.SetDuration(0.135L / 86400);
        k.SetEndTime(Day0 + 0.5L + 21.115L / 86400);
        const std::vector<QString> labels = TimeLabels(Draw());
        EXPECT_EQ(QStringList(labels.begin(), labels.end()), c.Labels) << c.Name;
        // A much longer window whose labels fall on whole seconds but whose lines are one second
        // apart: the three zeros have to be shown all the same. The window starts on 12:00:00
        // exactly, so the first label is the next one, at 12:00:05.
        k.SetDuration(25.0L / 86400);
        k.SetEndTime(Day0 + 0.5L + 25.0L / 86400);
        const std::vector<QString> whole = TimeLabels(Draw());
        ASSERT_FALSE(whole.empty()) << c.Name;
        EXPECT_EQ(whole[0], c.OneSecondLabel) << c.Name;
    }
}

std::vector<QString> ValueLabels(const TRecordingCanvas &c)
{
    std::vector<QString> out;
    // Value labels are right-aligned 7 pixels left of the plot, so their right edge is 43 however
    // long the text. This holds only with the default left margin of 50.
    for (const TCanvasCall &call : c.Of(TCanvasCall::TextOut))
        if (call.Rect.Right == 50 - 7)
            out.push_back(call.Text);
    return out;
}

TEST_F(Render, ValueLabels)
{
    // Labels on the very ends of a scale are left out: 0..100 shows 20 to 80, while -10..110 shows
    // 0 and 100 because both lie inside. A unit without a number pattern is printed in place of
    // the number. In the last row steps of 0.2 are added up from -0.4, and the middle label has to
    // read 0 rather than a tiny remainder.
    const struct
    {
        const char *Name;
        Single Min, Max;
        QString Unit;
        std::vector<QString> Labels;
    } cases[] = {
        {"no unit", -10, 110, "", {"0", "20", "40", "60", "80", "100"}},
        {"a unit pattern",
         -10,
         110,
         "%.1f V",
         {"0,0 V", "20,0 V", "40,0 V", "60,0 V", "80,0 V", "100,0 V"}},
        {"a unit word", -10, 110, "bar", {"bar", "bar", "bar", "bar", "bar", "bar"}},
        {"percent sign", 0, 100, "%g %%", {"20 %", "40 %", "60 %", "80 %"}},
        {"added steps shown without noise", -0.5f, 0.5f, "", {"-0,4", "-0,2", "0", "0,2", "0,4"}},
    };
    for (const auto &c : cases) {
        k.SetChanScaleMin(1, c.Min);
        k.SetChanScaleMax(1, c.Max);
        k.SetChanUnit(1, c.Unit);
        EXPECT_EQ(ValueLabels(Draw()), c.Labels) << c.Name;
    }
    // Each label sits left of its tick, centred on its line.
    k.SetChanUnit(1, QString());
    k.SetChanScaleMin(1, -10);
    k.SetChanScaleMax(1, 110);
    const std::vector<TCanvasCall> texts = Draw().Of(TCanvasCall::TextOut);
    const auto zero = std::find_if(texts.begin(), texts.end(), [](const TCanvasCall &t) {
        return t.Text == QStringLiteral("0");
    });
    ASSERT_NE(zero, texts.end());
    // Value 0 lies on row 422. One character is 6 wide, so the box runs from 37 to 43, and from
    // 416 to 429 in height, since half of 13 is cut to 6.
    EXPECT_EQ(zero->Rect, (TRect {50 - CharW - 7, 422 - CharH / 2, 43, 422 - CharH / 2 + CharH}));
}

TEST_F(Render, ValueAxisFollowsTheSelectedChannel)
{
    k.SetChanScaleMin(2, 0);
    k.SetChanScaleMax(2, 1000);
    k.SetChanUnit(2, QStringLiteral("%.0f m"));
    k.SetSelectedChan(2);
    const std::vector<QString> labels = ValueLabels(Draw());
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), QStringLiteral("200 m"));
}

// A unit that is no pattern for a number is reported once per SetChanUnit, after the whole
// picture is drawn with plain number labels; later renders draw the same without raising.
TEST_F(Render, BadUnitPatternIsReportedOncePerSetting)
{
    EXPECT_THROW(k.SetChanUnit(1, QStringLiteral("%d")), EConvertError);
    // The exception leaves from within a render, so the flag that marks a render in progress has
    // to be down again by the time the caller sees the error.
    EXPECT_FALSE(k.FRendering);
    EXPECT_NO_THROW(k.Redraw());
    EXPECT_NO_THROW(k.Paint());
    const std::vector<QString> numbers {"0", "20", "40", "60", "80", "100"};
    EXPECT_EQ(ValueLabels(Draw()), numbers);
    // Setting a new pattern makes the report due again, even though the one before was bad as
    // well.
    EXPECT_THROW(k.SetChanUnit(1, QStringLiteral("%s V")), EConvertError);
    EXPECT_NO_THROW(k.Redraw());
    // Another channel's bad unit is reported when its labels are first drawn.
    k.SetChanUnit(2, QStringLiteral("%x"));
    EXPECT_THROW(k.SetSelectedChan(2), EConvertError);
    // Channel 2 is already selected and its bad unit already reported, so selecting it again draws
    // without raising.
    EXPECT_NO_THROW(k.SetSelectedChan(2));
    EXPECT_FALSE(k.FRendering);
}

TEST_F(Render, EveryLabelInTheFontColor)
{
    k.SetEndTime(WindowEnd);
    k.SetFontColor(clYellow);
    const std::vector<TCanvasCall> texts = Draw().Of(TCanvasCall::TextOut);
    // Six time labels, one date and six value labels are expected. The lower bound makes sure that
    // more than one kind of label went through the loop below.
    ASSERT_GT(texts.size(), 8u); // time labels, the date, value labels
    for (const TCanvasCall &t : texts)
        EXPECT_EQ(t.FontColor, clYellow) << t.Text.toStdString();
}

// Margins and windows are stored unchecked; a grid pass costs what the image can show, and the
// lines it draws are the ones that reach the image.
TEST_F(Render, GridPassesAreBoundedByTheImage)
{
    k.SetEndTime(WindowEnd);
    // Each row sets all four margins, since the chart keeps those of the row before.
    const struct
    {
        const char *name;
        int left, right, top, bottom;
        bool linesShown; // beyond the int range of pixels no line position is exact
    } rows[] = {
        {"plot far left of the image", -2000000000, 10, 10, 40, true},
        {"plot far right of the image", 50, -2000000000, 10, 40, true},
        {"plot far above and below", 50, 10, -2000000000, -2000000000, true},
        {"all margins at the extremes", INT_MIN, INT_MIN, INT_MIN, INT_MIN, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        k.SetMarginLeft(r.left);
        k.SetMarginRight(r.right);
        k.SetMarginTop(r.top);
        k.SetMarginBottom(r.bottom);
        const TRecordingCanvas c = Draw();
        // A plot two billion pixels wide with a line every 20 pixels would need a hundred million
        // lines, so the bound only holds if the pass is limited to the image's own columns and
        // rows.
        EXPECT_LT(c.Calls.size(), 2000u);
        std::size_t shown = 0;
        for (const TCanvasCall &call : c.Of(TCanvasCall::Line))
            shown += call.Points[0].X >= 0 && call.Points[0].X < 600;
        EXPECT_EQ(shown > 0, r.linesShown);
    }
}

// A clock set back an hour (the end of daylight saving time): the samples of the repeated hour
// are drawn after the ones they overlap, none is left out.
TEST_F(Render, TimesThatStepBackAreAllDrawn)
{
    UseExactPlot();
    k.SetChanEnabled(2, true);
    // Pixels 0..299, then back to pixel 100 and on to 200: 500 samples, one per pixel of time.
    for (int p = 0; p < 300; ++p)
        k.AddValue(2, Px(p), 100);
    // The second run covers pixels 100 to 300 again at value 300, row 160, while the first lies at
    // value 100, row 360. The row of a point therefore tells which run it came from.
    for (int p = 100; p <= 300; ++p)
        k.AddValue(2, Px(p), 300);
    for (bool adaptive : {false, true}) {
        SCOPED_TRACE(adaptive ? "adaptive" : "one point per pixel");
        k.SetChanAdaptive(2, adaptive);
        const std::vector<TCanvasCall> curves = Draw().Of(TCanvasCall::Polyline);
        // One polyline: the step back in time does not break the curve in two.
        ASSERT_EQ(curves.size(), 1u);
        const std::vector<TPoint> &pts = curves[0].Points;
        const auto at = [&](Single v) {
            return std::count_if(pts.begin(), pts.end(),
                                 [&](TPoint p) { return p.Y == 460 - static_cast<int>(v); });
        };
        // Slightly below the 300 and 201 samples of the two runs, which leaves room for points
        // lost where the runs meet, but not for the loss of the repeated hour.
        EXPECT_GE(at(100), 290);
        EXPECT_GE(at(300), 190);
        EXPECT_EQ(pts.back(), (TPoint {50 + 300, 160}));
    }
}

TEST_F(Render, CurveEntersAndLeavesOnTheWindowEdges)
{
    UseExactPlot();
    k.SetChanEnabled(2, true);
    const struct
    {
        const char *Name;
        // In the first case the curve rises from 100 to 200 over 20 pixels and crosses the
        // window's start halfway, at 150, which is row 310. It leaves at pixel 512 with 300 * 10 /
        // 502, about 6, on row 454. A window between two samples is drawn only if a third sample
        // follows. A lone sample after NaN gets two points, columns 54 and 55, so that it is
        // visible as a dot.
        std::vector<std::pair<Extended, Single>> Samples; // (pixels from the start, value)
        std::vector<TPoint> Curve;
    } cases[] = {
        {"entry and exit interpolated",
         {{-10, 100}, {10, 200}, {20, 300}, {522, 0}},
         {{50, 310}, {60, 260}, {70, 160}, {562, 454}}},
        {"window between two samples and one more after",
         {{-5, 100}, {517, 200}, {532, 0}},
         {{50, 359}, {562, 261}}},
        {"window between two samples only", {{-5, 100}, {517, 200}}, {}},
        {"only one sample in the window", {{-20, 0}, {-10, 0}, {5, 100}}, {}},
        {"two samples in all", {{5, 100}, {15, 100}}, {}},
        {"window starting before the data: its first sample is the curve's first point",
         {{0.5, 10}, {2, 20}, {2.5, 30}, {3, 40}},
         {{50, 450}, {52, 440}, {53, 420}}},
        {"data starting on the window's start",
         {{0, 10}, {5, 20}, {10, 30}},
         {{50, 450}, {55, 440}, {60, 430}}},
        {"samples within a pixel are skipped",
         {{-1, 0}, {0.5, 10}, {2, 20}, {2.9, 30}, {3, 40}},
         {{50, 450}, {52, 440}, {53, 420}}},
        {"NaN breaks the curve: no entry toward it, the lone sample after it a dot",
         {{-1, 0}, {2, NaNf}, {4, 100}},
         {{54, 360}, {55, 360}}},
    };
    for (const auto &c : cases) {
        // Clears the samples of the row before; they would otherwise come first and change how the
        // curve enters the window.
        k.ClearChanData(2);
        for (const auto &[px, v] : c.Samples)
            k.AddValue(2, Px(px), v);
        const std::vector<TCanvasCall> curves = Curves(Draw());
        if (c.Curve.empty()) {
            EXPECT_TRUE(curves.empty()) << c.Name;
            continue;
        }
        ASSERT_EQ(curves.size(), 1u) << c.Name;
        EXPECT_EQ(curves[0].Points, c.Curve) << c.Name;
        EXPECT_EQ(curves[0].Pen.Width, 1) << c.Name;
        EXPECT_EQ(curves[0].Pen.Style, psSolid) << c.Name;
        EXPECT_EQ(curves[0].Pen.Color, clRed) << c.Name;
    }
}

TEST_F(Render, SelectedCurveIsThickExceptWhileScaleOrPanDrags)
{
    UseExactPlot();
    for (int ch : {0, 1, 2}) {
        k.SetChanEnabled(ch, true);
        // Three different colours that carry the channel number, so each curve can be traced to
        // its channel.
        k.SetChanColor(ch, RGBColor(ch, 0, 0));
        for (int px = 0; px < 5; ++px)
            k.AddValue(ch, Px(px * 2), 100);
    }
    // Draws afresh on every call, so the same lambda shows the widths before, during and after a
    // drag.
    const auto widths = [&] {
        std::vector<int> out;
        for (const TCanvasCall &curve : Curves(Draw()))
            out.push_back(curve.Pen.Width);
        return out;
    };
    // Channels in index order, each over the ones before; only the selected one is thick.
    const std::vector<TCanvasCall> curves = Curves(Draw());
    ASSERT_EQ(curves.size(), 3u);
    for (int ch : {0, 1, 2})
        EXPECT_EQ(curves[static_cast<std::size_t>(ch)].Pen.Color, RGBColor(ch, 0, 0));
    EXPECT_EQ(widths(), (std::vector<int> {1, 3, 1}));
    const struct
    {
        const char *Name;
        TMouseButton Button;
        TShiftState Shift;
        std::vector<int> Widths;
    } drags[] = {
        {"scale drag", mbRight, {}, {1, 1, 1}},
        {"pan drag", mbRight, {ssShift}, {1, 1, 1}},
        {"marker drag", mbLeft, {}, {1, 3, 1}},
    };
    for (const auto &d : drags) {
        k.ChartMouseDown(d.Button, d.Shift, 300, 200);
        // Drawn between press and release, while the drag is on. The release has to bring the
        // thick pen back, which the next check asks for.
        EXPECT_EQ(widths(), d.Widths) << d.Name;
        k.ChartMouseUp(d.Button, d.Shift, 300, 200);
        EXPECT_EQ(widths(), (std::vector<int> {1, 3, 1})) << d.Name;
    }
}

struct LimitLine
{
    int Y;
    int Width;
    TPenStyle Style;
    bool operator==(const LimitLine &) const = default;
};

std::vector<LimitLine> LimitLines(const TRecordingCanvas &c, TColor color)
{
    std::vector<LimitLine> out;
    // Limit lines span the plot from 50 to 562, so this finds them only after UseExactPlot. The
    // end points keep other lines of the channel's colour out.
    for (const TCanvasCall &call : c.Of(TCanvasCall::Line))
        if (call.Pen.Color == color && call.Points[0].X == 50 && call.Points[1].X == 562)
            out.push_back({call.Points[0].Y, call.Pen.Width, call.Pen.Style});
    return out;
}

TEST_F(Render, LimitLinesOfTheSelectedChannel)
{
    UseExactPlot();
    k.SetChanColor(1, clBlue);
    k.SetChanEnabled(1, true);
    k.SetChanLimitEnabled(1, true);
    k.SetChanLineStyle(1, psDashDot);
    const struct
    {
        const char *Name;
        Single LimitMin, LimitMax;
        std::vector<Single> Values;
        std::vector<LimitLine> Lines;
    } cases[] = {
        {"kept", 50, 400, {100, 200, 300}, {{60, 1, psDashDot}, {410, 1, psDashDot}}},
        {"above LimitMax", 50, 400, {100, 401, 300}, {{60, 3, psDashDot}, {410, 1, psDashDot}}},
        {"below LimitMin", 50, 400, {100, 49, 300}, {{60, 1, psDashDot}, {410, 3, psDashDot}}},
        {"NaN is passed over",
         50,
         400,
         {100, NaNf, 300},
         {{60, 1, psDashDot}, {410, 1, psDashDot}}},
        {"LimitMax above the scale", 50, 451, {100}, {{410, 1, psDashDot}}},
        {"LimitMin below the scale", -1, 400, {100}, {{60, 1, psDashDot}}},
        {"LimitMin beyond the top", 500, 400, {100}, {{60, 1, psDashDot}, {10, 3, psDashDot}}},
    };
    for (const auto &c : cases) {
        k.ClearChanData(1);
        // Samples lie at pixels 10, 20 and 30, all inside the window. Rows with a single sample
        // still show their limits, so the lines do not depend on a curve.
        for (std::size_t n = 0; n < c.Values.size(); ++n)
            k.AddValue(1, Px(10.0L * static_cast<Extended>(n + 1)), c.Values[n]);
        k.SetChanLimitMin(1, c.LimitMin);
        k.SetChanLimitMax(1, c.LimitMax);
        EXPECT_EQ(LimitLines(Draw(), clBlue), c.Lines) << c.Name;
    }
    // Only the selected channel shows its limits.
    k.SetSelectedChan(2);
    EXPECT_TRUE(LimitLines(Draw(), clBlue).empty());
}

TEST_F(Render, AdaptivePlotSwitchesAllChannels)
{
    k.SetNoOfChan(3);
    k.SetAdaptivePlot(apSome);
    // apSome is no state of its own when set: it switches every channel on and reads back as
    // apAll. Channels run from 0 to the number set, here 0..3.
    EXPECT_EQ(k.AdaptivePlot(), apAll);
    for (int c = 0; c <= 3; ++c)
        EXPECT_TRUE(k.GetChanAdaptive(c));
    k.SetAdaptivePlot(apNone);
    k.SetChanAdaptive(2, true);
    // The property keeps the last setting for all channels and does not follow a change to a
    // single one.
    EXPECT_EQ(k.AdaptivePlot(), apNone);
    for (int c = 0; c <= 3; ++c)
        EXPECT_EQ(k.GetChanAdaptive(c), c == 2);
    // The property already is apNone, yet setting it again has to clear channel 2, so an unchanged
    // value must not be skipped.
    k.SetAdaptivePlot(apNone);
    EXPECT_FALSE(k.GetChanAdaptive(2));
    const int renders = k.RenderCount();
    k.SetChanAdaptive(7, true);
    // A channel that does not exist is ignored without an error, but the call still renders once.
    EXPECT_EQ(k.RenderCount(), renders + 1);
    EXPECT_FALSE(k.GetChanAdaptive(7));
    EXPECT_FALSE(k.GetChanAdaptive(-1));
}

TEST_F(Render, AdaptiveColumnsArePenWide)
{
    UseExactPlot();
    // Four samples a pixel, swinging between 100 and 300, over 12 pixels.
    for (int ch : {1, 2}) {
        k.SetChanEnabled(ch, true);
        k.SetChanAdaptive(ch, true);
        for (int n = 1; n <= 48; ++n)
            k.AddValue(ch, Px(n / 4.0L), n % 2 ? 100 : 300);
    }
    const std::vector<TCanvasCall> curves = Curves(Draw());
    ASSERT_EQ(curves.size(), 2u);
    // Expected points of an adaptive curve: one vertical stroke a column, from row 160 (value 300)
    // to row 360 (value 100). Twelve pixels make 4 columns for the selected curve, whose pen is 3
    // wide, and 12 for the other, whose pen is 1 wide.
    const auto strokes = [](int step, int count) {
        std::vector<TPoint> out;
        for (int x = 50; count-- > 0; x += step) {
            out.push_back({x, 160});
            out.push_back({x, 360});
        }
        return out;
    };
    EXPECT_EQ(curves[0].Points, strokes(3, 4)); // selected: 3-pixel columns
    EXPECT_EQ(curves[1].Points, strokes(1, 12));
}

// Dense random data read through the search-and-run path, and again once a late sample out of
// order forces the sample-by-sample path: the same curves.
TEST_F(Render, OrderedTimesAreSearchedWithTheSameResult)
{
    UseExactPlot();
    // A fixed seed gives the same samples on every run, so a difference between the two paths can
    // be reproduced.
    std::mt19937 rng(11);
    std::uniform_real_distribution<Single> value(-50, 500);
    k.SetDataDeep(30000);
    for (int ch : {1, 2}) {
        k.SetChanEnabled(ch, true);
        k.SetChanAdaptive(ch, ch == 2);
        double px = -40;
        for (int n = 0; n < 20000; ++n) {
            // Every fifth sample repeats the time before it, some of the others leave a gap of 7
            // pixels, and the rest follow closely, about 33 a pixel. That covers equal times,
            // empty columns and crowded ones. The times start 40 pixels before the window and end
            // near pixel 1590, well after it.
            px += n % 5 == 0 ? 0.0 : (n % 97 == 0 ? 7.0 : 0.03);
            k.AddValue(ch, Px(px), value(rng));
        }
        ASSERT_TRUE(k.ChanTimesNonDecreasing(ch));
    }
    const std::vector<TCanvasCall> searched = Curves(Draw());
    for (int ch : {1, 2}) {
        // Both late samples lie beyond the 512 pixels shown and so change nothing that is drawn.
        // The second is earlier than the first, which ends the channel's non-decreasing order and
        // with it the use of the search.
        k.AddValue(ch, Px(2000), 0);
        k.AddValue(ch, Px(1000), 0);
        ASSERT_FALSE(k.ChanTimesNonDecreasing(ch));
    }
    const std::vector<TCanvasCall> scanned = Curves(Draw());
    ASSERT_EQ(searched.size(), 2u);
    ASSERT_EQ(scanned.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(searched[n].Points, scanned[n].Points);
        // Two empty or very short curves would also be equal, so the test asks for a real amount
        // of points.
        EXPECT_GT(searched[n].Points.size(), 100u);
    }
}

TEST_F(Render, NoWindowOrScaleMakesTheGridHang)
{
    k.SetChanEnabled(1, true);
    // One sample every 4 days, from 200 days before Day0 to 196 after. Even the window of a
    // trillionth of a day lies between the samples at Day0 and Day0 + 4, so a curve crosses it.
    for (int n = 0; n < 100; ++n)
        k.AddValue(1, static_cast<TDateTime>(Day0 - 200 + 4 * n), 50);
    const struct
    {
        const char *Name;
        Extended Duration;
        Single ScaleMin, ScaleMax;
        int LabelDist, LineDist;
        bool TimeGrid, ValueGrid, Curve;
    } cases[] = {
        {"a trillionth of a day", 1e-12L, -10, 110, 50, 25, true, true, true},
        {"400 days: a calendar grid", 400, -10, 110, 50, 25, true, true, true},
        {"infinite scale", 400, -10, std::numeric_limits<Single>::infinity(), 50, 25, true, false,
         true},
        {"empty scale", 400, 5, 5, 50, 25, true, false, true},
        {"inverted scale", 400, 5, 4, 50, 25, true, false, true},
        {"label distance 0", 400, -10, 110, 0, 25, true, false, true},
        {"line distance 0", 400, -10, 110, 50, 0, true, false, true},
        {"empty window", 0, -10, 110, 50, 25, false, true, false},
        {"inverted window", -1, -10, 110, 50, 25, false, true, false},
    };
    for (const auto &c : cases) {
        // Each row sets every value it depends on, because the chart would keep the infinite scale
        // or zero distance of an earlier row.
        k.SetDuration(c.Duration);
        k.SetEndTime(Day0 + 0.5L);
        k.SetChanScaleMin(1, c.ScaleMin);
        k.SetChanScaleMax(1, c.ScaleMax);
        k.SetY_DistBetweenLabels(c.LabelDist);
        k.SetY_DistBetweenLines(c.LineDist);
        const auto started = std::chrono::steady_clock::now();
        const TRecordingCanvas canvas = Draw();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.Name;
        const std::size_t vertical = VerticalGridLines(canvas).size();
        EXPECT_EQ(vertical > 0, c.TimeGrid) << c.Name;
        // Lines stand at least 20 pixels apart, so 540 columns hold no more than 27, with 2 to
        // spare for the ends.
        EXPECT_LE(vertical, 540u / 20 + 2) << c.Name;
        EXPECT_EQ(!HorizontalGridLines(canvas).empty(), c.ValueGrid) << c.Name;
        EXPECT_EQ(!Curves(canvas).empty(), c.Curve) << c.Name;
    }
}

TEST_F(Render, NarrowOrFlatPlotDrawsOnlyTheFrame)
{
    k.SetChanEnabled(1, true);
    k.AddValue(1, static_cast<TDateTime>(k.StartTime()) + 0.01, 1);
    k.AddValue(1, static_cast<TDateTime>(k.StartTime()) + 0.02, 2);
    k.AddValue(1, static_cast<TDateTime>(k.StartTime()) + 0.03, 3);
    k.SetMarginTop(300);
    k.SetMarginBottom(200);
    // Margins of 300 and 200 use up the height of 500. The two calls left are the background and
    // the frame.
    EXPECT_EQ(Draw().Calls.size(), 2u);
    k.SetMarginTop(10);
    k.SetMarginBottom(40);
    // 590 and the right margin of 10 use up the width of 600, and then nothing is drawn, not even
    // the background.
    k.SetMarginLeft(590);
    EXPECT_TRUE(Draw().Calls.empty());
}

// After a paint the shown image shares the bitmap's pixels; a render then draws into a second
// image instead of copying the first, and the two alternate without new allocations.
TEST_F(Render, RendersAfterAPaintAlternateBetweenTwoImages)
{
    k.SetEndTime(WindowEnd); // grid lines clear of the probed pixel
    k.Paint();
    // constBits reads the address without detaching, so comparing addresses shows which of the
    // images holds the pixels.
    const uchar *first = k.Bitmap().constBits();
    k.SetColor(clYellow);
    const uchar *second = k.Bitmap().constBits();
    EXPECT_NE(second, first);
    // The mask drops the alpha byte. The setter has rendered, but without a paint the shown image
    // keeps the white of the picture before.
    EXPECT_EQ(KymoTestAccess::Screen(k).pixel(300, 200) & 0xFFFFFFu,
              0xFFFFFFu); // still the painted picture
    EXPECT_EQ(k.Bitmap().pixel(300, 200) & 0xFFFFFFu, 0xFFFF00u);
    // This paint makes the shown image share the second image and lets go of the first, so the
    // next render finds the first free and draws into it again.
    k.Paint();
    k.SetColor(clAqua);
    EXPECT_EQ(k.Bitmap().constBits(), first);
    k.Paint();
    k.SetColor(clWhite);
    EXPECT_EQ(k.Bitmap().constBits(), second);
}

// The real picture, probed where it carries meaning.
TEST_F(Render, BitmapPixels)
{
    UseExactPlot();
    k.SetGridMode(gmNone);
    k.SetChanColor(1, clBlue);
    k.SetChanEnabled(1, true);
    k.SetChanLimitEnabled(1, true);
    k.SetChanLimitMin(1, 0);
    k.SetChanLimitMax(1, 400);
    k.SetChanLineStyle(1, psSolid);
    // Samples every 20 pixels at value 200, except the one at pixel 300, which reaches 450. It
    // goes over LimitMax, so that limit's line turns thick, and it is the peak probed at x 350.
    for (int px = 0; px <= 30; ++px)
        k.AddValue(1, Px(px * 20), px == 15 ? 450 : 200);
    k.SetColor(clWhite);
    // Moves the end by a billionth of a day and back: the setter gets two values that differ from
    // the one before, and the window ends where it was.
    k.SetEndTime(Day0 + 0.3125L + 1e-9L);
    k.SetEndTime(Day0 + 0.3125L);
    const QImage &img = k.Bitmap();
    // Compares colour only; the mask removes the alpha byte of QImage's pixel value.
    const auto at = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(at(50, 100), 0x000000u);  // frame
    // Value 200 lies on row 260, and the 3-pixel pen of the selected curve covers one row on
    // either side, so row 262 is background again.
    EXPECT_EQ(at(100, 261), 0x0000FFu); // the thick curve at value 200: rows 259..261
    EXPECT_EQ(at(100, 259), 0x0000FFu);
    EXPECT_EQ(at(100, 262), 0xFFFFFFu);
    for (int y = 59; y <= 61; ++y) // LimitMax 400, violated: 3 px wide
        EXPECT_EQ(at(500, y), 0x0000FFu) << y;
    EXPECT_EQ(at(500, 62), 0xFFFFFFu);
    EXPECT_EQ(at(500, 458), 0xFFFFFFu); // LimitMin 0 on the bottom edge, 1 px
    EXPECT_EQ(at(500, 460), 0x0000FFu);
    EXPECT_EQ(at(500, 461), 0xC0C0C0u);
    EXPECT_EQ(at(350, 10), 0x0000FFu); // the peak clamped to the top edge
}

} // namespace
