/*
 * Places the value axes in the plot's left margin. The constructor cuts the list to the first axis
 * if needed, sums the widths, widens the margins of its chart layout and then sets each axis's
 * column from the final left margin.
 */
#include "chart/core/ValueAxesLayout.h"

#include "platform/Numeric.h"

#include <algorithm>
#include <cstdint>
#include <utility>

TValueAxesLayout::TValueAxesLayout(const TChartLayout &Chart, std::vector<TValueAxisText> Axes,
                                   int NameHeight)
    : FChart(Chart)
    , FAxes(std::move(Axes))
    , FWanted(static_cast<int>(FAxes.size()))
    , FNameHeight(std::max(NameHeight, 0))
{
    if (FAxes.empty())
        return;
    // Widths are taken in 64 bits: label widths come from unchecked unit patterns.
    const auto total = [this] {
        std::int64_t sum = 0;
        for (const TValueAxisText &a : FAxes)
            sum += Width(a);
        return sum;
    };
    const std::int64_t room = FChart.RenderWidth() / 2;
    // FWanted keeps the count from before this cut, which is how Capped() notices it.
    if (FWanted > MaxAxes || total() > room)
        FAxes.resize(1);
    FTotalWidth = ClampToInt(total());
    TChartMargins m = FChart.Margins();
    // A lone axis can still be wider than room, so its share of the margin stops there; a larger
    // margin of Chart's stays.
    m.Left = ClampToInt(std::max<std::int64_t>(m.Left, std::min<std::int64_t>(FTotalWidth, room)));
    m.Top = std::max(m.Top, FNameHeight + NameGap);
    FChart = TChartLayout(FChart.RenderWidth(), FChart.RenderHeight(), m, FChart.FrameWidth(),
                          FChart.FrameHeight());
    std::int64_t x = m.Left;
    for (const TValueAxisText &a : FAxes) {
        FAxisX.push_back(ClampToInt(x));
        x -= Width(a);
    }
}

int TValueAxesLayout::Width(const TValueAxisText &Axis)
{
    // With LabelWidth 40 and NameWidth 60 this is max(47, 60), and the axis takes 68 columns.
    const std::int64_t widest
        = std::max<std::int64_t>(std::int64_t {Axis.LabelWidth} + LabelGap, Axis.NameWidth);
    return ClampToInt(widest + AxisGap);
}

int TValueAxesLayout::NameTop() const
{
    return FChart.Margins().Top - NameGap - FNameHeight;
}

QString TValueAxesLayout::CappedNote(int Wanted)
{
    return Wanted > MaxAxes
        ? QStringLiteral("%1 axes: too many, showing the selected one").arg(Wanted)
        : QStringLiteral("%1 axes: too wide, showing the selected one").arg(Wanted);
}
