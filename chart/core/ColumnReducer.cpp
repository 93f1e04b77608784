#include "chart/core/ColumnReducer.h"

#include "chart/core/MinMaxSummary.h"
#include "chart/core/SampleBuffer.h"
#include "chart/core/SortedSearch.h"

#include <limits>

void ColumnReducer::Begin(TDateTime StartTime, TDateTime ColumnTime)
{
    FColumnTime = ColumnTime;
    OpenColumn(StartTime);
    FRestartBelow = -std::numeric_limits<TDateTime>::infinity();
    FLastStride = 0;
}

void ColumnReducer::OpenColumn(TDateTime ColumnStart)
{
    FColumnStart = ColumnStart;
    FLimit = FColumnStart + FColumnTime;
    FCount = 0;
    FLargest = -std::numeric_limits<Single>::infinity();
    FSmallest = std::numeric_limits<Single>::infinity();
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
    OpenColumn(T);
    FRestartBelow = T;
}

void ColumnReducer::Restart(TDateTime T, Single V)
{
    Finish();
    OpenColumn(T);
    FRestartBelow = T;
    Join(V);
}

void ColumnReducer::AppendColumn(TDateTime ColumnStart)
{
    // A column of NaN only is a gap, and so on a log scale is one without a positive value; one
    // that also holds values at or below 0 reaches down to the bottom edge.
    if (!(FSmallest <= FLargest) || !FScale.Drawable(FLargest)) {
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
    OpenColumn(FColumnStart);
}
