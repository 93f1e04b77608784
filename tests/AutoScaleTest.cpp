// Automatic value scales: the import's and the optimise button's.
#include "shared/AutoScale.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// The factors are 1.01 and 0.99, chosen by sign so that each end moves away from the data: a
// positive maximum takes 1.01 and a negative one 0.99, the minimum the reverse. Data from -20 to
// -10 thus gives -20.2 and -9.9.
TEST(AutoScale, ImportScalesWidenAwayFromTheData)
{
    // Where a product is written out, it is formed with long double factors and narrowed once,
    // because the comparisons below are exact and an extra rounding could change the last bit.
    const struct
    {
        const char *Name;
        Single Max, Min;
        Single ScaleMax, ScaleMin;
    } cases[] = {
        {"positive data keeps the plain products", 50, 2, 50.5f, 1.98f},
        {"exchange rates", 1.8291f, 1.1851f, static_cast<Single>(1.8291f * 1.01L),
         static_cast<Single>(1.1851f * 0.99L)},
        {"negative data from -20 to -10", -10, -20, -9.9f, -20.2f},
        {"a sine keeps its troughs", 1, -1, 1.01f, -1.01f},
        {"weather: negative minimum", 30.6f, -7.1f, static_cast<Single>(30.6f * 1.01L),
         static_cast<Single>(-7.1f * 1.01L)},
        {"constant 0 gets 0 ± 1", 0, 0, 1, -1},
        {"constant 5 keeps the products", 5, 5, 5.05f, 4.95f},
        {"constant -5 widens both ways", -5, -5, -4.95f, -5.05f},
        {"a constant the factors cannot move gets ± 1", FLT_TRUE_MIN, FLT_TRUE_MIN, 1, -1},
        {"extremes of the float range are clamped", 3.4e38f, -3.4e38f, FLT_MAX, -FLT_MAX},
        {"the largest float stays", FLT_MAX, FLT_MAX, FLT_MAX,
         static_cast<Single>(FLT_MAX * 0.99L)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSingleScale s = ImportScale(c.Max, c.Min);
        EXPECT_EQ(s.Max, c.ScaleMax);
        EXPECT_EQ(s.Min, c.ScaleMin);
        // Holds for constant data too: 0 times either factor is still 0, so that case expects 1
        // and -1 instead.
        EXPECT_LT(s.Min, s.Max);
    }
}

// Same sign rule with 1.1 and 0.9: a top of -10 becomes -9, a bottom of -20 becomes -22. The last
// case would reach 3.74e38 and is held at FLT_MAX.
TEST(AutoScale, OptimizeFactorsSwapForNegativeExtremes)
{
    const struct
    {
        const char *Name;
        Extended Max, Min;
        Extended Top, Bottom;
    } cases[] = {
        {"positive: the plain products", 50, 2, 50 * 1.1L, 2 * 0.9L},
        {"negative maximum and minimum", -10, -20, -10 * 0.9L, -20 * 1.1L},
        {"a sine", 1, -1, 1.1L, -1.1L},
        {"beyond the float range", 3.4e38L, -3.4e38L, FLT_MAX, -static_cast<Extended>(FLT_MAX)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ScaleTop(c.Max, OptimizeScaleFactors), c.Top);
        EXPECT_EQ(ScaleBottom(c.Min, OptimizeScaleFactors), c.Bottom);
    }
}

} // namespace
