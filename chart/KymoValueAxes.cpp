// TKymo: a value axis for every enabled channel, side by side left of the one plot, so that
// curves of different scales on one plot can each be read. Every axis is the selected channel's
// value grid drawn at its own column without the lines across the plot.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "chart/core/ValueAxesLayout.h"
#include "platform/Numeric.h"
#include "platform/draw/Canvas.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

void TKymo::SetValueAxes(TValueAxes Value)
{
    if (FValueAxes == Value)
        return;
    FValueAxes = Value;
    Redraw();
}

// The selected channel first (its grid crosses the plot, enabled or not), then the other enabled
// channels from the last to the first, so that they read in channel order from the left.
std::vector<int> TKymo::ValueAxisChannels() const
{
    const int channels = static_cast<int>(FImpl->Channels.Chan.size());
    if (FValueAxes != vaEnabled || FLanes || channels == 0)
        return {};
    const int selected = GetSelectedChan();
    std::vector<int> axes {selected};
    for (int c = channels - 1; c >= 0; --c)
        if (c != selected && GetChanEnabled(c))
            axes.push_back(c);
    return axes;
}

TValueAxesLayout TKymo::LayOutValueAxes(TCanvas &Canvas, const TChartLayout &Chart)
{
    const std::vector<int> channels = ValueAxisChannels();
    if (channels.empty())
        return {};
    Canvas.SetFont(FFont);
    const int nameHeight = Canvas.TextExtent(QStringLiteral("Xg")).cy;
    // Beyond the most axes only the selected one is shown: the others need no measuring, which
    // would cost a frame of many channels their every label.
    const std::size_t measured = channels.size() > TValueAxesLayout::MaxAxes ? 1 : channels.size();
    std::vector<TValueAxisText> axes;
    for (std::size_t i = 0; i < channels.size(); ++i)
        axes.push_back(
            {channels[i], 0, i < measured ? Canvas.TextExtent(GetChanName(channels[i])).cx : 0});
    // The names' row may lower the plot's top, and so the labels: they are measured on the rows
    // the axes will have.
    TChartLayout rows = TValueAxesLayout(Chart, axes, nameHeight).Chart();
    for (TValueAxisText &a : std::span(axes).first(measured)) {
        rows.SetValueAxis(GetChanScaleMin(a.Chan), GetChanScaleMax(a.Chan));
        UseUnitOf(a.Chan);
        a.LabelWidth = WidestValueLabel(Canvas, rows);
    }
    UseUnitOf(FSelChan);
    return TValueAxesLayout(Chart, std::move(axes), nameHeight);
}

// The frame and grids as ever, the axes on a panel of the plot's colour left of it: light
// channel colours read there as well as their curves do, where the border's would swallow them.
void TKymo::DrawFrameGridAndAxes(TCanvas &Canvas, const TChartLayout &L,
                                 const TValueAxesLayout &Axes)
{
    if (Axes.Count() == 0) {
        DrawFrameAndGrid(Canvas, L);
        return;
    }
    ResetFrameDrawing(Canvas);
    Canvas.SetBrushColor(FBorderColor);
    Canvas.FillRect({0, 0, L.FrameWidth(), L.FrameHeight()});
    Canvas.SetBrushColor(FColor);
    Canvas.FillRect({std::max(Axes.PlotLeft() - Axes.TotalWidth(), 0), Axes.NameTop(),
                     Axes.PlotLeft(), ClampToInt(L.FrameBottom())});
    {
        const QScopedValueRollback colours(FAxisColours, true);
        DrawPlotFrameAndGrid(Canvas, L);
    }
    DrawValueAxes(Canvas, Axes);
}

void TKymo::DrawValueAxes(TCanvas &Canvas, const TValueAxesLayout &Axes)
{
    for (int i = 1; i < Axes.Count(); ++i)
        DrawValueAxis(Canvas, Axes, i);
    ResetFrameDrawing(Canvas);
    Canvas.SetBrushColor(FColor);
    for (int i = 0; i < Axes.Count(); ++i) {
        const QString name = GetChanName(Axes.Chan(i));
        Canvas.SetFontColor(GetChanColor(Axes.Chan(i)));
        Canvas.TextOut(Axes.AxisX(i) - Canvas.TextExtent(name).cx, Axes.NameTop(), name);
    }
    Canvas.SetFontColor(FFontColor);
    Canvas.SetBrushColor(FBorderColor);
    if (Axes.Capped()) {
        const QString note = TValueAxesLayout::CappedNote(Axes.Wanted());
        Canvas.TextOut(ClampToInt(Axes.Chart().PlotRight() - Canvas.TextExtent(note).cx),
                       Axes.NameTop(), note);
    }
    Canvas.SetBrushColor(FColor);
    UseUnitOf(FSelChan);
}

// Axis Axis (not the selected one's): a line in the channel's colour down the plot's rows, and
// the channel's value grid as ticks and labels left of it.
void TKymo::DrawValueAxis(TCanvas &Canvas, const TValueAxesLayout &Axes, int Axis)
{
    const int chan = Axes.Chan(Axis);
    const TChartLayout &chart = Axes.Chart();
    TChartMargins m = chart.Margins();
    m.Left = Axes.AxisX(Axis);
    TChartLayout axis(chart.RenderWidth(), chart.RenderHeight(), m, chart.FrameWidth(),
                      chart.FrameHeight());
    axis.SetValueAxis(GetChanScaleMin(chan), GetChanScaleMax(chan));
    ResetFrameDrawing(Canvas);
    Canvas.SetPenColor(GetChanColor(chan));
    Canvas.SetPenWidth(1);
    Canvas.MoveTo(m.Left, m.Top);
    Canvas.LineTo(m.Left, ClampToInt(axis.FrameBottom()));
    if (!axis.HasPlot() || !(axis.AxisMin() < axis.AxisMax()))
        return;
    UseUnitOf(chan);
    const QScopedValueRollback across(FGridAcross, false);
    const QScopedValueRollback colours(FAxisColours, true);
    DrawValueGrid(Canvas, axis);
}
