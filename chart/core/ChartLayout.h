#pragma once
// The layout of one render of the chart: where the plot lies in the picture and how times and
// values map to its pixels. Every render computes its own (the shown chart's, or a picture's at
// another size), and the drawing and the mouse read it; nothing is saved and restored on the
// widget for a picture. Margins are stored unchecked, so sums of them are taken in 64 bits and
// saturate where they come back as int coordinates.

#include "chart/core/KymoAxes.h"
#include "chart/core/WindowMath.h"
#include "platform/Types.h"

#include <cstdint>
#include <optional>

// Distances of the plot from the picture's edges, in pixels; any int.
struct TChartMargins
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TChartMargins &) const = default;
};

class TChartLayout
{
public:
    TChartLayout() = default;
    // A picture of Width x Height pixels with its plot inside Margins.
    TChartLayout(int Width, int Height, const TChartMargins &Margins)
        : TChartLayout(Width, Height, Margins, Width, Height)
    {
    }
    // A picture of RenderWidth x RenderHeight pixels whose frame, labels and value mappings are
    // laid out on FrameWidth x FrameHeight: the control's size, which the render size follows
    // only at the next paint.
    TChartLayout(int RenderWidth, int RenderHeight, const TChartMargins &Margins, int FrameWidth,
                 int FrameHeight)
        : FRenderWidth(RenderWidth)
        , FRenderHeight(RenderHeight)
        , FFrameWidth(FrameWidth)
        , FFrameHeight(FrameHeight)
        , FMargins(Margins)
    {
    }

    int RenderWidth() const { return FRenderWidth; }
    int RenderHeight() const { return FRenderHeight; }
    int FrameWidth() const { return FFrameWidth; }
    int FrameHeight() const { return FFrameHeight; }
    const TChartMargins &Margins() const { return FMargins; }

    // The plot: the render size less the margins, exact in 64 bits or saturated at the int range.
    std::int64_t PlotWidth64() const;
    std::int64_t PlotHeight64() const;
    int PlotWidth() const;
    int PlotHeight() const;
    // At least one pixel each way: grids and curves need that.
    bool HasPlot() const { return PlotWidth() >= 1 && PlotHeight() >= 1; }
    // Where the plot ends on the right in the picture (RenderWidth - Margins.Right).
    std::int64_t PlotRight() const;
    // The frame's right and bottom edges on the frame size (exclusive, as Rectangle takes them).
    std::int64_t FrameRight() const;
    std::int64_t FrameBottom() const;

    // ---- time axis (days) ----
    // The window from Start to End (TimeSpan = End - Start, as the window keeps it): TimeSpan /
    // PlotWidth days per pixel when the plot has room and the window is not empty, else none.
    void SetTimeAxis(Extended Start, Extended End, Extended TimeSpan);
    // A positive finite time per pixel: times map to columns.
    bool TimeAxisValid() const { return FTimeAxisValid; }
    Extended StartTime() const { return FStartTime; }
    Extended TimePerPixel() const { return FTimePerPixel; }
    TTimeAxis TimeAxis() const { return {FStartTime, FTimePerPixel, FMargins.Left}; }
    int TimeToX(Extended T) const { return TimeAxis().TimeToX(T); }
    // The time under column X of the plot for the window W (X clamped into the plot first); none
    // for a plot without width.
    std::optional<Extended> XToTime(const TTimeWindow &W, int X) const;

    // ---- value axis (the selected channel's scale) ----
    // The scale Min .. Max over the plot's height: PlotHeight / (Max - Min) pixels per value when
    // the plot has room and Min < Max (as the value grid computes it), else 0.
    void SetValueAxis(Extended Min, Extended Max);
    Extended AxisMin() const { return FAxisMin; }
    Extended AxisMax() const { return FAxisMax; }
    Extended PixelsPerValue() const { return FPixelsPerValue; }
    int ValueToY(Extended V) const;
    // One channel's scale Min .. Max, clamped to the plot on the frame's height.
    TCurveScale CurveScale(Extended Min, Extended Max) const;
    // The same for a scale that may be logarithmic.
    TCurveScale CurveScale(const ValueScale &Scale) const;

    bool operator==(const TChartLayout &) const = default;

private:
    int FRenderWidth = 0;
    int FRenderHeight = 0;
    int FFrameWidth = 0;
    int FFrameHeight = 0;
    TChartMargins FMargins;
    Extended FStartTime = 0;
    Extended FTimePerPixel = 0;
    bool FTimeAxisValid = false;
    Extended FAxisMin = 0;
    Extended FAxisMax = 0;
    Extended FPixelsPerValue = 0;
};
