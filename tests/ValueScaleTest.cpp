/*
 * Checks the value axis of a curve in its logarithmic and linear forms, mostly through tables of
 * cases. ValueScale holds the two ends and whether the scale really is logarithmic; TCurveScale
 * takes it together with the plot's edges and turns values into pixel rows. The tests cover that
 * mapping and its gaps, then the ends a log scale accepts, and last the values, shifts, zooms and
 * ticks computed from the ends. A log scale asked for with ends it cannot use becomes linear, and
 * several tests rely on that fallback.
 */
#include "chart/core/ValueScale.h"
#include "chart/core/KymoAxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr Single NaNf = std::numeric_limits<Single>::quiet_NaN();
constexpr Extended Inf = std::numeric_limits<Extended>::infinity();

// A plot of 384 rows from y 10 to 394: three decades are 128 rows each, exactly.
constexpr int Top = 10, Height = 394, Bottom = 0, PlotRows = 384;

TCurveScale LogCurve(Single Min, Single Max)
{
    TCurveScale s;
    // y grows downward, so Min lands on Height and Max on Top. Ends that a log scale cannot use
    // would give a linear curve here without any error, so callers pass positive, rising ends.
    s.SetCurveScale(ValueScale(Min, Max, true), Height, Top, Bottom);
    return s;
}

TEST(ValueScale, LogMappingPutsDecadesAtEqualSpacingAndTheEndsOnTheEdges)
{
    // On 1 .. 1000 a value within the scale belongs on row Height - 128 * log10(V): 10 gives 394 -
    // 128 = 266, 100 gives 138. On 0.01 .. 10 the value 1 is two decades above the bottom and
    // lands on 138 too. The factor 1.0001 keeps the one-row case clearly past its boundary,
    // whatever the rounding of Single does.
    const struct
    {
        const char *Name;
        Single Min, Max, V;
        int Y;
    } cases[] = {
        {"bottom end", 1, 1000, 1, Height},
        {"first decade", 1, 1000, 10, Height - 128},
        {"second decade", 1, 1000, 100, Height - 256},
        {"top end", 1, 1000, 1000, Top},
        {"a ratio of 10^(1/128) is one row", 1, 1000, std::pow(10.0f, 1.0f / 128) * 1.0001f,
         Height - 1},
        {"above the scale on the top edge", 1, 1000, 5000, Top},
        {"below the scale on the bottom edge", 1, 1000, 0.5f, Height},
        {"0 on the bottom edge", 1, 1000, 0, Height},
        {"negative on the bottom edge", 1, 1000, -3, Height},
        {"NaN on the bottom edge", 1, 1000, NaNf, Height},
        {"the same ratios elsewhere", 0.01f, 10, 1, Height - 256},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LogCurve(c.Min, c.Max).CurveValueToY(c.V), c.Y) << c.Name;
}

TEST(ValueScale, ValuesALogScaleCannotShowAreGaps)
{
    const TCurveScale log = LogCurve(1, 1000);
    EXPECT_TRUE(log.IsLog());
    // These have no finite logarithm. Drawable has to tell them apart, because CurveValueToY still
    // returns a row for them, the bottom edge.
    for (Single v : {0.0f, -0.0f, -1.0f, NaNf})
        EXPECT_FALSE(log.Drawable(v)) << v;
    // Lying outside 1 .. 1000 does not make a gap: such values are held at an edge of the plot and
    // stay drawable.
    for (Single v : {1e-30f, 0.5f, 1.0f, 1e30f})
        EXPECT_TRUE(log.Drawable(v)) << v;

    // A linear scale draws them all, the same scale as the plain one.
    TCurveScale plain, linear;
    plain.SetCurveScale(-10, 110, Height, Top, Bottom);
    // The negative minimum rules out a log scale, so this request ends up linear.
    linear.SetCurveScale(ValueScale(-10, 110, true), Height, Top, Bottom);
    EXPECT_FALSE(linear.IsLog());
    for (Single v : {-20.0f, -10.0f, 0.0f, 37.3f, 110.0f, NaNf}) {
        EXPECT_TRUE(linear.Drawable(v)) << v;
        // Rows are integers, so this comparison works for NaN too, where comparing the values
        // themselves would fail.
        EXPECT_EQ(linear.CurveValueToY(v), plain.CurveValueToY(v)) << v;
    }
}

TEST(ValueScale, LogScaleNeedsPositiveRisingEnds)
{
    const QString min = QStringLiteral("ScaleMin must be above 0 for a log scale");
    const QString rising = QStringLiteral("ScaleMax must be above ScaleMin for a log scale");
    // NaN must get the same message as 0, although a plain test for Min <= 0 is false for it. An
    // infinite maximum does lie above the minimum, so it needs a message of its own.
    const struct
    {
        const char *Name;
        Extended Min, Max;
        QString Problem;
    } cases[] = {
        {"1 .. 1000", 1, 1000, {}},
        {"tiny positive", 1e-30L, 1e-29L, {}},
        {"ScaleMin 0", 0, 100, min},
        {"the default -10 .. 110", -10, 110, min},
        {"ScaleMin NaN", std::numeric_limits<Extended>::quiet_NaN(), 100, min},
        {"flat", 10, 10, rising},
        {"inverted", 100, 10, rising},
        {"ScaleMax infinite", 1, Inf, QStringLiteral("ScaleMax must be finite for a log scale")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ValueScale::LogProblem(c.Min, c.Max), c.Problem) << c.Name;
        // The constructor must agree with LogProblem: the scale is logarithmic exactly when no
        // problem is reported.
        EXPECT_EQ(ValueScale(c.Min, c.Max, true).IsLog(), c.Problem.isEmpty()) << c.Name;
        EXPECT_FALSE(ValueScale(c.Min, c.Max, false).IsLog()) << c.Name;
    }
}

