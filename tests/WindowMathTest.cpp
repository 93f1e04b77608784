/*
 * Tests the arithmetic behind moving and zooming a time window, the back and forward history of
 * such windows, and the marking of plot columns whose values leave the scale. Times and durations
 * are in days, held as Extended. The window tests pass a start and duration through WindowMath and
 * compare the returned window, mostly from tables of named rows. The history tests depend on call
 * order, because each step hands in the window currently shown and receives the one to show next.
 * The column tests begin a plot, note values per column and then read back the marked runs.
 */
#include "chart/core/WindowMath.h"
#include "chart/core/OffScaleColumns.h"
#include "chart/core/ZoomHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr Extended Day = 45000; // a date in 2023
constexpr Extended Hour = 1.0L / 24;
constexpr Extended Nan = std::numeric_limits<Extended>::quiet_NaN();

// Nothing is checked here, so a zero or negative duration gives the empty and inverted windows
// that some rows need.
TTimeWindow Window(Extended Start, Extended Duration)
{
    return {Start, Start + Duration, Duration};
}

// The start may be off by 1e-12 days, about 86 nanoseconds, while the duration is compared as a
// ratio and so must not be zero. Differences are taken in Extended before the cast, as a double
// near 45000 could not hold such small steps. End must match Start + Duration exactly.
void ExpectWindow(const TTimeWindow &Got, Extended Start, Extended Duration)
{
    EXPECT_NEAR(static_cast<double>(Got.Start - Start), 0, 1e-12);
    EXPECT_NEAR(static_cast<double>(Got.Duration / Duration), 1, 1e-15);
    EXPECT_EQ(Got.End, Got.Start + Got.Duration);
}

// The factor multiplies the duration, so values below 1 zoom in. In the quarter row the new
// duration is Hour / 2 and the anchor must stay a quarter of the way in: Day + Hour / 4 - Hour / 8
// gives the start Day + Hour / 8.
TEST(WindowMath, ZoomAroundKeepsTheAnchorsShare)
{
    const TTimeWindow w = Window(Day, Hour);
    const struct
    {
        const char *name;
        Extended anchor, factor, start, duration;
    } rows[] = {
        {"in at the left edge", Day, 1 / 1.25L, Day, Hour / 1.25L},
        {"out at the right edge", Day + Hour, 1.25L, Day + Hour - 1.25L * Hour, 1.25L * Hour},
        {"in at a quarter", Day + Hour / 4, 0.5L, Day + Hour / 8, Hour / 2},
        {"out in the middle", Day + Hour / 2, 2, Day - Hour / 2, 2 * Hour},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ExpectWindow(WindowMath::ZoomAround(w, r.anchor, r.factor), r.start, r.duration);
    }
}

// Durations outside the limits must land exactly on them, hence the exact comparison. For example
// 1.1 ms * 0.5 is 0.55 ms and becomes 1 ms, and zero or negative durations also end at 1 ms
// instead of staying stuck.
TEST(WindowMath, ZoomsStayBetweenOneMillisecondAndTheDateRange)
{
    const Extended ms = 1.0L / 86400000;
    const struct
    {
        const char *name;
        TTimeWindow w;
        Extended factor;
        Extended duration;
    } rows[] = {
        {"below 1 ms", Window(Day, 1.1L * ms), 0.5L, ms},
        {"at 1 ms stays", Window(Day, ms), 1 / 1.25L, ms},
        {"empty window grows", Window(Day, 0), 1.25L, ms},
        {"inverted window", Window(Day, -Hour), 2, ms},
        {"beyond the date range", Window(Day, 3e6L), 1.25L, MaxDateTime - MinDateTime},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const TTimeWindow z = WindowMath::ZoomCentred(r.w, r.factor);
        EXPECT_EQ(z.Duration, r.duration);
        EXPECT_GE(z.Start, MinDateTime);
        EXPECT_LE(z.End, MaxDateTime);
    }
}

