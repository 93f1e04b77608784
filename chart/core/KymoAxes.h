#pragma once
// The chart's axis arithmetic, free of any widget: the time-grid tables and the choice of step,
// alignment and label spacing; the value-grid steps; and the mappings from times and values to
// pixels. Everything is computed in 80-bit Extended; positions along an axis are reached by
// repeated addition of the step, never by multiplication.

#include "platform/Types.h"

#include <QString>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

// ---- time-grid tables ----

inline constexpr int TimeTableRows = 20;
// The last row ends the table: its step (-1 day) is never usable.
inline constexpr int TimeTableEndRow = TimeTableRows - 1;

// Grid steps in days, finest first: n seconds as n / 86400 in Extended, days exact.
inline constexpr std::array<Extended, TimeTableRows> TimeStepTable = {
    1.0L / 86400,
    5.0L / 86400,
    10.0L / 86400,
    15.0L / 86400,
    30.0L / 86400,
    60.0L / 86400,
    300.0L / 86400,
    600.0L / 86400,
    900.0L / 86400,
    1800.0L / 86400,
    3600.0L / 86400,
    7200.0L / 86400,
    10800.0L / 86400,
    21600.0L / 86400,
    43200.0L / 86400,
    1.0L,
    2.0L,
    5.0L,
    7.0L,
    -1.0L,
};

struct TTimeLabelRow
{
    int LabelEvery;  // grid lines from one major line to the next
    int AlignOffset; // rows from this one to the step that majors and labels align to
    int FormatIndex; // pattern of the labels in TimeLabelFormats
};

// Row for row beside TimeStepTable.
inline constexpr std::array<TTimeLabelRow, TimeTableRows> TimeLabelTable = {{
    // LabelEvery, AlignOffset, FormatIndex      step
    {5, 1, 1}, //  1 s  (formatted by pattern 0: the sub-second branch)
    {3, 2, 1}, //  5 s
    {6, 3, 1}, // 10 s
    {4, 2, 1}, // 15 s
    {4, 1, 1}, // 30 s
    {5, 1, 2}, //  1 min
    {3, 3, 2}, //  5 min
    {3, 2, 2}, // 10 min
    {4, 2, 2}, // 15 min
    {4, 2, 2}, // 30 min
    {3, 2, 3}, //  1 h
    {3, 2, 3}, //  2 h
    {4, 2, 3}, //  3 h
    {4, 2, 3}, //  6 h
    {4, 1, 3}, // 12 h
    {7, 1, 4}, //  1 day
    {7, 1, 4}, //  2 days
    {4, 1, 4}, //  5 days
    {4, 0, 4}, //  7 days
    {0, 0, 4}, // end of table
}};

// Label patterns of the time axis. Pattern 0 ends in an unterminated quote, which adds nothing;
// pattern 3 shows hours and seconds (hour-aligned labels, so the seconds read "00").
inline constexpr std::array<std::u16string_view, 5> TimeLabelFormats = {
    u"hh:mm:ss,z\"", // below 1 s and the 1 s row
    u"hh:mm:ss",     // 5 s .. 30 s
    u"hh:mm",        // 1 min .. 30 min
    u"hh:ss",        // 1 h .. 12 h
    u"yyyy-mm-dd",   // 1 day .. 7 days
};

static_assert(TimeStepTable.size() == TimeLabelTable.size());
static_assert(TimeLabelFormats[0].size() == 11);

// The pattern that labels of FormatIndex are written with. Pattern 0's literal comma and
// unpadded milliseconds would make 21.025 s read "21,25", so its labels show the decimal
// separator given and three digits ("hh:mm:ss.zzz"); the other patterns as they stand.
QString TimeLabelPattern(int FormatIndex, QChar DecimalSeparator);

// The time grid of one render (see CalcTimeGrid). Grid line n lies at FirstGridTime + n Step
// (repeated addition) and carries both counters plus n: it is a major line when its major counter
// is divisible by LabelEvery and a label line when its label counter is divisible by
// LabelInterval.
struct TTimeGrid
{
    bool Valid = false;         // false: no usable step; no time grid is drawn
    Extended Step = 0;          // days between grid lines
    int Row = 0;                // table row of the step, advanced by the label doubling
    int LabelEvery = 0;         // p
    int LabelInterval = 0;      // q: p, doubled at most twice until labels fit
    Extended FirstGridTime = 0; // first multiple of Step after the start, counted from its midnight
    std::int64_t MajorCounter = 0;
    std::int64_t LabelCounter = 0;
    int FormatIndex = 0; // into TimeLabelFormats
};

