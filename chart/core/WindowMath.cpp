/*
 * Computes new time windows from old ones without keeping any state. Each result is built by
 * Clamped, which alone enforces the limits on length and position; the gestures work out a wanted
 * start and duration and fall back to the given window when Clamped refuses them.
 */
#include "chart/core/WindowMath.h"

#include <algorithm>
#include <cmath>

namespace WindowMath {

namespace {

// What a window that cannot be computed turns into: itself, so the gesture does nothing.
TTimeWindow OrUnchanged(const std::optional<TTimeWindow> &Result, const TTimeWindow &W)
{
    return Result ? *Result : W;
}

} // namespace

std::optional<TTimeWindow> Clamped(Extended Start, Extended Duration)
{
    if (!std::isfinite(Start) || !std::isfinite(Duration))
        return std::nullopt;
    // The duration comes first: with d at most the whole range, MaxDateTime - d cannot fall below
    // MinDateTime, which std::clamp needs of its bounds.
    const Extended d = std::clamp(Duration, MinWindowDuration, MaxDateTime - MinDateTime);
    const Extended s = std::clamp(Start, MinDateTime, MaxDateTime - d);
    return TTimeWindow {s, s + d, d};
}

TTimeWindow ZoomAround(const TTimeWindow &W, Extended Anchor, Extended Factor)
{
    // Written as a negation so that a NaN factor is turned away too.
    if (!std::isfinite(Anchor) || !(Factor > 0))
        return W;
    const Extended width = W.End - W.Start;
    // Only the duration of target is used. Taking it after clamping keeps the anchor's share right
    // when the zoom hits a length limit.
    const auto target = Clamped(W.Start, W.Duration * Factor);
    if (!target)
        return W;
    // The anchor's share of the width stays; an empty window has none, so it becomes the middle.
    const Extended share = width > 0 ? (Anchor - W.Start) / width : 0.5L;
    // Window 10 to 20, anchor 12, factor 0.5: the share is 0.2 and the new length 5, so the window
    // becomes 11 to 16. At the ends of the date range Clamped may shift it, and the anchor then
    // moves.
    return OrUnchanged(Clamped(Anchor - share * target->Duration, target->Duration), W);
}

TTimeWindow ZoomCentred(const TTimeWindow &W, Extended Factor)
{
    return ZoomAround(W, W.Start + (W.End - W.Start) / 2, Factor);
}

TTimeWindow Pan(const TTimeWindow &W, Extended Share)
{
    const auto same = Clamped(W.Start, W.Duration);
    if (!same)
        return W;
    return OrUnchanged(Clamped(same->Start + Share * same->Duration, same->Duration), W);
}

TTimeWindow EndAt(const TTimeWindow &W, Extended Newest)
{
    const auto same = Clamped(W.Start, W.Duration);
    if (!same || !std::isfinite(Newest))
        return W;
    return OrUnchanged(Clamped(Newest - same->Duration, same->Duration), W);
}

std::optional<TTimeWindow> FitAll(const TTimeWindow &W, Extended First, Extended Last)
{
    if (!std::isfinite(First) || !std::isfinite(Last) || Last < First)
        return std::nullopt;
    if (Last - First >= MinWindowDuration)
        return Clamped(First, Last - First);
    // One sample at 100 in a window of 4 days gives 98 to 102.
    const auto same = Clamped(W.Start, W.Duration);
    const Extended d = same ? same->Duration : MinWindowDuration;
    return Clamped(First + (Last - First) / 2 - d / 2, d);
}

std::optional<Extended> TimeAtPixel(const TTimeWindow &W, int X, int Left, std::int64_t PlotWidth)
{
    if (PlotWidth <= 0)
        return std::nullopt;
    // Subtracting in Extended avoids an int overflow. The right edge counts as inside, so X at or
    // beyond it gives W.End.
    const Extended x = std::clamp<Extended>(static_cast<Extended>(X) - Left, 0,
                                            static_cast<Extended>(PlotWidth));
    return W.Start + x / static_cast<Extended>(PlotWidth) * (W.End - W.Start);
}

} // namespace WindowMath
