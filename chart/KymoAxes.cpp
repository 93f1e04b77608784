#include "chart/KymoAxes.h"

#include "platform/Numeric.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int ClampToInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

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
// double to an integer switches the x87 rounding mode twice, which costs about 100 ns on these
// machines; inside the int range x is instead rounded to double, truncated there, and corrected
// by one where that rounding carried it across an integer. The rest goes to Trunc.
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

} // namespace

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
    FMin = Min;
    FHeight = Height;
    FMarginTop = MarginTop;
    FMarginBottom = MarginBottom;
    FPlotHeight = static_cast<std::int64_t>(Height) - MarginTop - MarginBottom;
    FValuePerPixel = (Max - Min) / static_cast<Extended>(FPlotHeight);
}

int TCurveScale::CurveValueToY(Single V) const
{
    const std::int64_t r = TruncPixel((static_cast<Extended>(V) - FMin) / FValuePerPixel);
    if (r > FPlotHeight)
        return FMarginTop;
    const std::int64_t bottom = static_cast<std::int64_t>(FHeight) - FMarginBottom;
    return ClampToInt(r < 0 ? bottom : bottom - r);
}
