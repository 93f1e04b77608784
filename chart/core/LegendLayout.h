#pragma once
// Where a chart's legend goes: a box in a corner of the plot with one row per entry (a short line
// in the channel's colour and style, then its text), as many rows as the plot's height holds and,
// when some are left out, a last row that says how many.

#include "platform/Types.h"

#include <QString>

#include <span>
#include <vector>

// A text's size in pixels, as the canvas measures it.
struct TLegendText
{
    int Width = 0;
    int Height = 0;
};

struct TLegendRow
{
    int LineLeft, LineRight, LineY; // the line sample
    TPoint Text;                    // the text's top-left corner
};

struct TLegendLayout
{
    TRect Box;                    // empty: no legend (no entries, or no room for one row)
    std::vector<TLegendRow> Rows; // the entries shown, first to last
    int Hidden = 0;               // entries left out for want of height
    TPoint HiddenText;            // where "+<Hidden> more" goes when Hidden > 0
};

// Gaps of the legend in pixels.
inline constexpr int LegendInset = 6;   // from the plot's edges
inline constexpr int LegendPadding = 4; // inside the box
inline constexpr int LegendLine = 20;   // length of a line sample
inline constexpr int LegendGap = 5;     // between a line sample and its text

// Which corner of the plot the legend sits in.
struct TLegendPlace
{
    bool Right = false;
    bool Bottom = false;
};

// The legend in Plot (the plot's pixels) at Place for entries of Texts; More is the size of the
// "+<n> more" text that a cut legend ends with.
TLegendLayout LayOutLegend(const TRect &Plot, TLegendPlace Place,
                           std::span<const TLegendText> Texts, TLegendText More);

// The text of the last row of a legend that leaves Hidden entries out.
QString LegendMoreText(int Hidden);
