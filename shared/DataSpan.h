#pragma once
// The time a chart's data spans, over which the programs' end-time bars move the chart's window.

#include "platform/Types.h"

#include <optional>

class TKymo;

struct TDataSpan
{
    TDateTime First; // the earliest time of the data (days)
    TDateTime Last;  // the latest time of the data (days)
    bool InOrder;    // channel 0's times never decrease
};

// The span of Chart's data. While channel 0, in which every row of a log and every tick of the
// live demo stores its time, holds its times in order: the chart's first and last time
// (GetFirstTime, GetLastTime), known without a look at every sample. Otherwise channel 0's
// smallest and largest time, by value rather than by position.
TDataSpan DataSpan(const TKymo &Chart);

// Where a window Duration days long ends for an end-time bar at Position of 0 .. Max (Max > 0):
// on the span's last time at Max, Duration after its first time at 0, in proportion between.
// Nothing when the data spans no more than one window (or a time is NaN).
std::optional<Extended> WindowEndAt(const TDataSpan &Span, Extended Duration, int Position,
                                    int Max);

// The programs' end-time bars: WindowEndAt over the chart's first and last time (GetFirstTime,
// GetLastTime), taken as they are whatever the order of the samples.
std::optional<Extended> EndTimeBarWindowEnd(const TKymo &Chart, Extended Duration, int Position,
                                            int Max);