TEST(WindowMath, PanEndAtAndNonFiniteWindows)
{
    const TTimeWindow w = Window(Day, Hour);
    // The shift is a fraction of the window's duration: -0.1 of an hour moves it back six minutes.
    ExpectWindow(WindowMath::Pan(w, -0.1L), Day - Hour / 10, Hour);
    ExpectWindow(WindowMath::Pan(w, 1), Day + Hour, Hour);
    ExpectWindow(WindowMath::EndAt(w, Day + 5), Day + 5 - Hour, Hour);
    // Panning past the end of the date range stops at it.
    EXPECT_EQ(WindowMath::Pan(Window(MaxDateTime - 2 * Hour, Hour), 5).End, MaxDateTime);
    // Unclamped, the start would fall four hours before MinDateTime.
    EXPECT_EQ(WindowMath::Pan(Window(MinDateTime + Hour, Hour), -5).Start, MinDateTime);
    // A window holding a NaN is left as it is.
    const TTimeWindow bad {Nan, Nan, Hour};
    // NaN never equals itself, so these windows cannot be compared with == and each field is
    // tested separately.
    for (const TTimeWindow &r :
         {WindowMath::Pan(bad, 1), WindowMath::ZoomCentred(bad, 2), WindowMath::EndAt(bad, Day)})
        EXPECT_TRUE(std::isnan(r.Start) && std::isnan(r.End) && r.Duration == Hour);
    // Here the window is good and only the argument is NaN; the window must come back unchanged.
    EXPECT_EQ(WindowMath::EndAt(w, Nan), w);
    EXPECT_EQ(WindowMath::ZoomAround(w, Nan, 2), w);
}

// Data without a usable range gives no window at all, and a single sample keeps the current
// duration because its own span is zero. Start and duration in the rows that do not fit are
// placeholders that are never compared.
TEST(WindowMath, FitAll)
{
    const TTimeWindow w = Window(Day, Hour);
    const struct
    {
        const char *name;
        Extended first, last;
        bool fits;
        Extended start, duration;
    } rows[] = {
        {"a day of data", Day - 1, Day, true, Day - 1, 1},
        {"one sample: same duration, centred", Day + 3, Day + 3, true, Day + 3 - Hour / 2, Hour},
        {"no data", Nan, Nan, false, 0, 0},
        {"last before first", Day, Day - 1, false, 0, 0},
        {"beyond the date range", 0, 1e9L, true, 0, MaxDateTime - MinDateTime},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const auto f = WindowMath::FitAll(w, r.first, r.last);
        ASSERT_EQ(f.has_value(), r.fits);
        if (!f)
            continue;
        EXPECT_EQ(f->Duration, r.duration);
        // A span wider than the date range is cut down, so for that row only the duration and the
        // limits are checked.
        if (r.last - r.first < MaxDateTime - MinDateTime)
            ExpectWindow(*f, r.start, r.duration);
        EXPECT_GE(f->Start, MinDateTime);
        EXPECT_LE(f->End, MaxDateTime);
    }
}

// The arguments after the window are the pixel, the plot's left edge and its width. Pixel 320
// gives (320 - 50) / 540 = 0.5, half an hour into the window. A plot of zero width has no time to
// give.
TEST(WindowMath, TimeAtPixelClampsIntoThePlot)
{
    const TTimeWindow w = Window(Day, Hour);
    EXPECT_EQ(*WindowMath::TimeAtPixel(w, 50, 50, 540), Day);
    EXPECT_EQ(*WindowMath::TimeAtPixel(w, 0, 50, 540), Day);     // left margin
    EXPECT_EQ(*WindowMath::TimeAtPixel(w, 900, 50, 540), w.End); // right of the plot
    EXPECT_NEAR(static_cast<double>(*WindowMath::TimeAtPixel(w, 320, 50, 540) - (Day + Hour / 2)),
                0, 1e-12);
    EXPECT_FALSE(WindowMath::TimeAtPixel(w, 100, 50, 0).has_value());
}

