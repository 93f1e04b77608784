#pragma once
// One point per pixel of time: a curve's sample is appended only when it lies at least one
// pixel's time after the last appended one (after the start time, for the first), so a curve
// never has more points than the plot has pixels, whatever the data density.
//
// A NaN value is a missing one: the curve breaks there (CurveGap), whether the NaN is appended
// or skipped as within a pixel of the last point, so no line joins the samples around it.

#include "chart/core/KymoAxes.h"
#include "chart/core/OffScaleColumns.h"
#include "platform/Types.h"

class SampleBuffer;

#include <cmath>
#include <cstdint>
#include <vector>

class PointThinner
{
public:
    // Appends to Points (owned by the caller, never cleared here), mapping through Time and Scale.
    PointThinner(const TTimeAxis &Time, const TCurveScale &Scale, std::vector<TPoint> &Points)
        : FTime(Time)
        , FScale(Scale)
        , FPoints(Points)
    {
    }

    // Starts at StartTime (days) with PixelTime days per pixel.
    void Begin(TDateTime StartTime, TDateTime PixelTime)
    {
        FPixelTime = PixelTime;
        FLimit = StartTime + PixelTime;
        FLastStride = 0;
    }

    // Every appended point is also noted in Marks from now on (nullptr: none).
    void NoteOffScale(OffScaleColumns *Marks) { FMarks = Marks; }

    // One sample, in curve order; times in any order. A time a pixel or more before the last
    // appended one (a clock set back) is appended too, so that the curve draws it again.
    void Add(TDateTime T, Single V)
    {
        if (T >= FLimit || T <= FLimit - 2 * FPixelTime)
            Append(T, V);
        else if (std::isnan(V))
            AppendCurveGap(FPoints);
    }

    // Samples whose times never decrease, also from one call to the next: the same points as Add
    // for each, the skipped samples jumped over by search.
    void AddSorted(const TDateTime *T, const Single *V, std::int64_t N);
    // Slots [From, To) of a buffer whose times never decrease, likewise; the skipped samples'
    // values are only looked at (in the buffer's summary) when a NaN is among them.
    void AddSorted(const SampleBuffer &Samples, std::int64_t From, std::int64_t To);

private:
    // The loop of AddSorted over indices [From, To): TimeAt(k) and ValueAt(k) read sample k,
    // SkippedNaN(from, to) tells whether the samples [from, to) jumped over hold a NaN.
    template<typename TimeAtF, typename ValueAtF, typename SkippedNaNF>
    void AddSortedBy(std::int64_t From, std::int64_t To, TimeAtF TimeAt, ValueAtF ValueAt,
                     SkippedNaNF SkippedNaN);

    void Append(TDateTime T, Single V)
    {
        if (!FScale.Plotted(V)) {
            AppendCurveGap(FPoints);
            FLimit = T + FPixelTime;
            return;
        }
        FPoints.push_back({FTime.TimeToX(T), FScale.CurveValueToY(V)});
        FLimit = T + FPixelTime;
        if (FMarks)
            FMarks->Note(FPoints.back().X, V, V);
    }

    const TTimeAxis &FTime;
    const TCurveScale &FScale;
    std::vector<TPoint> &FPoints;
    TDateTime FPixelTime = 0;
    TDateTime FLimit = 0;         // the last appended time plus one pixel's time
    std::int64_t FLastStride = 0; // samples the last search moved over: the next one's guess
    OffScaleColumns *FMarks = nullptr;
};
