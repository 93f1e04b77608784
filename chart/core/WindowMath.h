#pragma once
// The arithmetic of the navigation gestures on a time window, free of any widget: zoom around a
// time, pan by a share of the window, the window that shows all data, the window that ends at the
// newest sample. Times and durations are days (TDateTime) in 80-bit Extended.
//
// Every result is kept inside what a date can express: the duration between MinWindowDuration
// (1 ms) and the whole date range, the window between MinDateTime and MaxDateTime. A window that
// holds a NaN is answered unchanged, so a gesture on it does nothing.

#include "platform/Types.h"

#include <cstdint>
#include <optional>

// A time window: its edges and its length, the master value the chart keeps them by.
struct TTimeWindow
{
    Extended Start = 0;
    Extended End = 0;
    Extended Duration = 0;
    bool operator==(const TTimeWindow &) const = default;
};

// 1 ms, the shortest window a gesture makes.
inline constexpr Extended MinWindowDuration = 1.0L / 86400000;
// 0001-01-01 and 10000-01-01 (exclusive): the dates a TDateTime text can name.
inline constexpr Extended MinDateTime = -693593.0L;
inline constexpr Extended MaxDateTime = 2958466.0L;

namespace WindowMath {

// The window of Duration days starting at Start (End = Start + Duration), kept inside the date
// range: the duration clamped to 1 ms .. the whole range, then the start moved so that the
// window fits. A non-finite start or duration gives nullopt.
std::optional<TTimeWindow> Clamped(Extended Start, Extended Duration);

// The window Factor times as long (below 1 zooms in) that keeps Anchor at the same share of its
// width; an empty or inverted window keeps Anchor in its middle.
TTimeWindow ZoomAround(const TTimeWindow &W, Extended Anchor, Extended Factor);

// ZoomAround the window's middle.
TTimeWindow ZoomCentred(const TTimeWindow &W, Extended Factor);

// The window moved by Share of its duration (negative: toward earlier times), same duration.
TTimeWindow Pan(const TTimeWindow &W, Extended Share);

// The window of the same duration whose end is Newest.
TTimeWindow EndAt(const TTimeWindow &W, Extended Newest);

// The window from First to Last, the data's extreme times. Data shorter than 1 ms (one sample)
// keeps the current duration and is centred. nullopt when First or Last is not finite or
// Last lies before First (no data).
std::optional<TTimeWindow> FitAll(const TTimeWindow &W, Extended First, Extended Last);

// The time under pixel X of a plot PlotWidth pixels wide whose left edge is at Left: X is
// clamped into the plot first. nullopt for a plot without width.
std::optional<Extended> TimeAtPixel(const TTimeWindow &W, int X, int Left, std::int64_t PlotWidth);

} // namespace WindowMath
