#include "chart/core/ColumnReducer.h"

#include "chart/core/MinMaxSummary.h"
#include "chart/core/SampleBuffer.h"
#include "chart/core/SortedSearch.h"

#include <limits>

void ColumnReducer::Begin(TDateTime StartTime, TDateTime ColumnTime)
{
    FColumnTime = ColumnTime;
    FColumnStart = StartTime;
    FLimit = FColumnStart + FColumnTime;
    FRestartBelow = -std::numeric_limits<TDateTime>::infinity();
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

void ColumnReducer::AddSorted(const SampleBuffer &Samples, std::int64_t From, std::int64_t To)
{
    std::int64_t i = From;
    while (i < To) {
        // Columns of evenly spaced samples hold about as many as the last one: a search from
        // there touches a few slots near the answer instead of a path through the whole column.
        const std::int64_t closer = GallopFirstNear(
            i, To, i + FLastStride, [&](std::int64_t k) { return !(Samples.TimeAt(k) < FLimit); });
        FLastStride = closer - i;
        // Long columns of deep buffers end in memory that no cache holds: the end of the column
        // after next is asked for now, so that its misses overlap this column's work (BM_Kymo at
        // 10^8 samples in bench/RenderBench.cpp shows it).
        if (FLastStride >= PrefetchStride)
            Samples.PrefetchNear(closer + 2 * (FLastStride + 1));
        if (closer > i) {
            Join(Samples.ValueAt(i));
            Samples.FoldValues(i + 1, closer, FLargest, FSmallest);
            FCount += closer - i - 1;
        }
        if (closer == To)
            return;
        Close(Samples.TimeAt(closer), Samples.ValueAt(closer));
        i = closer + 1;
    }
}

void ColumnReducer::Close(TDateTime T, Single V)
{
    Join(V);
    AppendColumn(FCount == 1 ? T : FColumnStart);
    FColumnStart = T;
    FRestartBelow = T;
    FLimit = FColumnStart + FColumnTime;
    FCount = 0;
}

void ColumnReducer::Restart(TDateTime T, Single V)
{
    Finish();
    FColumnStart = T;
    FRestartBelow = T;
    FLimit = FColumnStart + FColumnTime;
    Join(V);
}

void ColumnReducer::AppendColumn(TDateTime ColumnStart)
{
    // On a log scale a column without a positive value is a gap; one that also holds values at
    // or below 0 reaches down to the bottom edge.
    if (!FScale.Drawable(FLargest)) {
        AppendCurveGap(FPoints);
        return;
    }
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