// Push takes the window being left, not the new one. Back and Forward take the window on show,
// which is kept for the opposite direction: after Back(c) gives b, Forward(b) can return c. A step
// that finds nothing must leave the other side intact, as the Forward(a) after the failed Back(a)
// shows.
TEST(ZoomHistory, BackForwardAndTheForwardSideForgotten)
{
    ZoomHistory h;
    const TTimeWindow a = Window(Day, Hour), b = Window(Day, 2 * Hour), c = Window(Day, 3 * Hour);
    EXPECT_FALSE(h.Back(a).has_value());
    EXPECT_FALSE(h.Forward(a).has_value());
    h.Push(a); // a -> b
    h.Push(b); // b -> c
    EXPECT_EQ(*h.Back(c), b);
    EXPECT_EQ(*h.Back(b), a);
    EXPECT_FALSE(h.Back(a).has_value());
    EXPECT_EQ(*h.Forward(a), b);
    EXPECT_EQ(*h.Forward(b), c);
    EXPECT_FALSE(h.Forward(c).has_value());
    EXPECT_EQ(*h.Back(c), b);
    h.Push(b); // a new change from b: c can no longer be reached forward
    EXPECT_EQ(h.ForwardCount(), 0u);
    h.Clear();
    EXPECT_EQ(h.BackCount(), 0u);
}

TEST(ZoomHistory, KeepsAtLeastAHundredEntriesAndDropsTheOldest)
{
    ZoomHistory h;
    const int pushes = static_cast<int>(ZoomHistory::Capacity) + 50;
    for (int i = 0; i < pushes; ++i)
        h.Push(Window(Day + i, Hour));
    EXPECT_GE(ZoomHistory::Capacity, 100u);
    EXPECT_EQ(h.BackCount(), ZoomHistory::Capacity);
    // The window on show was never pushed, so it lies one day after the newest entry.
    TTimeWindow current = Window(Day + pushes, Hour);
    int steps = 0;
    // Each window returned becomes the current one for the next step, until the history is empty.
    while (const auto w = h.Back(current)) {
        current = *w;
        ++steps;
    }
    EXPECT_EQ(steps, static_cast<int>(ZoomHistory::Capacity));
    EXPECT_EQ(current.Start, Day + 50); // the first 50 went
}

// Begin sets columns 50 to 59 and a scale from -1 to 1. Note takes a column with its highest and
// lowest value; one column can be marked on both sides.
TEST(OffScaleColumns, MarksColumnsAndRuns)
{
    OffScaleColumns m;
    m.Begin(50, 10, -1, 1);
    EXPECT_FALSE(m.Any());
    m.Note(50, 2, 0);                                        // above at the left edge
    m.Note(51, 1.5f, 1.5f);                                  // above
    m.Note(53, 1, -1);                                       // on the scale's ends: none
    m.Note(55, 0.5f, -3);                                    // below
    m.Note(56, std::numeric_limits<Single>::quiet_NaN(), 0); // NaN marks nothing
    m.Note(59, 5, -5);                                       // both
    m.Note(49, 5, -5);                                       // outside the plot
    // Column 60 is the first one past the right edge, as 50 + 10 is not included.
    m.Note(60, 5, -5);
    EXPECT_TRUE(m.Any());
    std::vector<std::pair<int, int>> above, below;
    m.ForEachAboveRun([&](int a, int b) { above.emplace_back(a, b); });
    m.ForEachBelowRun([&](int a, int b) { below.emplace_back(a, b); });
    // Runs include both ends, and neighbouring columns join: 50 and 51 form one run, while 59
    // stands alone.
    EXPECT_EQ(above, (std::vector<std::pair<int, int>> {{50, 51}, {59, 59}}));
    EXPECT_EQ(below, (std::vector<std::pair<int, int>> {{55, 55}, {59, 59}}));
    EXPECT_FALSE(m.Above(56));
    // Beginning again also drops the earlier marks, otherwise Any would still be true.
    m.Begin(50, 10, 1, -1); // inverted scale: nothing to mark
    m.Note(52, 5, -5);
    EXPECT_FALSE(m.Any());
}

} // namespace
