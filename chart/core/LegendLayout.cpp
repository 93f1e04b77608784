/*
 * Computes a legend's geometry from text sizes measured beforehand and draws nothing. The tallest
 * text sets one height for all rows, the plot's height then decides how many entries stay, and the
 * box is sized to those rows before it is anchored to its corner.
 */
#include "chart/core/LegendLayout.h"

#include <algorithm>

namespace {

// How many rows of RowHeight fit a box no taller than Height (its padding included).
int RowsThatFit(int Height, int RowHeight)
{
    // A box shorter than its padding would give a negative count, hence the floor at 0.
    return RowHeight > 0 ? std::max((Height - 2 * LegendPadding) / RowHeight, 0) : 0;
}

} // namespace

TLegendLayout LayOutLegend(const TRect &Plot, TLegendPlace Place,
                           std::span<const TLegendText> Texts, TLegendText More)
{
    TLegendLayout legend;
    if (Texts.empty())
        return legend;
    // The count's row is as high as the others, so its text takes part even when nothing is cut.
    int rowHeight = More.Height;
    int textWidth = 0;
    for (const TLegendText &t : Texts) {
        rowHeight = std::max(rowHeight, t.Height);
        textWidth = std::max(textWidth, t.Width);
    }
    const int n = static_cast<int>(Texts.size());
    // For example, a plot 100 high with rows of 15 has room for (88 - 8) / 15 = 5; of 8 entries 4
    // are shown and 4 hidden.
    const int room = RowsThatFit(Plot.Height() - 2 * LegendInset, rowHeight);
    // A cut legend gives its last row to the count of the rest.
    const int shown = room >= n ? n : std::max(room - 1, 0);
    // Also reached when only one row fits several entries: a count alone is not shown, and Hidden
    // stays 0.
    if (shown == 0)
        return legend;
    legend.Hidden = n - shown;
    // The count starts at the line samples' left edge, so it has their length and gap as extra
    // room.
    if (legend.Hidden > 0)
        textWidth = std::max(textWidth, More.Width - LegendLine - LegendGap);
    const int rows = shown + (legend.Hidden > 0);
    const int width = 2 * LegendPadding + LegendLine + LegendGap + textWidth;
    const int height = 2 * LegendPadding + rows * rowHeight;
    const int left = Place.Right ? Plot.Right - LegendInset - width : Plot.Left + LegendInset;
    const int top = Place.Bottom ? Plot.Bottom - LegendInset - height : Plot.Top + LegendInset;
    legend.Box = {left, top, left + width, top + height};
    const int lineLeft = left + LegendPadding;
    for (int i = 0; i < shown; ++i) {
        const int rowTop = top + LegendPadding + i * rowHeight;
        legend.Rows.push_back(
            {lineLeft,
             lineLeft + LegendLine,
             rowTop + rowHeight / 2,
             {lineLeft + LegendLine + LegendGap,
              rowTop + (rowHeight - Texts[static_cast<std::size_t>(i)].Height) / 2}});
    }
    legend.HiddenText = {lineLeft, top + LegendPadding + shown * rowHeight};
    return legend;
}

QString LegendMoreText(int Hidden)
{
    return QStringLiteral("+%1 more").arg(Hidden);
}
