// TKymo: lanes, a plot of its own for each enabled channel, stacked top to bottom under one time
// axis. Each lane is drawn as the whole chart is, by its own layout: its frame and grids, its
// value axis and its curve.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "chart/core/KymoAxes.h"
#include "chart/core/LaneLayout.h"
#include "chart/core/ValueScale.h"
#include "platform/Numeric.h"
#include "platform/draw/Canvas.h"
#include "platform/system/VectorState.h"
#include "platform/text/Format.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QString LaneTitle(const QString &Name, const QString &UnitPattern)
{
    const QString unit = PatternText(UnitPattern);
    return unit.isEmpty() ? Name : QStringLiteral("%1 (%2)").arg(Name, unit);
}

QString HiddenLanesNote(int Hidden)
{
    return Hidden == 1 ? QStringLiteral("+1 more channel")
                       : QStringLiteral("+%1 more channels").arg(Hidden);
}

QFont TitleFont(QFont Font, bool Selected)
{
    Font.setBold(Selected);
    return Font;
}

} // namespace

void TKymo::SetLanes(bool Value)
{
    if (FLanes == Value)
        return;
    FLanes = Value;
    Redraw();
}

void TKymo::RenderLanes(TCanvas &Canvas, TChartLayout &Layout, TLaneLayout *ShownLanes)
{
    const std::int64_t pw = Layout.PlotWidth64();
    if (pw <= 0)
        return;
    // Measuring the labels formats them: a unit pattern's fault may come up there already.
    FRenderFault = nullptr;
    const TLaneLayout lanes = LayOutLanes(Canvas, Layout);
    if (ShownLanes)
        *ShownLanes = lanes;
    // The whole chart's layout spans the lanes: the markers, the band zoom and the readout map
    // times by it, and PlotHeight reports it.
    Layout = lanes.Span();
    const int s = GetSelectedChan();
    Layout.SetValueAxis(GetChanScaleMin(s), GetChanScaleMax(s));
    Layout.SetTimeAxis(FStartTime, FEndTime, FTimeSpan);
    const double pixelTime = static_cast<double>((FEndTime - FStartTime) / Layout.PlotWidth64());
    const bool curves = Layout.TimeAxisValid() && pixelTime > 0 && std::isfinite(pixelTime);
    ResetFrameDrawing(Canvas);
    Canvas.SetBrushColor(FBorderColor);
    Canvas.FillRect({0, 0, Layout.FrameWidth(), Layout.FrameHeight()});
    if (lanes.Count() == 0) {
        // No channel to give a lane: the empty plot, as without lanes.
        UseUnitOf(FSelChan);
        DrawPlotFrameAndGrid(Canvas, Layout);
    }
    for (int i = 0; i < lanes.Count(); ++i) {
        const int chan = lanes.Chan(i);
        TChartLayout lane = lanes.Lane(i);
        lane.SetValueAxis(GetChanScaleMin(chan), GetChanScaleMax(chan));
        lane.SetTimeAxis(FStartTime, FEndTime, FTimeSpan);
        UseUnitOf(chan);
        ResetFrameDrawing(Canvas);
        {
            const QScopedValueRollback labels(FTimeLabels, i == lanes.Count() - 1);
            const QScopedValueRollback labelDistance(FY_DistBetweenLabels,
                                                     LaneLabelDistance(Canvas, lane));
            DrawPlotFrameAndGrid(Canvas, lane);
        }
        DrawLaneTitle(Canvas, lanes, i);
        ClearUpperVectorState(); // after Qt's fills and text; the curve pass is SSE code
        if (curves)
            DrawChannel(Canvas, lane, chan, pixelTime);
    }
    DrawHiddenLanesNote(Canvas, lanes);
    if (FRenderFault)
        std::rethrow_exception(std::exchange(FRenderFault, nullptr));
}

TLaneLayout TKymo::LayOutLanes(TCanvas &Canvas, const TChartLayout &Chart)
{
    std::vector<int> channels;
    for (int j = 0; j < static_cast<int>(FImpl->Channels.Chan.size()); ++j)
        if (GetChanEnabled(j))
            channels.push_back(j);
    // The strip holds a bold title, a row clear of the frame below it.
    Canvas.SetFont(TitleFont(FFont, true));
    const int titleHeight = Canvas.TextExtent(QStringLiteral("Xg")).cy + 1;
    Canvas.SetFont(FFont);
    TLaneLayout lanes(Chart, std::move(channels), titleHeight);
    int widest = 0;
    for (int i = 0; i < lanes.Count(); ++i) {
        TChartLayout lane = lanes.Lane(i);
        lane.SetValueAxis(GetChanScaleMin(lanes.Chan(i)), GetChanScaleMax(lanes.Chan(i)));
        UseUnitOf(lanes.Chan(i));
        const QScopedValueRollback labelDistance(FY_DistBetweenLabels,
                                                 LaneLabelDistance(Canvas, lane));
        widest = std::max(widest, WidestValueLabel(Canvas, lane));
    }
    lanes.FitLabels(widest);
    return lanes;
}

