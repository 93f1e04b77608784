/*
 * Checks the readouts for the distance between two markers, A and B, taken as B minus A. Times go
 * straight to a text, while values pass through two steps: a difference that may be absent, then
 * its text. A marker not placed, a channel out of range or a NaN gives an empty result and no
 * error. The texts follow the regional decimal separator, so the tests that compare numbers as
 * text set it themselves.
 */
#include "shared/MarkerDelta.h"
#include "TestRegional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr TDateTime A = 45658.5;
constexpr TDateTime Second = 1.0 / 86400;

TEST(MarkerDelta, TimeFromAToB)
{
    const ScopedRegional regional(WithDecimalSeparator(u'.'));
    // Times are in days: 2.125 is 2 days and 3 hours, and 65.25 seconds back is -1:05.250. The 0.4
    // ms case rounds to zero, and the sign must go with it.
    const struct
    {
        const char *name;
        TDateTime a, b;
        const char *text;
    } rows[] = {
        {"same instant", A, A, "00:00:00.000"},
        {"a second and a half", A, A + 1.5 * Second, "00:00:01.500"},
        {"B before A", A, A - 65.25 * Second, "-00:01:05.250"},
        {"days", A, A + 2.125, "2 d 03:00:00.000"},
        {"below half a millisecond: no minus sign", A, A - 0.0004 * Second, "00:00:00.000"},
        {"A not placed", std::nan(""), A, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(MarkerDeltaTime(r.a, r.b), QString::fromLatin1(r.text));
    }
    // Nested in the first setting and undone before it.
    const ScopedRegional comma(WithDecimalSeparator(u','));
    EXPECT_EQ(MarkerDeltaTime(A, A + 1.5 * Second), QStringLiteral("00:00:01,500"));
}

TEST(MarkerDelta, ValueOfOneChannel)
{
    const std::vector<Single> a = {1, 2.5f, 0}, b = {4, -1, 0};
    EXPECT_EQ(*MarkerDeltaValue(a, b, 0), 3);
    EXPECT_EQ(*MarkerDeltaValue(a, b, 1), -3.5L);
    EXPECT_FALSE(MarkerDeltaValue({}, b, 0).has_value()); // marker A not placed
    // Index 3 is one past the last channel.
    EXPECT_FALSE(MarkerDeltaValue(a, b, 3).has_value());
    EXPECT_FALSE(MarkerDeltaValue(a, b, -1).has_value());
}

// The readouts printed the 15 digits of FloatToStr, float noise included ("78.1388473510742").
TEST(MarkerDelta, ReadoutsShowTheDigitsOfTheSingle)
{
    const ScopedRegional comma(WithDecimalSeparator(u','));
    EXPECT_EQ(MarkerValueText(78.1388473510742f), QStringLiteral("78,13885"));
    const std::vector<Single> a = {0.1f, 1}, b = {78.1388473510742f, -2};
    // The noise of both Singles disappears in the rounding to seven digits.
    EXPECT_EQ(MarkerDeltaValueText(*MarkerDeltaValue(a, b, 0)), QStringLiteral("78,03885"));
    EXPECT_EQ(MarkerDeltaValueText(*MarkerDeltaValue(a, b, 1)), QStringLiteral("-3"));
    // Twice the largest Single fits only the wider type, so this text has 15 digits.
    const Single top = std::numeric_limits<Single>::max();
    EXPECT_EQ(MarkerDeltaValueText(*MarkerDeltaValue({-top}, {top}, 0)),
              QStringLiteral("6,80564693277058E38"))
        << "beyond the Single range";
}

// A NaN value is missing: its readout and every difference with it are empty, not "nan".
TEST(MarkerDelta, MissingValuesReadEmpty)
{
    const Single nan = std::numeric_limits<Single>::quiet_NaN();
    EXPECT_EQ(MarkerValueText(nan), QString());
    EXPECT_EQ(MarkerDeltaValueText(std::numeric_limits<Extended>::quiet_NaN()), QString());
    const std::vector<Single> a = {nan, 1}, b = {2, nan};
    EXPECT_FALSE(MarkerDeltaValue(a, b, 0).has_value()) << "NaN at A";
    EXPECT_FALSE(MarkerDeltaValue(a, b, 1).has_value()) << "NaN at B";
}

} // namespace
