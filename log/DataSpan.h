#pragma once
// The time a chart's data spans: over which an import fits the window and the programs' end-time
// bars move it. Works on any type with TKymo's channel and sample getters.

#include "platform/Types.h"

#include <algorithm>

struct TDataSpan
{
    TDateTime First; // the earliest time of the data (days)
    TDateTime Last;  // the latest time of the data (days)
    bool InOrder;    // channel 0's times never decrease
};

// While channel 0, in which every row of a log and every tick of the live demo stores its time,
// holds its times in order: the chart's first and last time (GetFirstTime, GetLastTime), known
// without a look at every sample. Otherwise channel 0's smallest and largest time, by value
// rather than by position.
template<typename Chart> TDataSpan DataSpan(const Chart &Source)
{
    if (Source.ChanTimesNonDecreasing(0))
        return {Source.GetFirstTime(), Source.GetLastTime(), true};
    const int last = Source.GetChanLastIdx(0);
    TDateTime min = Source.GetChanSample(0, 0).Time;
    TDateTime max = min;
    for (int i = 1; i <= last; ++i) {
        const TDateTime t = Source.GetChanSample(0, i).Time;
        min = std::min(min, t);
        max = std::max(max, t);
    }
    return {min, max, false};
}
