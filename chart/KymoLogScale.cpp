// TKymo: channels on a log scale, and the value axis they give while selected.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "chart/core/ValueScale.h"
#include "platform/draw/Canvas.h"

#include <algorithm>
#include <vector>

QString TKymo::ChanLogScaleProblem(int Chan) const
{
    if (!GetChanLogScale(Chan))
        return {};
    return ValueScale::LogProblem(GetChanScaleMin(Chan), GetChanScaleMax(Chan));
}

ValueScale TKymo::ChanValueScale(int Chan) const
{
    return ValueScale(GetChanScaleMin(Chan), GetChanScaleMax(Chan), GetChanLogScale(Chan));
}

void TKymo::DrawLogValueGrid(TCanvas &Canvas, const TChartLayout &L, const ValueScale &Scale)
{
    Canvas.SetPenStyle(psSolid);
    // The value axis's own rounding, over the scale's coordinates.
    const TValueAxis axis(Scale.Low(), L.PlotHeight() / (Scale.High() - Scale.Low()),
                          L.FrameHeight(), L.Margins().Bottom);
    const auto y = [&](Extended v) { return axis.ValueToY(Scale.Coordinate(v)); };
    const std::vector<Extended> labels = Scale.LogTicks(L.PlotHeight(), FY_DistBetweenLabels);
    // Lines between labels where they are asked for: the ticks of the line distance that carry
    // no label.
    if (FY_LinesBetweenLabels)
        for (Extended v : Scale.LogTicks(L.PlotHeight(), FY_DistBetweenLines))
            if (!std::binary_search(labels.begin(), labels.end(), v))
                DrawValueGridLine(Canvas, L, y(v), v, false, v);
    for (Extended v : labels)
        DrawValueGridLine(Canvas, L, y(v), v, true, v); // a tick is its own step
}
