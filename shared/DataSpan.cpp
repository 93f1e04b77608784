#include "shared/DataSpan.h"

#include "chart/Kymo.h"

#include <algorithm>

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

TDateTime LiveWindowEnd(const TKymo &Chart, TDateTime Now)
{
    for (int c = 0; c <= Chart.NoOfChan(); ++c)
        if (Chart.GetChanLastIdx(c) >= 0)
            return Chart.GetLastTime();
    return Now;
}
