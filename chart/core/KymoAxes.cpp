#include "chart/core/KymoAxes.h"

#include "chart/core/ValueScale.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// a - b without overflow (counters start far from zero only for degenerate steps).
std::int64_t SaturatingSub(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? INT64_MAX : INT64_MIN;
    return r;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b < 0 ? INT64_MIN : INT64_MAX;
    return r;
}

// Exactly Trunc(x), for the mappings that run once per point of a curve. Converting a long
// double to an integer switches the x87 rounding mode twice, which dominates a curve's mapping
// (BM_Kymo in bench/RenderBench.cpp); inside the int range x is instead rounded to double,
// truncated there, and corrected by one where that rounding carried it across an integer. The
// rest goes to Trunc.
std::int64_t TruncPixel(Extended x)
{
    constexpr Extended Limit = 2147483648.0L;
    if (!(x > -Limit && x < Limit))
        return Trunc(x);
    const double rounded = static_cast<double>(x);
    std::int64_t t = static_cast<std::int64_t>(rounded); // |rounded| <= 2^31: in range
    if (x >= 0 && static_cast<Extended>(t) > x)
        --t;
    else if (x < 0 && static_cast<Extended>(t) < x)
        ++t;
    return t;
}

bool PositiveFinite(Extended x)
{
    return x > 0 && std::isfinite(x);
}

// The first multiple of Align after S, counted from the midnight of S's day: evaluated as
// (Trunc(Frac(S) / Align) + 1) * Align - Frac(S) + S, in this order.
Extended AlignedAfter(Extended S, Extended Align)
{
    const Extended frac = S - std::trunc(S);
    return (std::trunc(frac / Align) + 1) * Align - frac + S;
}

// Counter of the first grid line such that the line nearest FirstAligned is divisible by Every.
std::int64_t CounterFor(int Every, Extended FirstAligned, Extended FirstGridTime, Extended Step)
{
    return SaturatingSub(Every, Round((FirstAligned - FirstGridTime) / Step));
}

// Below one second: 1 s divided by 10^j and by 1, 2 or 5, just above MinStep; MinStep itself when
// even 1 s / 10^4 is more than ten times it.
Extended SubSecondStep(Extended MinStep)
{
    const Extended second = TimeStepTable[0];
    Extended decade = 1;
    std::int64_t e = 0;
    for (int j = 0;; ++j) {
        decade = std::pow(10.0L, static_cast<Extended>(j));
        e = Trunc(second / (decade * MinStep));
        if (e <= 10 || j == 4)
            break;
    }
    if (e > 10)
        return MinStep;
    const int m = e == 1 ? 1 : e <= 4 ? 2 : 5;
    return second / (decade * m);
}

Extended AlignmentStep(int Row)
{
    return TimeStepTable[static_cast<std::size_t>(
        Row + TimeLabelTable[static_cast<std::size_t>(Row)].AlignOffset)];
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar, counted in 400-year eras
// of 146097 days with the year starting in March, so that the leap day comes last.
constexpr std::int64_t DaysFromCivil(std::int64_t Year, int Month, int Day)
{
    Year -= Month <= 2 ? 1 : 0;
    const std::int64_t era = (Year >= 0 ? Year : Year - 399) / 400;
    const std::int64_t yearOfEra = Year - era * 400;
    const std::int64_t dayOfYear = (153 * (Month > 2 ? Month - 3 : Month + 9) + 2) / 5 + Day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr std::int64_t EpochDays = DaysFromCivil(1899, 12, 30);
static_assert(DaysFromCivil(1, 1, 1) - EpochDays == CalendarFirstDay);
static_assert(DaysFromCivil(9999, 12, 31) - EpochDays == CalendarLastDay);

// The TDateTime day number of a first of the month.
std::int64_t MonthStart(std::int64_t Year, int Month)
{
    return DaysFromCivil(Year, Month, 1) - EpochDays;
}

struct CivilMonth
{
    std::int64_t Year;
    int Month; // 1..12
};

// Year and month of a TDateTime day number (the inverse of DaysFromCivil).
CivilMonth CivilFromDays(std::int64_t Day)
{
    const std::int64_t z = Day + EpochDays + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153; // 0 = March
    const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month};
}

// Monday 1900-01-01: fortnight lines fall on it and every 14 days from it.
constexpr std::int64_t FortnightOrigin = 2;

// The calendar index of the last line of Step at or before the midnight of Day.
std::int64_t CalendarIndexAtOrBefore(const TCalendarStep &Step, std::int64_t Day)
{
    if (Step.Unit == cuDays)
        return FloorDiv(Day - FortnightOrigin, Step.Count);
    const CivilMonth date = CivilFromDays(Day);
    if (Step.Unit == cuMonths)
        return FloorDiv(date.Year * 12 + date.Month - 1, Step.Count);
    return FloorDiv(date.Year, Step.Count);
}

} // namespace

