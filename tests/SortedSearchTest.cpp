/*
 * Compares GallopFirst and GallopFirstNear with std::partition_point over every subrange of a
 * small sorted array, to show that a guess may change the way of the search but not its answer.
 */
#include "chart/core/SortedSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Every range and every guess, against the standard partition point, over arrays with repeats.
TEST(SortedSearch, FindsTheFirstPastTheBoundWhereverTheGuess)
{
    const std::vector<int> values = {1, 1, 2, 3, 3, 3, 5, 8, 8, 9, 12, 12, 12, 12, 20};
    const auto n = static_cast<std::int64_t>(values.size());
    // Bound 0 is passed by every value, so the answer is lo; 21 by none, so it is hi. An empty
    // range answers lo.
    for (int bound = 0; bound <= 21; ++bound) {
        const auto isPast
            = [&](std::int64_t k) { return values[static_cast<std::size_t>(k)] >= bound; };
        for (std::int64_t lo = 0; lo <= n; ++lo) {
            for (std::int64_t hi = lo; hi <= n; ++hi) {
                const std::int64_t expected
                    = std::partition_point(values.begin() + lo, values.begin() + hi,
                                           [&](int v) { return v < bound; })
                    - values.begin();
                EXPECT_EQ(GallopFirst(lo, hi, isPast), expected);
                // Guesses up to two places outside the range are allowed too.
                for (std::int64_t guess = lo - 2; guess <= hi + 2; ++guess)
                    EXPECT_EQ(GallopFirstNear(lo, hi, guess, isPast), expected)
                        << "bound " << bound << " in [" << lo << ", " << hi << ") from " << guess;
            }
        }
    }
}

} // namespace