// The time grid for a window starting at StartTime (days) with TimePerPixel days per pixel,
// grid lines at least DistBetweenLines pixels apart and labels LabelWidth pixels wide (the date
// text of the start followed by "00", in the label font). Invalid when the window needs a step
// beyond the table (over 7 days per DistBetweenLines pixels) or the step cannot advance a time.
TTimeGrid CalcTimeGrid(Extended StartTime, Extended TimePerPixel, int DistBetweenLines,
                       int LabelWidth);

// ---- calendar grid, beyond the table ----

// Windows too long for the table's last row (over 7 days per DistBetweenLines pixels) get grid
// lines on calendar boundaries of the local calendar: Mondays, firsts of the month, 1 January.
// These steps are no constant durations, so line times come from calendar arithmetic.
enum TCalendarUnit {
    cuDays,   // days, counted from Monday 1900-01-01
    cuMonths, // months, on the first of the month
    cuYears,  // years, on 1 January
};

struct TCalendarStep
{
    TCalendarUnit Unit;
    int Count;      // units from one grid line to the next
    int LabelEvery; // grid lines from one major line to the next
    int MinDays;    // at most the shortest the step can last, in days (365 per year)
};

// Finest first; lines of a step fall on the calendar indices (below) divisible by its Count.
inline constexpr std::array<TCalendarStep, 17> CalendarStepTable = {{
    // Unit, Count, LabelEvery, MinDays
    {cuDays, 14, 2, 14}, // fortnights: majors every 4 weeks
    {cuMonths, 1, 3, 28},
    {cuMonths, 2, 3, 59},
    {cuMonths, 3, 4, 89}, // quarters: majors on 1 January
    {cuMonths, 6, 2, 181},
    {cuYears, 1, 5, 365},
    {cuYears, 2, 5, 730},
    {cuYears, 5, 2, 1825},
    {cuYears, 10, 5, 3650},
    {cuYears, 20, 5, 7300},
    {cuYears, 50, 2, 18250},
    {cuYears, 100, 5, 36500},
    {cuYears, 200, 5, 73000},
    {cuYears, 500, 2, 182500},
    {cuYears, 1000, 5, 365000},
    {cuYears, 2000, 5, 730000},
    {cuYears, 5000, 2, 1825000},
}};

// The calendar grid of one render. Its lines are numbered by calendar index: for days the
// fortnights since Monday 1900-01-01, for months year * 12 + month - 1 divided by Count, for years
// the year divided by Count. Line i is a major line when i is divisible by LabelEvery and a label
// line when i is divisible by LabelInterval (a multiple of LabelEvery).
struct TCalendarGrid
{
    bool Valid = false; // false: no calendar step fits (the table's steps do, or the window is
                        // longer than the calendar's years 1..9999 can show)
    TCalendarStep Step {cuDays, 0, 0, 0};
    int LabelInterval = 0;
    std::int64_t FirstIndex = 0; // the first line strictly after the start
};

// The days of the calendar: 0001-01-01 .. 9999-12-31 as TDateTime day numbers.
inline constexpr std::int64_t CalendarFirstDay = -693593;
inline constexpr std::int64_t CalendarLastDay = 2958465;

// The row of CalendarStepTable for lines at least DistBetweenLines pixels of TimePerPixel days
// apart: the first step whose shortest span is that long. -1 where the table's 7 days still
// suffice, where none suffices, or for a non-positive or non-finite distance.
int CalendarStepRow(Extended TimePerPixel, int DistBetweenLines);

// The calendar grid of step Row for a window starting at StartTime, with labels LabelWidth
// pixels wide: labels on every LabelEvery-th line, spread to every second line as often as it
// takes for the step's shortest span to fit them.
TCalendarGrid CalcCalendarGrid(Extended StartTime, Extended TimePerPixel, int Row, int LabelWidth);

// The time (a midnight, in days) of the grid line with calendar index Index; NaN where it lies
// outside the calendar's years 1..9999.
Extended CalendarLineTime(const TCalendarGrid &Grid, std::int64_t Index);

// The first multiple of S strictly above V for V >= 0; for V < 0 the smallest multiple >= V.
Extended NextMultiple(Extended V, Extended S);

// For positive finite X: the decimal exponent n with X = mantissa * 10^n, mantissa in [1, 10),
// left in X. Anything else (zero, negative, infinite, NaN) answers 0 and leaves X as it was.
int DecimalExponent(Extended &X);