QString TimeLabelPattern(int FormatIndex, QChar DecimalSeparator)
{
    if (FormatIndex == 0) {
        // Quoted, so that a separator that is also a pattern element stays a literal.
        const QChar quote = DecimalSeparator == u'"' ? u'\'' : u'"';
        return QStringLiteral("hh:mm:ss") + quote + DecimalSeparator + quote
            + QStringLiteral("zzz");
    }
    const std::u16string_view pattern = TimeLabelFormats[static_cast<std::size_t>(
        std::clamp(FormatIndex, 0, static_cast<int>(TimeLabelFormats.size()) - 1))];
    return QString::fromUtf16(pattern.data(), static_cast<qsizetype>(pattern.size()));
}

TTimeGrid CalcTimeGrid(Extended StartTime, Extended TimePerPixel, int DistBetweenLines,
                       int LabelWidth)
{
    TTimeGrid g;
    const Extended minStep = static_cast<Extended>(DistBetweenLines) * TimePerPixel;
    if (!PositiveFinite(minStep) || !std::isfinite(StartTime))
        return g;
    int k = 0;
    while (k < TimeTableEndRow && !(TimeStepTable[static_cast<std::size_t>(k)] >= minStep))
        ++k;
    if (k == TimeTableEndRow)
        return g;
    const TTimeLabelRow &row = TimeLabelTable[static_cast<std::size_t>(k)];
    g.Step = k == 0 ? SubSecondStep(minStep) : TimeStepTable[static_cast<std::size_t>(k)];
    g.FormatIndex = k == 0 ? 0 : row.FormatIndex;
    g.LabelEvery = row.LabelEvery;
    g.FirstGridTime = AlignedAfter(StartTime, g.Step);
    g.MajorCounter = CounterFor(g.LabelEvery, AlignedAfter(StartTime, AlignmentStep(k)),
                                g.FirstGridTime, g.Step);
    // Labels too wide for their spacing are spread to every second line, at most twice; the
    // alignment follows the row. The table ends at 7 days, so that row keeps aligning them.
    g.LabelInterval = g.LabelEvery;
    for (int doubling = 0; doubling < 2; ++doubling) {
        if (Trunc(g.Step / TimePerPixel * g.LabelInterval) < LabelWidth) {
            g.LabelInterval *= 2;
            ++k;
        }
    }
    g.Row = std::min(k, TimeTableEndRow - 1);
    g.LabelCounter = CounterFor(g.LabelInterval, AlignedAfter(StartTime, AlignmentStep(g.Row)),
                                g.FirstGridTime, g.Step);
    g.Valid = PositiveFinite(g.Step) && g.FirstGridTime + g.Step > g.FirstGridTime;
    return g;
}

Extended NextMultiple(Extended V, Extended S)
{
    if (V >= 0)
        return (std::trunc(V / S) + 1) * S;
    return std::trunc(V / S) * S;
}

int DecimalExponent(Extended &X)
{
    if (!PositiveFinite(X))
        return 0;
    int n = 0;
    if (X >= 1) {
        while (X >= 10) {
            X /= 10;
            ++n;
        }
    } else {
        while (X < 1) {
            X *= 10;
            --n;
        }
    }
    return n;
}

Extended NiceStep(Extended X)
{
    if (!PositiveFinite(X))
        return 0;
    const int n = DecimalExponent(X);
    const std::int64_t d = Trunc(X);
    const Extended factor = d == 1 ? 2 : d <= 4 ? 5 : 10;
    return std::pow(10.0L, static_cast<Extended>(n)) * factor;
}

TValueGrid CalcValueGrid(Extended AxisMin, Extended AxisMax, int PlotHeight, int DistBetweenLabels,
                         int DistBetweenLines)
{
    TValueGrid g;
    if (!(AxisMin < AxisMax) || PlotHeight < 1)
        return g;
    const Extended range = AxisMax - AxisMin;
    g.PixelsPerValue = PlotHeight / range;
    if (DistBetweenLabels <= 0 || DistBetweenLines <= 0 || !PositiveFinite(range)
        || !PositiveFinite(g.PixelsPerValue) || !std::isfinite(AxisMin))
        return g;
    g.LabelStep = NiceStep(DistBetweenLabels * range / PlotHeight);
    if (!PositiveFinite(g.LabelStep))
        return g;
    g.FirstLabel = NextMultiple(AxisMin, g.LabelStep);
    const std::int64_t n = Trunc(g.LabelStep * g.PixelsPerValue / DistBetweenLines);
    g.Sub = (n == 0 || n == 1) ? 1 : (n >= 2 && n <= 4) ? 2 : (n >= 5 && n <= 9) ? 5 : 10;
    g.LineStep = g.LabelStep / g.Sub;
    g.FirstLine = NextMultiple(AxisMin, g.LineStep);
    g.Counter = CounterFor(g.Sub, g.FirstLabel, g.FirstLine, g.LineStep);
    g.Valid = PositiveFinite(g.LineStep) && g.FirstLine + g.LineStep > g.FirstLine;
    return g;
}

