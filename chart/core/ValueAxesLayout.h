#pragma once
// Value axes side by side left of the plot, one per channel, so that several curves on one plot
// can each be read on their own scale. The first axis stands against the plot's left edge (it
// carries the grid across the plot); each next one stands left of the one before, as wide as
// its labels and its name need. The plot's left edge moves right as far as the axes need, as
// the lanes' does for their labels, and the top margin grows to hold the names above the axes.
// Too many axes, or axes wider than half the picture, leave only the first one.

#include "chart/core/ChartLayout.h"

#include <QString>

#include <vector>

// What one axis has to hold: its channel, the width of its widest value label and of its name,
// in pixels.
struct TValueAxisText
{
    int Chan = 0;
    int LabelWidth = 0;
    int NameWidth = 0;
    bool operator==(const TValueAxisText &) const = default;
};

class TValueAxesLayout
{
public:
    // More axes than this leave only the first one.
    static constexpr int MaxAxes = 8;
    // Columns between an axis line and its labels' right end (the tick lies within them).
    static constexpr int LabelGap = 7;
    // Free columns between one axis's labels (or name) and the next axis's line.
    static constexpr int AxisGap = 8;
    // Rows between a name and the plot's frame.
    static constexpr int NameGap = 2;

    TValueAxesLayout() = default;
    // Axes for Axes (nearest the plot first) left of Chart's plot, names NameHeight rows high.
    // Without axes the layout is Chart's.
    TValueAxesLayout(const TChartLayout &Chart, std::vector<TValueAxisText> Axes, int NameHeight);

    // The axes shown, nearest the plot first, and the number asked for.
    int Count() const { return static_cast<int>(FAxes.size()); }
    int Wanted() const { return FWanted; }
    // Only the first axis shown for want of room (more than MaxAxes, or too wide).
    bool Capped() const { return FWanted > Count(); }
    // Axis I's channel (0 <= I < Count()).
    int Chan(int I) const { return FAxes[static_cast<std::size_t>(I)].Chan; }
    // The column of axis I's line: its ticks lie left of it, its labels end LabelGap columns
    // left of it and its name ends at it. Axis 0's line is the plot's left edge.
    int AxisX(int I) const { return FAxisX[static_cast<std::size_t>(I)]; }
    // The top row of the names.
    int NameTop() const;
    // The columns all the axes take, from the leftmost one's room to the plot's left edge.
    int TotalWidth() const { return FTotalWidth; }
    // The chart's layout with the plot's edges moved for the axes: what the drawing, the mouse
    // and the legend use.
    const TChartLayout &Chart() const { return FChart; }
    int PlotLeft() const { return FChart.Margins().Left; }

    // What the chart says when it shows the first axis only.
    static QString CappedNote(int Wanted);

    bool operator==(const TValueAxesLayout &) const = default;

private:
    static int Width(const TValueAxisText &Axis);

    TChartLayout FChart;
    std::vector<TValueAxisText> FAxes;
    std::vector<int> FAxisX;
    int FWanted = 0;
    int FTotalWidth = 0;
    int FNameHeight = 0;
};
