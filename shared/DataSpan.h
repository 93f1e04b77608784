#pragma once
// Where the programs' end-time bars and the live demo's auto update put the chart's window, over
// the time its data spans.

#include "log/DataSpan.h"
#include "platform/Types.h"

#include <optional>

class TKymo;
class TScrollBar;

// Where a window Duration days long ends for an end-time bar at Position of 0 .. Max (Max > 0):
// on the span's last time at Max, Duration after its first time at 0, in proportion between.
// Nothing when the data spans no more than one window (or a time is NaN).
std::optional<Extended> WindowEndAt(const TDataSpan &Span, Extended Duration, int Position,
                                    int Max);

// The programs' end-time bars: WindowEndAt over the chart's first and last time (GetFirstTime,
// GetLastTime), taken as they are whatever the order of the samples.
std::optional<Extended> EndTimeBarWindowEnd(const TKymo &Chart, Extended Duration, int Position,
                                            int Max);

// The position of 0 .. Max (Max > 0) at which an end-time bar puts the end of a window of
// Duration days at End: WindowEndAt turned round (rounded, kept within 0 .. Max). Nothing where
// the bar has no say (the data spans no more than one window, or a time is NaN).
std::optional<int> BarPositionForEnd(const TDataSpan &Span, Extended Duration, Extended End,
                                     int Max);

// The same over the chart's first and last time, as EndTimeBarWindowEnd.
std::optional<int> EndTimeBarPosition(const TKymo &Chart, Extended Duration, Extended End, int Max);

// The programs' bars following the chart's window without raising their OnChange, so that the
// window stays as the chart made it: the duration bar at its whole seconds (kept within its
// range), the end-time bar where its rule puts the window's end (unmoved where it has no say).
void BarsFollowWindow(const TKymo &Chart, TScrollBar &DurationBar, TScrollBar &EndTimeBar);

// Where the live demo's auto update ends the window: on the chart's newest sample, or at Now
// while no channel holds a sample (no channel, or none sampled yet), so that the window is the
// last duration before now and runs forward with the clock instead of standing at day 0.
TDateTime LiveWindowEnd(const TKymo &Chart, TDateTime Now);
