/*
 * Converts between a scroll bar's position and the end of the chart's time window, in both
 * directions, with times in days. The chart functions reduce the chart to a TDataSpan and leave
 * the arithmetic to the span functions.
 */
#include "shared/DataSpan.h"

#include "chart/Kymo.h"
#include "platform/Numeric.h"
#include "platform/Widgets/ScrollBar.h"

#include <algorithm>
#include <cmath>

std::optional<Extended> WindowEndAt(const TDataSpan &Span, Extended Duration, int Position, int Max)
{
    // Written as a negation so that a NaN also ends here. Past this test, range is above 0.
    if (!(Span.First + Duration < Span.Last))
        return std::nullopt;
    const Extended range = Span.Last - (Span.First + Duration);
    // For a span of 0 to 10, Duration 2, Position 25 and Max 100, fromEnd is 0.75 and range 8, so
    // the window ends at 4.
    const Extended fromEnd = static_cast<Extended>(Max - Position) / Max;
    return Span.Last - fromEnd * range;
}

namespace {

TDataSpan ChartSpan(const TKymo &Chart)
{
    return {Chart.GetFirstTime(), Chart.GetLastTime(), Chart.ChanTimesNonDecreasing(0)};
}

} // namespace

std::optional<Extended> EndTimeBarWindowEnd(const TKymo &Chart, Extended Duration, int Position,
                                            int Max)
{
    return WindowEndAt(ChartSpan(Chart), Duration, Position, Max);
}

std::optional<int> BarPositionForEnd(const TDataSpan &Span, Extended Duration, Extended End,
                                     int Max)
{
    if (!(Span.First + Duration < Span.Last) || std::isnan(End) || Max <= 0)
        return std::nullopt;
    // The inverse of WindowEndAt: End 4 in a span of 0 to 10 with Duration 2 gives 6 / 8 = 0.75,
    // hence position 25 of 100.
    const Extended fromEnd = (Span.Last - End) / (Span.Last - (Span.First + Duration));
    return static_cast<int>(std::lround(std::clamp<Extended>(Max - fromEnd * Max, 0, Max)));
}

std::optional<int> EndTimeBarPosition(const TKymo &Chart, Extended Duration, Extended End, int Max)
{
    return BarPositionForEnd(ChartSpan(Chart), Duration, End, Max);
}

TDateTime LiveWindowEnd(const TKymo &Chart, TDateTime Now)
{
    for (int c = 0; c <= Chart.NoOfChan(); ++c)
        if (Chart.GetChanLastIdx(c) >= 0)
            return Chart.GetLastTime();
    return Now;
}

void BarsFollowWindow(const TKymo &Chart, TScrollBar &DurationBar, TScrollBar &EndTimeBar)
{
    constexpr Extended SecondsPerDay = 86400;
    DurationBar.Follow(TruncInt(Chart.Duration() * SecondsPerDay));
    if (const std::optional<int> end
        = EndTimeBarPosition(Chart, Chart.Duration(), Chart.EndTime(), EndTimeBar.Max()))
        EndTimeBar.Follow(*end);
}
