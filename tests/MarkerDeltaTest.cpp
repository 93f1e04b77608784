/*
 * Checks the difference between two markers, always taken as B minus A: as a text for the time and
 * as an optional number for one channel's value. A marker that is not placed gives an empty text
 * or no value.
 */
#include "shared/MarkerDelta.h"
#include "TestRegional.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr TDateTime A = 45658.5;
// Times count in days, so 2.125 reads as 2 days and 0.125 * 24 = 3 hours.
constexpr TDateTime Second = 1.0 / 86400;

TEST(MarkerDelta, TimeFromAToB)
{
    const ScopedRegional regional(WithDecimalSeparator(u'.'));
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
    // Only the decimal separator changes the text; the colons stay.
    const ScopedRegional comma(WithDecimalSeparator(u','));
    EXPECT_EQ(MarkerDeltaTime(A, A + 1.5 * Second), QStringLiteral("00:00:01,500"));
}

TEST(MarkerDelta, ValueOfOneChannel)
{
    const std::vector<Single> a = {1, 2.5f, 0}, b = {4, -1, 0};
    // B minus A: 4 - 1 = 3, and -1 - 2.5 = -3.5 for the next channel.
    EXPECT_EQ(*MarkerDeltaValue(a, b, 0), 3);
    EXPECT_EQ(*MarkerDeltaValue(a, b, 1), -3.5L);
    EXPECT_FALSE(MarkerDeltaValue({}, b, 0).has_value()); // marker A not placed
    EXPECT_FALSE(MarkerDeltaValue(a, b, 3).has_value());
    EXPECT_FALSE(MarkerDeltaValue(a, b, -1).has_value());
}

} // namespace
