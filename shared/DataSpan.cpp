#include "shared/DataSpan.h"

#include "chart/Kymo.h"

#include <algorithm>

TDataSpan DataSpan(const TKymo &Chart)
{
    if (Chart.ChanTimesNonDecreasing(0))
        return {Chart.GetFirstTime(), Chart.GetLastTime(), true};
    const int last = Chart.GetChanLastIdx(0);
    TDateTime min = Chart.GetChanSample(0, 0).Time;
    TDateTime max = min;
    for (int i = 1; i <= last; ++i) {
        const TDateTime t = Chart.GetChanSample(0, i).Time;
        min = std::min(min, t);
        max = std::max(max, t);
    }
    return {min, max, false};
}

std::optional<Extended> WindowEndAt(const TDataSpan &Span, Extended Duration, int Position, int Max)
{
    if (!(Span.First + Duration < Span.Last))
        return std::nullopt;
    const Extended range = Span.Last - (Span.First + Duration);
    const Extended fromEnd = static_cast<Extended>(Max - Position) / Max;
    return Span.Last - fromEnd * range;
}

std::optional<Extended> EndTimeBarWindowEnd(const TKymo &Chart, Extended Duration, int Position,
                                            int Max)
{
    const TDataSpan span {Chart.GetFirstTime(), Chart.GetLastTime(),
                          Chart.ChanTimesNonDecreasing(0)};
    return WindowEndAt(span, Duration, Position, Max);
}