TEST(ValueScale, ValueAtInvertsTheMapping)
{
    const ValueScale log(1, 1000, true), linear(-10, 110, false);
    // ValueAt takes a fraction of the scale's length, 0 at the bottom and 1 at the top. A third of
    // three decades is one decade, so 1000^(1/3) gives 10. The tolerances grow with the value.
    EXPECT_NEAR(static_cast<double>(log.ValueAt(0)), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(log.ValueAt(1.0L / 3)), 10, 1e-14);
    EXPECT_NEAR(static_cast<double>(log.ValueAt(1)), 1000, 1e-12);
    EXPECT_EQ(linear.ValueAt(0.5L), 50);
}

TEST(ValueScale, ShiftsAndZoomsMoveALogScaleByRatios)
{
    // A shift adds on a linear scale and multiplies on a log one: half of 0 .. 100 adds 50, a
    // third of 1 .. 1000 multiplies both ends by 10. A zoom scales the distances from its anchor:
    // -10 .. 110 around 50 by 0.8 gives 50 - 48 and 50 + 48, and 1 .. 10000 around 100 by 0.5
    // leaves one decade on either side.
    const struct
    {
        const char *Name;
        bool Log;
        std::pair<Extended, Extended> Ends, Expected;
    } cases[] = {
        {"linear shift by half", false, ValueScale(0, 100, false).Shifted(0.5L), {50, 150}},
        {"log shift by a third: a decade",
         true,
         ValueScale(1, 1000, true).Shifted(1.0L / 3),
         {10, 10000}},
        {"log shift down", true, ValueScale(1, 1000, true).Shifted(-2.0L / 3), {0.01L, 10}},
        {"linear zoom in around the middle",
         false,
         ValueScale(-10, 110, false).ZoomedAround(0.5L, 0.8L),
         {2, 98}},
        {"log zoom in around the middle",
         true,
         ValueScale(1, 10000, true).ZoomedAround(0.5L, 0.5L),
         {10, 1000}},
        {"log zoom out around the bottom",
         true,
         ValueScale(1, 100, true).ZoomedAround(0, 2),
         {1, 10000}},
    };
    for (const auto &c : cases) {
        // The quotient makes the tolerance relative, so 0.01 and 10000 are held to the same
        // precision.
        EXPECT_NEAR(static_cast<double>(c.Ends.first / c.Expected.first), 1, 1e-15) << c.Name;
        EXPECT_NEAR(static_cast<double>(c.Ends.second / c.Expected.second), 1, 1e-15) << c.Name;
    }
}

TEST(ValueScale, LogTicks)
{
    // The narrowest gap of 1, 2, 5, 10 is 0.301 decades. At 100 rows per decade that is 30, under
    // the label distance of 50; at 200 it is 60 and fits. Crowded decades are thinned to every
    // second or fifth, at exponents divisible by the step: 120 rows over nine decades give 13
    // each, so five are needed. A tick may sit on the lower end but none is expected on the upper.
    const struct
    {
        const char *Name;
        Single Min, Max;
        int PlotHeight, LabelDistance;
        std::vector<Extended> Ticks;
    } cases[] = {
        {"decades when 2 and 5 do not fit", 1, 1000, 300, 50, {1, 10, 100}},
        {"2 and 5 where they fit", 1, 1000, 600, 50, {1, 2, 5, 10, 20, 50, 100, 200, 500}},
        {"0.5 .. 50 starts on its end", 0.5f, 50, 400, 50, {0.5L, 1, 2, 5, 10, 20}},
        {"2 .. 8, below one decade", 2, 8, 400, 50, {2, 5}},
        {"2 .. 8 on a tall plot: every mantissa", 2, 8, 2000, 50, {2, 3, 4, 5, 6, 7}},
        {"1e-3 .. 1e6, every decade",
         1e-3f,
         1e6f,
         900,
         50,
         {1e-3L, 1e-2L, 1e-1L, 1, 10, 100, 1e3L, 1e4L, 1e5L}},
        {"1e-3 .. 1e6, every second decade", 1e-3f, 1e6f, 300, 50, {1e-2L, 1, 100, 1e4L}},
        {"1e-3 .. 1e6, every fifth decade", 1e-3f, 1e6f, 120, 50, {1, 1e5L}},
        {"no tick inside", 6.2f, 6.9f, 100, 50, {}},
        {"no label distance", 1, 1000, 300, 0, {}},
        {"no plot", 1, 1000, 0, 50, {}},
    };
    for (const auto &c : cases) {
        const std::vector<Extended> ticks
            = ValueScale(c.Min, c.Max, true).LogTicks(c.PlotHeight, c.LabelDistance);
        // Stops here on a mismatch, since the loop below indexes both lists by the same n.
        ASSERT_EQ(ticks.size(), c.Ticks.size()) << c.Name;
        for (std::size_t n = 0; n < ticks.size(); ++n)
            EXPECT_NEAR(static_cast<double>(ticks[n] / c.Ticks[n]), 1, 1e-15)
                << c.Name << " tick " << n;
    }
    // A scale that fell back to linear has no log ticks.
    EXPECT_TRUE(ValueScale(-10, 110, true).LogTicks(450, 50).empty());
}

} // namespace
