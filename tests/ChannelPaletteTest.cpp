/*
 * Pins the channel colours to a fixed table and proves that they can be told apart. One test
 * compares each index with the table and checks wrapping in both directions; the other converts
 * colours to Lab and searches all pairs for the smallest distance.
 */
#include "chart/core/ChannelPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Lab
{
    double L, A, B;
};

// sRGB (D65) to CIE L*a*b*.
Lab ToLab(TColor C)
{
    const auto linear = [](int byte) {
        const double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Red is the low byte and blue the third, so 0x2B8EF2 is red 0xF2, green 0x8E, blue 0x2B.
    const double r = linear(C & 0xFF), g = linear(C >> 8 & 0xFF), b = linear(C >> 16 & 0xFF);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // Both branches meet at t = 216/24389, where each gives 6/29, so dark colours cause no jump.
    const auto f
        = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE76(TColor P, TColor Q)
{
    const Lab p = ToLab(P), q = ToLab(Q);
    return std::hypot(p.L - q.L, p.A - q.A, p.B - q.B);
}

TEST(ChannelPalette, TableauTenInOrderAndCycling)
{
    const std::array<TColor, 10> tableau = {
        RGBColor(0x4E, 0x79, 0xA7), RGBColor(0xF2, 0x8E, 0x2B), RGBColor(0xE1, 0x57, 0x59),
        RGBColor(0x76, 0xB7, 0xB2), RGBColor(0x59, 0xA1, 0x4F), RGBColor(0xED, 0xC9, 0x48),
        RGBColor(0xB0, 0x7A, 0xA1), RGBColor(0xFF, 0x9D, 0xA7), RGBColor(0x9C, 0x75, 0x5F),
        RGBColor(0xBA, 0xB0, 0xAC),
    };
    // Fatal, because the loop below takes ten as both table length and period.
    ASSERT_EQ(ChannelPalette::Size, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ChannelPalette::Color(i), tableau[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(ChannelPalette::Color(i + 10), ChannelPalette::Color(i)) << i;
        // Negative indices wrap upwards: -1 gives colour 9, where a bare % would yield -1.
        EXPECT_EQ(ChannelPalette::Color(i - 10), ChannelPalette::Color(i)) << i;
    }
}

// Every pair lies clearly apart for normal colour vision: the closest, teal and grey, are 25.9
// CIE76 units apart (2.3 is a just noticeable difference).
TEST(ChannelPalette, EveryPairClearlyApart)
{
    double closest = 1e9;
    for (int i = 0; i < ChannelPalette::Size; ++i)
        for (int j = i + 1; j < ChannelPalette::Size; ++j)
            closest
                = std::min(closest, DeltaE76(ChannelPalette::Color(i), ChannelPalette::Color(j)));
    EXPECT_GT(closest, 25.0);
    EXPECT_LT(closest, 26.0); // the figure above
    EXPECT_NEAR(DeltaE76(ChannelPalette::Color(3), ChannelPalette::Color(9)), closest, 1e-9);
}

} // namespace