// A round step strictly above a positive finite X: 2, 5 or 10 times a power of ten (1 -> 2,
// 2 -> 5, 5 -> 10, 1.247 -> 2). Anything else answers 0.
Extended NiceStep(Extended X);

// The value grid of the selected channel's scale. Line n lies at FirstLine + n LineStep
// (repeated addition) with counter Counter + n; it is a label line when its counter is divisible
// by Sub. Lines are drawn while the value is below the scale's maximum.
struct TValueGrid
{
    bool Valid = false;          // false: no value grid (empty or non-finite range, distance <= 0)
    Extended PixelsPerValue = 0; // plot height / range
    Extended LabelStep = 0;
    int Sub = 0; // lines per label step: 1, 2, 5 or 10
    Extended LineStep = 0;
    Extended FirstLabel = 0;
    Extended FirstLine = 0;
    std::int64_t Counter = 0;
};

// The value grid for the scale AxisMin..AxisMax on PlotHeight pixels (at least 1), labels at
// least DistBetweenLabels pixels apart and lines subdividing them toward DistBetweenLines.
// PixelsPerValue is set whenever AxisMin < AxisMax, even when the grid itself is invalid.
TValueGrid CalcValueGrid(Extended AxisMin, Extended AxisMax, int PlotHeight, int DistBetweenLabels,
                         int DistBetweenLines);

// ---- mappings to pixels (each saturates at the int range) ----

class ValueScale;

// In a curve's point list: the curve breaks here (a missing value, or one a log scale cannot
// show). A curve without NaN on a linear scale never holds one.
inline constexpr TPoint CurveGap {INT_MIN, INT_MIN};

// Breaks the curve in Points after its last point, once. A gap may lead the list: the curve is
// then a broken one even if a single point follows, and that point is drawn as a dot.
inline void AppendCurveGap(std::vector<TPoint> &Points)
{
    if (Points.empty() || Points.back() != CurveGap)
        Points.push_back(CurveGap);
}

// Time (days) to x: MarginLeft + Trunc((T - StartTime) / TimePerPixel).
class TTimeAxis
{
public:
    TTimeAxis() = default;
    TTimeAxis(Extended StartTime, Extended TimePerPixel, int MarginLeft)
        : FStart(StartTime)
        , FTimePerPixel(TimePerPixel)
        , FMarginLeft(MarginLeft)
    {
    }
    int TimeToX(Extended T) const;

private:
    Extended FStart = 0;
    Extended FTimePerPixel = 1;
    int FMarginLeft = 0;
};

// Value to y on the value axis: Height - MarginBottom - Round((V - AxisMin) * PixelsPerValue).
class TValueAxis
{
public:
    TValueAxis(Extended AxisMin, Extended PixelsPerValue, int Height, int MarginBottom)
        : FAxisMin(AxisMin)
        , FPixelsPerValue(PixelsPerValue)
        , FBottom(static_cast<std::int64_t>(Height) - MarginBottom)
    {
    }
    int ValueToY(Extended V) const;

private:
    Extended FAxisMin;
    Extended FPixelsPerValue;
    std::int64_t FBottom;
};

// One channel's value to y, clamped to the plot: ScaleMax on the top edge (MarginTop), ScaleMin
// and below on the bottom edge (Height - MarginBottom), also for an inverted scale. NaN lies on
// the bottom edge; with ScaleMax = ScaleMin values above it lie on the top edge, the rest on the
// bottom edge.
class TCurveScale
{
public:
    void SetCurveScale(Extended Min, Extended Max, int Height, int MarginTop, int MarginBottom);
    // The same over Scale's coordinates: on a log scale, values at or below 0 and NaN lie on the
    // bottom edge, and Drawable tells the curve to leave a gap there instead.
    void SetCurveScale(const ValueScale &Scale, int Height, int MarginTop, int MarginBottom);
    int CurveValueToY(Single V) const;
    bool IsLog() const { return FLog; }
    bool Drawable(Single V) const { return !FLog || V > 0; }
    // Whether a curve passes through V: not through NaN, a missing value, on any scale, nor
    // where Drawable says not; the curve breaks there instead.
    bool Plotted(Single V) const { return !std::isnan(V) && Drawable(V); }

private:
    bool FLog = false;
    Extended FMin = 0;
    Extended FValuePerPixel = 0;
    int FHeight = 0;
    int FMarginTop = 0;
    int FMarginBottom = 0;
    std::int64_t FPlotHeight = 0;
};
