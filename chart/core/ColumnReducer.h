#pragma once
// Adaptive plotting: reduces a curve's samples to one vertical stroke per column of time, from the
// column's largest to its smallest value, so that dense data shows its full envelope at a drawing
// cost bounded by the plot width.
//
// A column is ColumnTime days wide, measured from the time of the sample that closed the previous
// column (the start time for the first). A sample at or beyond the column's end closes it and
// counts in its extremes; the next column then starts, empty, at that sample's time. A closed
// column appends (x of its start, y of its largest), (x of its start, y of its smallest); one
// closed by a lone sample appends that sample's point twice, at the sample's own x.
//
// NaN, a missing value, never enters a column's extremes: a column of NaN and values draws the
// values' stroke, and a column of NaN only breaks the curve there (CurveGap).

#include "chart/core/KymoAxes.h"
#include "chart/core/OffScaleColumns.h"
#include "platform/Types.h"

class SampleBuffer;

#include <cstdint>
#include <vector>

class ColumnReducer
{
public:
    // Appends to Points (owned by the caller, never cleared here), mapping through Time and Scale.
    ColumnReducer(const TTimeAxis &Time, const TCurveScale &Scale, std::vector<TPoint> &Points)
        : FTime(Time)
        , FScale(Scale)
        , FPoints(Points)
    {
    }

    // Starts at StartTime (days) with columns ColumnTime days wide; no column is open.
    void Begin(TDateTime StartTime, TDateTime ColumnTime);

    // Every closed column's extremes are also noted in Marks from now on (nullptr: none).
    void NoteOffScale(OffScaleColumns *Marks) { FMarks = Marks; }

    // One sample, in curve order; times in any order. A time before the start of a column that a
    // sample began (a clock set back) ends the open column and starts the next one at its own
    // time; samples before the start time join the first column.
    void Add(TDateTime T, Single V)
    {
        if (T < FRestartBelow)
            Restart(T, V);
        else if (T < FLimit)
            Join(V);
        else
            Close(T, V);
    }

    // Samples whose times never decrease, also from one call to the next: the same points as Add
    // for each, but column ends are found by search and the values in between are folded without
    // looking at their times.
    void AddSorted(const TDateTime *T, const Single *V, std::int64_t N);
    // Slots [From, To) of a buffer whose times never decrease, likewise; the values of a long
    // column are folded from the buffer's block extremes, at a cost that hardly grows with them.
    void AddSorted(const SampleBuffer &Samples, std::int64_t From, std::int64_t To);

    // Closes the open column, if it holds samples.
    void Finish();

private:
    // Samples per column from which the next columns' memory is asked for ahead: from two
    // summary blocks on, neighbouring column ends share no cache lines (BM_Kymo with eight
    // channels of 10^6 samples in bench/RenderBench.cpp chose the value).
    static constexpr std::int64_t PrefetchStride = 128;

    void Join(Single V)
    {
        ++FCount;
        if (V > FLargest)
            FLargest = V;
        if (V < FSmallest)
            FSmallest = V;
    }
    void Close(TDateTime T, Single V);
    void Restart(TDateTime T, Single V);
    void AppendColumn(TDateTime ColumnStart);
    // An empty column at ColumnStart; its extremes stay apart until a value that is no NaN.
    void OpenColumn(TDateTime ColumnStart);

    const TTimeAxis &FTime;
    const TCurveScale &FScale;
    std::vector<TPoint> &FPoints;
    TDateTime FColumnTime = 0;
    TDateTime FColumnStart = 0;   // tLast
    TDateTime FLimit = 0;         // FColumnStart + FColumnTime: samples before it join the column
    TDateTime FRestartBelow = 0;  // FColumnStart once a sample began the column, else -infinity
    std::int64_t FCount = 0;      // samples in the open column, NaN included
    Single FLargest = 0;          // -infinity while the column holds no value but NaN
    Single FSmallest = 0;         // +infinity likewise
    std::int64_t FLastStride = 0; // samples the last search moved over: the next one's guess
    OffScaleColumns *FMarks = nullptr;
};
