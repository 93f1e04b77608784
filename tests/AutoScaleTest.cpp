// Automatic value scales: the import's and the optimise button's.
#include "shared/AutoScale.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

TEST(AutoScale, ImportScalesWidenAwayFromTheData)
{
    // The larger factor is 1.01 and the smaller 0.99, swapped for a negative extreme so that the
    // scale moves outward: 50 gives 50.5 and 2 gives 1.98, but -10 gives -9.9 and -20 gives -20.2.
    // FLT_TRUE_MIN times either factor rounds back to itself, which would leave an empty range,
    // hence 1 and -1.
    const struct
    {
        const char *Name;
        Single Max, Min;
        Single ScaleMax, ScaleMin;
    } cases[] = {
        {"positive data keeps the plain products", 50, 2, 50.5f, 1.98f},
        {"exchange rates", 1.8291f, 1.1851f, 1.847391f, 1.173249f},
        {"negative data from -20 to -10", -10, -20, -9.9f, -20.2f},
        {"a sine keeps its troughs", 1, -1, 1.01f, -1.01f},
        {"weather: negative minimum", 30.6f, -7.1f, 30.906f, -7.171f},
        {"constant 0 gets 0 ± 1", 0, 0, 1, -1},
        {"constant 5 keeps the products", 5, 5, 5.05f, 4.95f},
        {"constant -5 widens both ways", -5, -5, -4.95f, -5.05f},
        {"a constant the factors cannot move gets ± 1", FLT_TRUE_MIN, FLT_TRUE_MIN, 1, -1},
        {"extremes of the float range are clamped", 3.4e38f, -3.4e38f, FLT_MAX, -FLT_MAX},
        {"the largest float stays", FLT_MAX, FLT_MAX, FLT_MAX, 3.3687952e38f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSingleScale s = ImportScale(c.Max, c.Min);
        EXPECT_EQ(s.Max, c.ScaleMax);
        EXPECT_EQ(s.Min, c.ScaleMin);
        // Strictly less, because constant data too must end up with a scale of some height.
        EXPECT_LT(s.Min, s.Max);
    }
}

TEST(AutoScale, WindowFitWidensTheRangeByAFortieth)
{
    // A fortieth of the range is added at both ends: 0 to 100 gains 2.5 each way, and -50 to -10
    // gains 1. A single value has no range to take a part of, so 5 gives the same 5.05 and 4.95 as
    // ImportScale.
    const struct
    {
        const char *Name;
        Single Max, Min;
        Single ScaleMax, ScaleMin;
    } cases[] = {
        {"0 to 100", 100, 0, 102.5f, -2.5f},
        {"negative values", -10, -50, -9, -51},
        {"a single value gets the import's scale", 5, 5, 5.05f, 4.95f},
        {"a single 0", 0, 0, 1, -1},
        {"the whole float range stays in it", FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSingleScale s = WindowFitScale(c.Max, c.Min);
        EXPECT_EQ(s.Max, c.ScaleMax);
        EXPECT_EQ(s.Min, c.ScaleMin);
    }
}

// What reaches the chart: the products rounded to a Single, as the decimal products read.
TEST(AutoScale, OptimizeFactorsSwapForNegativeExtremes)
{
    // Here the factors are 1.1 and 0.9: 50 gives 55 and 2 gives 1.8, while -10 gives -9 and -20
    // gives -22. 3.4e38 times 1.1 is 3.74e38, above FLT_MAX, and has to come back as FLT_MAX.
    const struct
    {
        const char *Name;
        Extended Max, Min;
        Single Top, Bottom;
    } cases[] = {
        {"positive: the plain products", 50, 2, 55, 1.8f},
        {"negative maximum and minimum", -10, -20, -9, -22},
        {"a sine", 1, -1, 1.1f, -1.1f},
        {"exchange rates", 1.8291L, 1.1851L, 2.01201f, 1.06659f},
        {"beyond the float range", 3.4e38L, -3.4e38L, FLT_MAX, -FLT_MAX},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Top and bottom are computed by separate calls that each see one extreme, so neither can
        // notice that both are equal.
        EXPECT_EQ(static_cast<Single>(ScaleTop(c.Max, OptimizeScaleFactors)), c.Top);
        EXPECT_EQ(static_cast<Single>(ScaleBottom(c.Min, OptimizeScaleFactors)), c.Bottom);
    }
    // Clamped to the float range exactly, not merely rounded into it.
    EXPECT_EQ(ScaleTop(3.4e38L, OptimizeScaleFactors), static_cast<Extended>(FLT_MAX));
    EXPECT_EQ(ScaleBottom(-3.4e38L, OptimizeScaleFactors), -static_cast<Extended>(FLT_MAX));
}

} // namespace