int TTimeAxis::TimeToX(Extended T) const
{
    return ClampToInt(SaturatingAdd(FMarginLeft, TruncPixel((T - FStart) / FTimePerPixel)));
}

int TValueAxis::ValueToY(Extended V) const
{
    return ClampToInt(SaturatingSub(FBottom, Round((V - FAxisMin) * FPixelsPerValue)));
}

void TCurveScale::SetCurveScale(Extended Min, Extended Max, int Height, int MarginTop,
                                int MarginBottom)
{
    FLog = false;
    FMin = Min;
    FHeight = Height;
    FMarginTop = MarginTop;
    FMarginBottom = MarginBottom;
    FPlotHeight = static_cast<std::int64_t>(Height) - MarginTop - MarginBottom;
    FValuePerPixel = (Max - Min) / static_cast<Extended>(FPlotHeight);
}

void TCurveScale::SetCurveScale(const ValueScale &Scale, int Height, int MarginTop,
                                int MarginBottom)
{
    SetCurveScale(Scale.Low(), Scale.High(), Height, MarginTop, MarginBottom);
    FLog = Scale.IsLog();
}

int TCurveScale::CurveValueToY(Single V) const
{
    const Extended c = FLog ? ValueScale::LogCoordinate(V) : static_cast<Extended>(V);
    const std::int64_t r = TruncPixel((c - FMin) / FValuePerPixel);
    if (r > FPlotHeight)
        return FMarginTop;
    const std::int64_t bottom = static_cast<std::int64_t>(FHeight) - FMarginBottom;
    return ClampToInt(r < 0 ? bottom : bottom - r);
}

int CalendarStepRow(Extended TimePerPixel, int DistBetweenLines)
{
    const Extended minStep = static_cast<Extended>(DistBetweenLines) * TimePerPixel;
    if (!PositiveFinite(minStep) || minStep <= TimeStepTable[TimeTableEndRow - 1])
        return -1;
    for (std::size_t r = 0; r < CalendarStepTable.size(); ++r)
        if (CalendarStepTable[r].MinDays >= minStep)
            return static_cast<int>(r);
    return -1;
}

TCalendarGrid CalcCalendarGrid(Extended StartTime, Extended TimePerPixel, int Row, int LabelWidth)
{
    TCalendarGrid g;
    if (Row < 0 || Row >= static_cast<int>(CalendarStepTable.size())
        || !PositiveFinite(TimePerPixel) || std::isnan(StartTime))
        return g;
    g.Step = CalendarStepTable[static_cast<std::size_t>(Row)];
    // A start outside the calendar counts from its first or last day.
    const Extended start
        = std::clamp<Extended>(StartTime, CalendarFirstDay - 1, CalendarLastDay + 1);
    g.FirstIndex
        = CalendarIndexAtOrBefore(g.Step, static_cast<std::int64_t>(std::floor(start))) + 1;
    // Labels too wide for their spacing are spread to every second line until they fit; the
    // bound keeps the doubling finite for any width.
    const Extended pixelsPerLine = g.Step.MinDays / TimePerPixel;
    g.LabelInterval = g.Step.LabelEvery;
    while (g.LabelInterval < (1 << 20) && pixelsPerLine * g.LabelInterval < LabelWidth)
        g.LabelInterval *= 2;
    g.Valid = true;
    return g;
}

Extended CalendarLineTime(const TCalendarGrid &Grid, std::int64_t Index)
{
    constexpr Extended Outside = std::numeric_limits<Extended>::quiet_NaN();
    // Far beyond the calendar either way; keeps the products below in range.
    if (Index < -CalendarLastDay || Index > CalendarLastDay)
        return Outside;
    const std::int64_t units = Index * Grid.Step.Count;
    std::int64_t day = 0;
    if (Grid.Step.Unit == cuDays) {
        day = FortnightOrigin + units;
    } else {
        const std::int64_t month = Grid.Step.Unit == cuMonths ? units : units * 12;
        const std::int64_t year = FloorDiv(month, 12);
        if (year < 1 || year > 9999)
            return Outside;
        day = MonthStart(year, static_cast<int>(month - year * 12 + 1));
    }
    if (day < CalendarFirstDay || day > CalendarLastDay)
        return Outside;
    return static_cast<Extended>(day);
}
