#pragma once
// Lanes: the enabled channels' plots stacked top to bottom in the chart's plot area, each one a
// chart layout of its own, so that the drawing and the mouse treat a lane as they treat the
// whole chart. Every lane has the same height and the same left and right edges: one time axis
// serves them all. Heights and edges come from the chart's layout; the plot's left edge moves
// right where the widest value label of any lane needs more room than the left margin gives.

#include "chart/core/ChartLayout.h"

#include <vector>

class TLaneLayout
{
public:
    // A lane's plot is never drawn lower than this; lanes that would be are left out.
    static constexpr int MinLaneHeight = 40;
    // Free pixels between one lane's frame and the next lane's title.
    static constexpr int LaneGap = 4;
    // Room a value label keeps to the plot's left edge (its tick and gap) and to the picture's.
    static constexpr int LabelRoom = 9;

    TLaneLayout() = default;
    // Lanes for Channels (in order, top first) inside Chart's plot area, each with a title strip
    // of TitleHeight pixels above its plot. As many lanes as fit at MinLaneHeight are laid out
    // (at least one when there is any channel); the rest count as hidden. The last lane ends
    // where Chart's plot does.
    TLaneLayout(const TChartLayout &Chart, std::vector<int> Channels, int TitleHeight);

    // Moves every lane's left edge right so that labels WidestLabel pixels wide fit left of it,
    // never beyond the middle of the picture, never left of the chart's margin.
    void FitLabels(int WidestLabel);

    int Count() const { return static_cast<int>(FLanes.size()); }
    // Channels left out for lack of height.
    int Hidden() const { return FHidden; }
    // Lane I's channel and plot (0 <= I < Count()).
    int Chan(int I) const { return FChannels[static_cast<std::size_t>(I)]; }
    const TChartLayout &Lane(int I) const { return FLanes[static_cast<std::size_t>(I)]; }
    // Lane I's title strip: its top row (the plot follows TitleHeight rows below).
    int TitleTop(int I) const;
    int TitleHeight() const { return FTitleHeight; }
    // The plot's left edge shared by every lane.
    int PlotLeft() const { return FChart.Margins().Left; }
    // The chart's layout from the first lane's plot top to the last lane's plot bottom, with the
    // lanes' left edge: what the time axis, the markers and the zoom band use.
    TChartLayout Span() const;
    // The lane whose rows (title, plot and the gap below) hold Y, the nearest one above or
    // below all lanes; -1 without lanes.
    int LaneAt(int Y) const;

    bool operator==(const TLaneLayout &) const = default;

private:
    void Place();

    TChartLayout FChart; // the chart's layout, with the lanes' left edge
    std::vector<int> FChannels;
    std::vector<TChartLayout> FLanes;
    int FHidden = 0;
    int FTitleHeight = 0;
    int FPlotHeight = 0;
    int FPitch = 0;               // rows from one lane's title to the next one's
    std::int64_t FFirstTitle = 0; // rows from the plot area's top to the first title
};
