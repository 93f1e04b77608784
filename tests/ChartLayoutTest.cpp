/*
 * Checks the layout arithmetic that turns sizes and margins into plot edges, and the time and
 * value mappings built on it. Each table row constructs a layout, and the axis tests then set an
 * axis on a copy before querying it. Extreme margins show that sums are carried in 64 bits and
 * clamped only in the int accessors. Degenerate plots and windows must be reported as unusable.
 */
#include "chart/core/ChartLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

namespace {

// Left, top, right, bottom. They take 60 pixels of width and 50 of height, so a size of 60 across
// or 50 down leaves no plot.
constexpr TChartMargins Ordinary {50, 10, 10, 40};

TEST(ChartLayout, PlotAndFrameFromSizeAndMargins)
{
    const struct
    {
        const char *name;
        TChartLayout layout;
        // Unclamped sizes: two INT_MIN margins widen 600 to 600 + 2^32, which an int cannot hold.
        std::int64_t plotWidth, plotHeight;
        int clampedWidth, clampedHeight;
        bool hasPlot;
        // The plot's right edge comes from the render size, the frame's edges from the control's.
        // With 800 rendered on a 600 control, they are 800 - 10 = 790 and 600 - 10 = 590.
        std::int64_t plotRight, frameRight, frameBottom;
    } rows[] = {
        {"the default chart", {600, 500, Ordinary}, 540, 450, 540, 450, true, 590, 590, 460},
        {"margins filling the width", {60, 500, Ordinary}, 0, 450, 0, 450, false, 50, 50, 460},
        {"frame on the control, plot on the render size",
         {800, 300, Ordinary, 600, 500},
         740,
         250,
         740,
         250,
         true,
         790,
         590,
         460},
        {"margins wider than int",
         {600, 500, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
         600 + (std::int64_t {1} << 32),
         500 + (std::int64_t {1} << 32),
         INT_MAX,
         INT_MAX,
         true,
         600 + (std::int64_t {1} << 31),
         600 + (std::int64_t {1} << 31),
         500 + (std::int64_t {1} << 31)},
        {"margins beyond the other side",
         {600, 500, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
         600 - 2 * std::int64_t {INT_MAX},
         500 - 2 * std::int64_t {INT_MAX},
         INT_MIN,
         INT_MIN,
         false,
         600 - std::int64_t {INT_MAX},
         600 - std::int64_t {INT_MAX},
         500 - std::int64_t {INT_MAX}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.layout.PlotWidth64(), r.plotWidth);
        EXPECT_EQ(r.layout.PlotHeight64(), r.plotHeight);
        EXPECT_EQ(r.layout.PlotWidth(), r.clampedWidth);
        EXPECT_EQ(r.layout.PlotHeight(), r.clampedHeight);
        EXPECT_EQ(r.layout.HasPlot(), r.hasPlot);
        EXPECT_EQ(r.layout.PlotRight(), r.plotRight);
        EXPECT_EQ(r.layout.FrameRight(), r.frameRight);
        EXPECT_EQ(r.layout.FrameBottom(), r.frameBottom);
    }
}

// A 512-pixel plot over 2^-4 days: one pixel is exactly 2^-13 days.
TEST(ChartLayout, TimeAxis)
{
    constexpr Extended Start = 45000.25L, Span = 0.0625L, Pixel = 1.0L / 8192;
    // A right margin of 38 leaves 600 - 50 - 38 = 512 pixels. Being a power of two, it keeps the
    // time per pixel exact, so the checks can compare for equality.
    const TChartMargins m {50, 10, 38, 40};
    const struct
    {
        const char *name;
        TChartLayout layout;
        Extended start, end;
        bool valid;
        Extended timePerPixel;
    } rows[] = {
        {"512 pixels", {600, 500, m}, Start, Start + Span, true, Pixel},
        {"empty window", {600, 500, m}, Start, Start, false, 0},
        {"inverted window", {600, 500, m}, Start + Span, Start, false, 0},
        {"no plot height", {600, 50, m}, Start, Start + Span, false, 0},
        {"no plot width", {88, 500, m}, Start, Start + Span, false, 0},
        {"a window too short for a pixel",
         {600, 500, m},
         Start,
         Start + std::numeric_limits<Extended>::denorm_min(),
         false,
         0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        TChartLayout l = r.layout;
        l.SetTimeAxis(r.start, r.end, r.end - r.start);
        EXPECT_EQ(l.TimeAxisValid(), r.valid);
        // The start is kept even when the axis is rejected.
        EXPECT_EQ(l.StartTime(), r.start);
        // Without a valid axis there is no pixel scale, so the mappings are checked for valid rows
        // only.
        if (!r.valid)
            continue;
        EXPECT_EQ(l.TimePerPixel(), r.timePerPixel);
        EXPECT_EQ(l.TimeToX(r.start), 50);
        EXPECT_EQ(l.TimeToX(r.start + 100 * Pixel), 150);
        EXPECT_EQ(l.TimeToX(r.start + 99.5L * Pixel), 149); // toward zero
        // A billion days is about 8.2e12 pixels to the left, far outside int.
        EXPECT_EQ(l.TimeToX(r.start - 1e9L), INT_MIN);      // saturated
    }
}

TEST(ChartLayout, XToTimeClampsIntoThePlotEvenBeyondTheIntRange)
{
    // One day long, so the expected time is 45000 plus the fraction of the plot crossed: x 320
    // gives (320 - 50) / 540 = 0.5.
    const TTimeWindow w {45000, 45001, 1};
    const struct
    {
        const char *name;
        // With INT_MIN on the left and INT_MAX on the right the plot is 601 pixels wide but starts
        // at -2^31, so x 300 lies beyond its right edge and gives the window's end.
        TChartMargins margins;
        int x;
        Extended time;
    } rows[] = {
        {"left edge", {50, 10, 10, 40}, 50, 45000},
        {"middle", {50, 10, 10, 40}, 320, 45000.5L},
        {"left margin", {50, 10, 10, 40}, 0, 45000},
        {"right of the plot", {50, 10, 10, 40}, 900, 45001},
        {"plot 2^32 + 600 wide: its middle", {INT_MIN, 10, INT_MIN, 40}, 300, 45000.5L},
        {"width less INT_MIN overflows int", {INT_MIN, 10, INT_MAX, 40}, 300, 45001},
        {"INT_MAX on the left", {INT_MAX, 10, INT_MIN, 40}, 300, 45000},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<Extended> t = TChartLayout(600, 500, r.margins).XToTime(w, r.x);
        // Fatal, since the next line dereferences the result.
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(*t, r.time);
    }
    // 60 - 50 - 10 leaves no width, so even an x between the margins has no time.
    EXPECT_FALSE(TChartLayout(60, 500, Ordinary).XToTime(w, 55).has_value());
}

TEST(ChartLayout, ValueAxisAndCurveScale)
{
    // 0..450 on a 450-pixel plot (rows 10..460): one value per pixel row.
    TChartLayout l(600, 500, Ordinary);
    l.SetValueAxis(0, 450);
    EXPECT_EQ(l.PixelsPerValue(), 1);
    EXPECT_EQ(l.ValueToY(0), 460);
    EXPECT_EQ(l.ValueToY(100), 360);
    EXPECT_EQ(l.ValueToY(450), 10);
    const TCurveScale s = l.CurveScale(0, 450);
    EXPECT_EQ(s.CurveValueToY(100), 360);
    EXPECT_EQ(s.CurveValueToY(1000), 10);   // above the scale: the top edge
    EXPECT_EQ(s.CurveValueToY(-1000), 460); // below: the bottom edge

    // Scales that cannot be drawn keep their bounds but get zero pixels per value.
    const struct
    {
        const char *name;
        TChartLayout layout;
        Extended min, max;
    } empty[] = {
        {"empty scale", {600, 500, Ordinary}, 5, 5},
        {"inverted scale", {600, 500, Ordinary}, 10, 0},
        {"no plot", {600, 50, Ordinary}, 0, 100},
    };
    for (const auto &r : empty) {
        SCOPED_TRACE(r.name);
        TChartLayout e = r.layout;
        e.SetValueAxis(r.min, r.max);
        EXPECT_EQ(e.AxisMin(), r.min);
        EXPECT_EQ(e.AxisMax(), r.max);
        EXPECT_EQ(e.PixelsPerValue(), 0);
    }

    // The value mappings follow the frame (the control's height), not the render size.
    TChartLayout lagging(600, 300, Ordinary, 600, 500);
    lagging.SetValueAxis(0, 250);
    // This factor uses the rendered plot height, 300 - 50 = 250 pixels over 250 values; the
    // frame's 450 would give 1.8.
    EXPECT_EQ(lagging.PixelsPerValue(), 1);
    // The baseline is the control's, 500 - 40 = 460; the render height would put it at 260.
    EXPECT_EQ(lagging.ValueToY(0), 460);
    // The curve scale spans the frame's 450 rows, so its top value lands on 460 - 450 = 10.
    EXPECT_EQ(lagging.CurveScale(0, 450).CurveValueToY(450), 10);
}

} // namespace
