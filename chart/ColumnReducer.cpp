#include "chart/ColumnReducer.h"

#include "chart/SortedSearch.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// Folds Values[0..N) into Largest and Smallest exactly as the one-sample rule does
// (v > largest ? v : largest, and so on): a NaN never enters, and a NaN already there stays.
// _mm_max_ps(v, acc) returns acc when either is NaN, which is that rule lane by lane; the lanes
// then agree on every value except the sign of a zero extreme, which maps to the same pixel.
void FoldExtremes(const Single *Values, std::int64_t N, Single &Largest, Single &Smallest)
{
    std::int64_t k = 0;
#if defined(__SSE__)
    if (N >= 16) {
        __m128 hi[4], lo[4];
        for (int a = 0; a < 4; ++a) {
            hi[a] = _mm_set1_ps(Largest);
            lo[a] = _mm_set1_ps(Smallest);
        }
        for (; k + 16 <= N; k += 16) {
            for (int a = 0; a < 4; ++a) {
                const __m128 v = _mm_loadu_ps(Values + k + 4 * a);
                hi[a] = _mm_max_ps(v, hi[a]);
                lo[a] = _mm_min_ps(v, lo[a]);
            }
        }
        const __m128 h = _mm_max_ps(_mm_max_ps(hi[0], hi[1]), _mm_max_ps(hi[2], hi[3]));
        const __m128 l = _mm_min_ps(_mm_min_ps(lo[0], lo[1]), _mm_min_ps(lo[2], lo[3]));
        alignas(16) float hs[4], ls[4];
        _mm_store_ps(hs, h);
        _mm_store_ps(ls, l);
        for (int a = 0; a < 4; ++a) {
            if (hs[a] > Largest)
                Largest = hs[a];
            if (ls[a] < Smallest)
                Smallest = ls[a];
        }
    }
#endif
    for (; k < N; ++k) {
        if (Values[k] > Largest)
            Largest = Values[k];
        if (Values[k] < Smallest)
            Smallest = Values[k];
    }
}

} // namespace

void ColumnReducer::Begin(TDateTime StartTime, TDateTime ColumnTime)
{
    FColumnTime = ColumnTime;
    FColumnStart = StartTime;
    FLimit = FColumnStart + FColumnTime;
    FCount = 0;
    FLastStride = 0;
}

void ColumnReducer::AddSorted(const TDateTime *T, const Single *V, std::int64_t N)
{
    std::int64_t i = 0;
    while (i < N) {
        const std::int64_t closer
            = GallopFirst(i, N, [&](std::int64_t k) { return !(T[k] < FLimit); });
        if (closer > i) {
            Join(V[i]);
            FoldExtremes(V + i + 1, closer - i - 1, FLargest, FSmallest);
            FCount += closer - i - 1;
        }
        if (closer == N)
            return;
        Close(T[closer], V[closer]);
        i = closer + 1;
    }
}

void ColumnReducer::Close(TDateTime T, Single V)
{
    Join(V);
    AppendColumn(FCount == 1 ? T : FColumnStart);
    FColumnStart = T;
    FLimit = FColumnStart + FColumnTime;
    FCount = 0;
}

void ColumnReducer::Restart(TDateTime T, Single V)
{
    Finish();
    FColumnStart = T;
    FLimit = FColumnStart + FColumnTime;
    Join(V);
}

void ColumnReducer::AppendColumn(TDateTime ColumnStart)
{
    const int x = FTime.TimeToX(ColumnStart);
    FPoints.push_back({x, FScale.CurveValueToY(FLargest)});
    FPoints.push_back({x, FScale.CurveValueToY(FSmallest)});
    if (FMarks)
        FMarks->Note(x, FLargest, FSmallest);
}

void ColumnReducer::Finish()
{
    if (FCount > 0)
        AppendColumn(FColumnStart);
    FCount = 0;
}