// A lane is lower than the chart, and the chart's distance between value labels would leave it
// one label or none: a third of the lane instead, never closer than a label's height allows.
int TKymo::LaneLabelDistance(TCanvas &Canvas, const TChartLayout &Lane) const
{
    if (FY_DistBetweenLabels <= 0)
        return FY_DistBetweenLabels; // no value grid, as on the whole chart
    const int closest = Canvas.TextExtent(QStringLiteral("0")).cy + 6;
    return std::min(FY_DistBetweenLabels, std::max(Lane.PlotHeight() / 3, closest));
}

// The labels DrawValueGrid draws for L's axis (FUnitChan's), measured: at most one grid line
// per row.
int TKymo::WidestValueLabel(TCanvas &Canvas, const TChartLayout &L)
{
    if (!L.HasPlot() || !(L.AxisMin() < L.AxisMax()))
        return 0;
    int widest = 0;
    if (const ValueScale scale = ChanValueScale(FUnitChan); scale.IsLog()) {
        for (Extended v : scale.LogTicks(L.PlotHeight(), FY_DistBetweenLabels))
            widest = std::max(widest, Canvas.TextExtent(ValueLabel(v, v)).cx);
        return widest;
    }
    const TValueGrid g = CalcValueGrid(L.AxisMin(), L.AxisMax(), L.PlotHeight(),
                                       FY_DistBetweenLabels, FY_DistBetweenLines);
    if (!g.Valid)
        return 0;
    std::int64_t counter = g.Counter;
    std::int64_t lines = 0;
    for (Extended v = g.FirstLine; v < L.AxisMax() && lines <= L.PlotHeight(); ++counter, ++lines) {
        if (counter % g.Sub == 0)
            widest = std::max(widest, Canvas.TextExtent(ValueLabel(v, g.LineStep)).cx);
        const Extended next = v + g.LineStep;
        if (!(next > v))
            break;
        v = next;
    }
    return widest;
}

void TKymo::DrawLaneTitle(TCanvas &Canvas, const TLaneLayout &Lanes, int Lane)
{
    const int chan = Lanes.Chan(Lane);
    Canvas.SetFont(TitleFont(FFont, IsChanSelected(chan)));
    Canvas.SetFontColor(GetChanColor(chan));
    // On the plot's colour: a title reads as well as its curve does, where light colours would
    // vanish into the border's.
    Canvas.SetBrushColor(FColor);
    Canvas.TextOut(Lanes.PlotLeft(), Lanes.TitleTop(Lane),
                   LaneTitle(GetChanName(chan), GetChanUnit(chan)));
    Canvas.SetFont(FFont);
    Canvas.SetFontColor(FFontColor);
    Canvas.SetBrushColor(FColor);
}

// At the right of the last lane's title strip, where the lanes left out would follow.
void TKymo::DrawHiddenLanesNote(TCanvas &Canvas, const TLaneLayout &Lanes)
{
    if (Lanes.Hidden() == 0 || Lanes.Count() == 0)
        return;
    const int last = Lanes.Count() - 1;
    const QString note = HiddenLanesNote(Lanes.Hidden());
    ResetFrameDrawing(Canvas);
    Canvas.SetBrushColor(FBorderColor);
    Canvas.TextOut(ClampToInt(Lanes.Lane(last).PlotRight() - Canvas.TextExtent(note).cx),
                   Lanes.TitleTop(last), note);
    Canvas.SetBrushColor(FColor);
}

TValueScaleTarget TKymo::ValueScaleTargetAt(int Y) const
{
    const TLaneLayout &lanes = FImpl->Lanes;
    const int lane = FLanes ? lanes.LaneAt(Y) : -1;
    if (lane < 0)
        return {GetSelectedChan(), FSelChan, ControlLayout(), height()};
    // A drag moves the lane's curve with the pointer: the lane's rows hold its whole range.
    const TChartLayout &L = lanes.Lane(lane);
    return {lanes.Chan(lane), lanes.Chan(lane), L, std::max(L.PlotHeight(), 1)};
}
