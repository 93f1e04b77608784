/*
 * Runs four conversions from Extended to 64-bit and plain integers over one table of inputs.
 * Truncation goes toward zero, and rounding sends halves to the even neighbour. Values out of
 * range stop at the nearest limit of the result type, and NaN gives 0.
 */
#include "platform/Numeric.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr std::int64_t I64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t I64Min = std::numeric_limits<std::int64_t>::min();

struct Case
{
    const char *name;
    Extended x;
    std::int64_t trunc;
    std::int64_t round;
    // The int columns have their own limits: 3e9 fits 64 bits unchanged but becomes INT_MAX as an
    // int.
    int truncInt;
    int roundInt;
};

const Case Cases[] = {
    {"zero", 0.0L, 0, 0, 0, 0},
    {"positive fraction", 2.7L, 2, 3, 2, 3},
    {"negative fraction", -2.7L, -2, -3, -2, -3},
    {"half to even, down", 2.5L, 2, 2, 2, 2},
    {"half to even, up", 3.5L, 3, 4, 3, 4},
    {"negative half", -2.5L, -2, -2, -2, -2},
    {"beyond int", 3e9L, 3000000000LL, 3000000000LL, INT_MAX, INT_MAX},
    {"below int", -3e9L, -3000000000LL, -3000000000LL, INT_MIN, INT_MIN},
    {"int64 edge", 9223372036854775807.0L, I64Max, I64Max, INT_MAX, INT_MAX},
    {"beyond int64", 1e30L, I64Max, I64Max, INT_MAX, INT_MAX},
    {"below int64", -1e30L, I64Min, I64Min, INT_MIN, INT_MIN},
    {"exactly int64 min", -9223372036854775808.0L, I64Min, I64Min, INT_MIN, INT_MIN},
    {"+inf", Inf, I64Max, I64Max, INT_MAX, INT_MAX},
    {"-inf", -Inf, I64Min, I64Min, INT_MIN, INT_MIN},
    {"NaN", NaN, 0, 0, 0, 0},
};

TEST(Numeric, TruncAndRoundSaturate)
{
    for (const Case &c : Cases) {
        // Names the failing row, since the four checks are shared by the whole table.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Trunc(c.x), c.trunc);
        EXPECT_EQ(Round(c.x), c.round);
        EXPECT_EQ(TruncInt(c.x), c.truncInt);
        EXPECT_EQ(RoundInt(c.x), c.roundInt);
    }
}

} // namespace
