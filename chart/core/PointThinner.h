#pragma once
// One point per pixel of time: a curve's sample is appended only when it lies at least one
// pixel's time after the last appended one (after the start time, for the first), so a curve
// never has more points than the plot has pixels, whatever the data density.

#include "chart/core/KymoAxes.h"
#include "chart/core/OffScaleColumns.h"
#include "platform/Types.h"

class SampleBuffer;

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
    }

    // Samples whose times never decrease, also from one call to the next: the same points as Add
    // for each, the skipped samples jumped over by search.
    void AddSorted(const TDateTime *T, const Single *V, std::int64_t N);
    // Slots [From, To) of a buffer whose times never decrease, likewise.
    void AddSorted(const SampleBuffer &Samples, std::int64_t From, std::int64_t To);

private:
    void Append(TDateTime T, Single V)
    {
        if (!FScale.Drawable(V)) {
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
