#include "chart/core/PointThinner.h"

#include "chart/core/SampleBuffer.h"
#include "chart/core/SortedSearch.h"

void PointThinner::AddSorted(const TDateTime *T, const Single *V, std::int64_t N)
{
    for (std::int64_t i = 0;; ++i) {
        const std::int64_t next = GallopFirstNear(i, N, i + FLastStride,
                                                  [&](std::int64_t k) { return T[k] >= FLimit; });
        FLastStride = next - i;
        i = next;
        if (i == N)
            return;
        Append(T[i], V[i]);
    }
}

void PointThinner::AddSorted(const SampleBuffer &Samples, std::int64_t From, std::int64_t To)
{
    Samples.ForEachRun(
        From, To, [&](const TDateTime *t, const Single *v, std::int64_t n) { AddSorted(t, v, n); });
}
