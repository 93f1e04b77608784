#include "chart/core/LaneLayout.h"

#include "platform/Numeric.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

TLaneLayout::TLaneLayout(const TChartLayout &Chart, std::vector<int> Channels, int TitleHeight)
    : FChart(Chart)
    , FChannels(std::move(Channels))
    , FTitleHeight(std::max(TitleHeight, 0))
{
    // Margins are unchecked: the rows between them are taken in 64 bits and kept to what an
    // int coordinate can reach.
    const std::int64_t rows
        = std::clamp<std::int64_t>(FChart.FrameBottom() - FChart.Margins().Top, 0, INT_MAX / 2);
    const std::int64_t wanted = static_cast<std::int64_t>(FChannels.size());
    const std::int64_t fitting = (rows + LaneGap) / (FTitleHeight + MinLaneHeight + LaneGap);
    const std::int64_t count = wanted == 0 ? 0 : std::clamp<std::int64_t>(fitting, 1, wanted);
    FHidden = static_cast<int>(wanted - count);
    FChannels.resize(static_cast<std::size_t>(count));
    if (count > 0) {
        FPlotHeight
            = static_cast<int>((rows - count * FTitleHeight - (count - 1) * LaneGap) / count);
        FPitch = FTitleHeight + FPlotHeight + LaneGap;
        // The rows that do not divide evenly go above the first lane, so that the last one
        // ends where the chart's plot does and the time labels stand where they always do.
        FFirstTitle = rows - (count * FPitch - LaneGap);
    }
    Place();
}

void TLaneLayout::FitLabels(int WidestLabel)
{
    const std::int64_t wanted
        = std::min<std::int64_t>(std::int64_t {WidestLabel} + LabelRoom, FChart.RenderWidth() / 2);
    TChartMargins m = FChart.Margins();
    m.Left = ClampToInt(std::max<std::int64_t>(m.Left, wanted));
    FChart = TChartLayout(FChart.RenderWidth(), FChart.RenderHeight(), m, FChart.FrameWidth(),
                          FChart.FrameHeight());
    Place();
}

void TLaneLayout::Place()
{
    FLanes.clear();
    for (int i = 0; i < static_cast<int>(FChannels.size()); ++i) {
        const std::int64_t plotTop = std::int64_t {TitleTop(i)} + FTitleHeight;
        TChartMargins m = FChart.Margins();
        m.Top = ClampToInt(plotTop);
        m.Bottom = ClampToInt(FChart.FrameHeight() - (plotTop + FPlotHeight));
        FLanes.emplace_back(FChart.RenderWidth(), FChart.RenderHeight(), m, FChart.FrameWidth(),
                            FChart.FrameHeight());
    }
}

int TLaneLayout::TitleTop(int I) const
{
    return ClampToInt(std::int64_t {FChart.Margins().Top} + FFirstTitle
                      + std::int64_t {I} * FPitch);
}

TChartLayout TLaneLayout::Span() const
{
    if (FLanes.empty())
        return FChart;
    TChartMargins m = FChart.Margins();
    m.Top = FLanes.front().Margins().Top;
    m.Bottom = FLanes.back().Margins().Bottom;
    return TChartLayout(FChart.RenderWidth(), FChart.RenderHeight(), m, FChart.FrameWidth(),
                        FChart.FrameHeight());
}

int TLaneLayout::LaneAt(int Y) const
{
    if (FLanes.empty())
        return -1;
    if (FPitch <= 0)
        return 0;
    const std::int64_t lane = (std::int64_t {Y} - TitleTop(0)) / FPitch;
    // Division truncates toward zero: rows just above the first lane also land on it.
    return static_cast<int>(std::clamp<std::int64_t>(lane, 0, Count() - 1));
}
