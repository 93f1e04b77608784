/*
 * Derives the plot's size and edges and the scales of both axes from the picture sizes and
 * margins. Columns follow the render width, whereas rows are anchored to the frame height with a
 * scale taken from the render's plot height. An axis must be set before its mapping is used.
 */
#include "chart/core/ChartLayout.h"

#include "chart/core/ValueScale.h"
#include "platform/Numeric.h"

#include <cmath>

std::int64_t TChartLayout::PlotWidth64() const
{
    // Widening the first operand makes both subtractions 64-bit. Margins may exceed the picture:
    // width 100 with margins of 60 each gives -20.
    return static_cast<std::int64_t>(FRenderWidth) - FMargins.Left - FMargins.Right;
}

std::int64_t TChartLayout::PlotHeight64() const
{
    return static_cast<std::int64_t>(FRenderHeight) - FMargins.Top - FMargins.Bottom;
}

int TChartLayout::PlotWidth() const
{
    return ClampToInt(PlotWidth64());
}

int TChartLayout::PlotHeight() const
{
    return ClampToInt(PlotHeight64());
}

std::int64_t TChartLayout::PlotRight() const
{
    return static_cast<std::int64_t>(FRenderWidth) - FMargins.Right;
}

std::int64_t TChartLayout::FrameRight() const
{
    return static_cast<std::int64_t>(FFrameWidth) - FMargins.Right;
}

std::int64_t TChartLayout::FrameBottom() const
{
    return static_cast<std::int64_t>(FFrameHeight) - FMargins.Bottom;
}

void TChartLayout::SetTimeAxis(Extended Start, Extended End, Extended TimeSpan)
{
    FStartTime = Start;
    // HasPlot keeps the divisor at 1 or more; 2 days over 800 pixels give 0.0025 days per pixel.
    FTimePerPixel = HasPlot() && Start < End ? TimeSpan / PlotWidth() : 0;
    FTimeAxisValid = FTimePerPixel > 0 && std::isfinite(FTimePerPixel);
}

std::optional<Extended> TChartLayout::XToTime(const TTimeWindow &W, int X) const
{
    return WindowMath::TimeAtPixel(W, X, FMargins.Left, PlotWidth64());
}

void TChartLayout::SetValueAxis(Extended Min, Extended Max)
{
    FAxisMin = Min;
    FAxisMax = Max;
    // A scale of 10 to 30 over 400 pixels gives 20 pixels per value.
    FPixelsPerValue = HasPlot() && Min < Max ? PlotHeight() / (Max - Min) : 0;
}

int TChartLayout::ValueToY(Extended V) const
{
    return TValueAxis(FAxisMin, FPixelsPerValue, FFrameHeight, FMargins.Bottom).ValueToY(V);
}

TCurveScale TChartLayout::CurveScale(Extended Min, Extended Max) const
{
    TCurveScale scale;
    scale.SetCurveScale(Min, Max, FFrameHeight, FMargins.Top, FMargins.Bottom);
    return scale;
}

TCurveScale TChartLayout::CurveScale(const ValueScale &Scale) const
{
    TCurveScale scale;
    scale.SetCurveScale(Scale, FFrameHeight, FMargins.Top, FMargins.Bottom);
    return scale;
}
