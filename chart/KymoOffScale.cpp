// TKymo: off-scale marks, small triangles at the plot's top and bottom edges over the columns
// where a curve leaves its channel's scale.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "platform/Numeric.h"
#include "platform/draw/Canvas.h"

#include <algorithm>

namespace {

// Height of a mark in pixels, apex included, and how far its base reaches on either side of
// its column.
constexpr int MarkHeight = 6;
constexpr int MarkHalfBase = 3;

} // namespace

void TKymo::SetOffScaleMarks(bool Value)
{
    if (FOffScaleMarks == Value)
        return;
    FOffScaleMarks = Value;
    Redraw();
}

OffScaleColumns *TKymo::BeginOffScale(const TChartLayout &L, int Chan)
{
    if (!FOffScaleMarks)
        return nullptr;
    // Flags only for the columns a mark can reach on the image: a margin far beyond the image
    // would otherwise cost a flag per column of a plot billions of pixels wide.
    const std::int64_t plotLeft = L.Margins().Left;
    const std::int64_t first = std::max<std::int64_t>(plotLeft, -MarkHalfBase);
    const std::int64_t end = std::min<std::int64_t>(plotLeft + L.PlotWidth64(),
                                                    std::int64_t {L.RenderWidth()} + MarkHalfBase);
    FImpl->OffScale.Begin(static_cast<int>(first),
                          ClampToInt(std::max<std::int64_t>(end - first, 0)), GetChanScaleMin(Chan),
                          GetChanScaleMax(Chan));
    return &FImpl->OffScale;
}

void TKymo::DrawOffScaleMarks(TCanvas &Canvas, const TChartLayout &L, int Chan)
{
    if (!FImpl->OffScale.Any())
        return;
    const TColor color = GetChanColor(Chan);
    Canvas.SetPenColor(color);
    Canvas.SetPenWidth(1);
    Canvas.SetPenStyle(psSolid);
    Canvas.SetBrushColor(color);
    // Inside the frame: its lines are the plot's outermost pixels.
    const int left = ClampToInt(static_cast<std::int64_t>(L.Margins().Left) + 1);
    const int right = ClampToInt(static_cast<std::int64_t>(L.Margins().Left) + L.PlotWidth() - 2);
    const int top = ClampToInt(static_cast<std::int64_t>(L.Margins().Top) + 1);
    const int bottom = ClampToInt(L.FrameBottom() - 2);
    // Neighbouring columns' triangles overlap into one shape: the run's trapezoid, one polygon.
    const auto mark = [&](int first, int last, int apexY, int baseY) {
        const TPoint shape[] = {{std::max(first - MarkHalfBase, left), baseY},
                                {first, apexY},
                                {last, apexY},
                                {std::min(last + MarkHalfBase, right), baseY}};
        Canvas.Polygon(shape);
    };
    FImpl->OffScale.ForEachAboveRun(
        [&](int first, int last) { mark(first, last, top, top + MarkHeight - 1); });
    FImpl->OffScale.ForEachBelowRun(
        [&](int first, int last) { mark(first, last, bottom, bottom - (MarkHeight - 1)); });
    Canvas.SetBrushColor(FColor);
}
