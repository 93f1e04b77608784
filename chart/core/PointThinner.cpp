/*
 * Thins time-ordered samples to points at least a pixel's time apart, searching for each next
 * sample at or past FLimit instead of testing all of them. Both AddSorted overloads feed
 * AddSortedBy, which leaves appending, and moving FLimit on, to Append. FLimit and FLastStride
 * carry over between calls, so consecutive stretches join up.
 */
#include "chart/core/PointThinner.h"

#include "chart/core/SampleBuffer.h"
#include "chart/core/SortedSearch.h"

#include <algorithm>
#include <cmath>

template<typename TimeAtF, typename ValueAtF, typename SkippedNaNF>
void PointThinner::AddSortedBy(std::int64_t From, std::int64_t To, TimeAtF TimeAt, ValueAtF ValueAt,
                               SkippedNaNF SkippedNaN)
{
    for (std::int64_t i = From;; ++i) {
        // With ten evenly spaced samples per pixel, each search skips nine, so the next guess
        // lands right on the answer.
        const std::int64_t next = GallopFirstNear(
            i, To, i + FLastStride, [&](std::int64_t k) { return TimeAt(k) >= FLimit; });
        FLastStride = next - i;
        // Comes before the end test so that a NaN among the last skipped samples still breaks the
        // curve.
        if (next > i && SkippedNaN(i, next))
            AppendCurveGap(FPoints);
        i = next;
        if (i == To)
            return;
        Append(TimeAt(i), ValueAt(i));
    }
}

void PointThinner::AddSorted(const TDateTime *T, const Single *V, std::int64_t N)
{
    AddSortedBy(
        0, N, [T](std::int64_t k) { return T[k]; }, [V](std::int64_t k) { return V[k]; },
        [V](std::int64_t from, std::int64_t to) {
            return std::any_of(V + from, V + to, [](Single v) { return std::isnan(v); });
        });
}

void PointThinner::AddSorted(const SampleBuffer &Samples, std::int64_t From, std::int64_t To)
{
    // Data without NaN, the common case, never looks at the values it skips.
    if (!Samples.AnyNaN(From, To)) {
        // A wrapped ring arrives as two runs; FLimit persists across the seam.
        Samples.ForEachRun(From, To, [&](const TDateTime *t, const Single *v, std::int64_t n) {
            AddSortedBy(
                0, n, [t](std::int64_t k) { return t[k]; }, [v](std::int64_t k) { return v[k]; },
                [](std::int64_t, std::int64_t) { return false; });
        });
        return;
    }
    // Works in slots, not pointers, because AnyNaN takes slot ranges.
    AddSortedBy(
        From, To, [&](std::int64_t k) { return Samples.TimeAt(k); },
        [&](std::int64_t k) { return Samples.ValueAt(k); },
        [&](std::int64_t from, std::int64_t to) { return Samples.AnyNaN(from, to); });
}
