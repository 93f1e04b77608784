// TKymo: the legend, a box in a corner of the plot naming every enabled channel beside a line
// drawn as its curve is.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "chart/core/LegendLayout.h"
#include "platform/Numeric.h"
#include "platform/draw/Canvas.h"
#include "platform/text/Format.h"

#include <vector>

namespace {

// The plot's pixels inside its frame, within the int range.
TRect PlotRect(const TChartLayout &L)
{
    // One pixel in from each side keeps the legend off the frame's own lines.
    return {L.Margins().Left + 1, L.Margins().Top + 1, ClampToInt(L.FrameRight() - 1),
            ClampToInt(L.FrameBottom() - 1)};
}

TLegendPlace PlaceOf(TLegendCorner Corner)
{
    // The first flag means right and the second bottom, so lcBottomRight sets both.
    return {Corner == lcTopRight || Corner == lcBottomRight,
            Corner == lcBottomLeft || Corner == lcBottomRight};
}

} // namespace

void TKymo::SetLegend(bool Value)
{
    if (FLegend == Value)
        return;
    FLegend = Value;
    Redraw();
}

void TKymo::SetLegendCorner(TLegendCorner Value)
{
    if (FLegendCorner == Value)
        return;
    FLegendCorner = Value;
    Redraw();
}

void TKymo::DrawLegend(TCanvas &Canvas, const TChartLayout &L)
{
    if (!FLegend || !L.HasPlot())
        return;
    // These three run in parallel: entry i of each belongs to the same enabled channel, and
    // skipping a disabled one adds to none of them.
    std::vector<int> channels;
    std::vector<QString> texts;
    std::vector<TLegendText> sizes;
    Canvas.SetFont(FFont);
    for (int c = 0; c <= FNoOfChan; ++c) {
        if (!GetChanEnabled(c))
            continue;
        const QString unit = PatternText(GetChanUnit(c));
        texts.push_back(unit.isEmpty() ? GetChanName(c) : GetChanName(c) + u' ' + unit);
        const TSize size = Canvas.TextExtent(texts.back());
        sizes.push_back({size.cx, size.cy});
        channels.push_back(c);
    }
    // How many rows will be hidden is known only after the layout, so room is measured for the
    // largest possible number, all enabled channels.
    const TSize more = Canvas.TextExtent(LegendMoreText(static_cast<int>(channels.size())));
    const TLegendLayout legend
        = LayOutLegend(PlotRect(L), PlaceOf(FLegendCorner), sizes, {more.cx, more.cy});
    // An empty box means there is nothing to show, and the pen and brush are still untouched.
    if (legend.Box.Width() <= 0)
        return;
    Canvas.SetPenMode(pmCopy);
    Canvas.SetPenWidth(1);
    Canvas.SetPenStyle(psSolid);
    Canvas.SetPenColor(FGridColor);
    Canvas.SetBrushColor(FColor);
    Canvas.Rectangle(legend.Box.Left, legend.Box.Top, legend.Box.Right, legend.Box.Bottom);
    // Set after the box is filled, so that the texts are drawn over it without a background of
    // their own.
    Canvas.SetBrushStyle(bsClear);
    // Rows may be fewer than the channels; row i belongs to channels[i], and those left over are
    // counted in Hidden.
    for (std::size_t i = 0; i < legend.Rows.size(); ++i) {
        const TLegendRow &row = legend.Rows[i];
        const int c = channels[i];
        // As the curve is drawn: solid, the selected channel's thicker.
        Canvas.SetPenColor(GetChanColor(c));
        Canvas.SetPenStyle(psSolid);
        Canvas.SetPenWidth(IsChanSelected(c) ? 3 : 1);
        Canvas.MoveTo(row.LineLeft, row.LineY);
        Canvas.LineTo(row.LineRight, row.LineY);
        Canvas.SetFontColor(GetChanColor(c));
        Canvas.TextOut(row.Text.X, row.Text.Y, texts[i]);
    }
    if (legend.Hidden > 0) {
        Canvas.SetFontColor(FFontColor);
        Canvas.TextOut(legend.HiddenText.X, legend.HiddenText.Y, LegendMoreText(legend.Hidden));
    }
    // The rows changed the font colour and pen width, so both are put back for later drawing.
    Canvas.SetFontColor(FFontColor);
    Canvas.SetPenWidth(1);
}
