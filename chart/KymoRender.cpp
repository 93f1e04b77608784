// TKymo: rendering into the off-screen image, painting, and adaptive plotting.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "chart/core/ColumnReducer.h"
#include "chart/core/PointThinner.h"
#include "chart/core/ValueScale.h"
#include "platform/Exception.h"
#include "platform/Numeric.h"
#include "platform/draw/Color.h"
#include "platform/draw/ImageCanvas.h"
#include "platform/system/VectorState.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Regional.h"

#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>
#include <utility>

namespace {

// The last sample before a window starting at Start (or slot 0): the smallest i with
// i >= LastIdx or Time[i + 1] >= Start.
int FirstIndex(const SampleBuffer &Samples, Extended Start)
{
    if (Samples.LastIdx() <= 0)
        return 0;
    return static_cast<int>(Samples.FirstSlotWhere(1, [&](TDateTime t) { return t >= Start; }) - 1);
}

// The point at X on the line from Anchor through Other, in pixel space: Anchor's y plus the
// floating slope times the distance from Anchor, truncated toward zero.
TPoint PointOnLine(TPoint Anchor, TPoint Other, int X)
{
    const Extended slope = static_cast<Extended>(static_cast<std::int64_t>(Other.Y) - Anchor.Y)
        / static_cast<Extended>(static_cast<std::int64_t>(Other.X) - Anchor.X);
    return {X, ClampToInt(Anchor.Y + Trunc(slope * (static_cast<std::int64_t>(X) - Anchor.X)))};
}

// Margins, windows and scales are stored unchecked, so a plot may reach billions of pixels past
// the image. A grid pass jumps over the lines that lie Distance pixels before the part that can
// show, Spacing pixels apart, and stops after it: it costs no more than the image can show.
std::int64_t LinesToSkip(std::int64_t Distance, Extended Spacing)
{
    if (Distance <= 0 || !(Spacing > 0))
        return 0;
    return std::clamp<std::int64_t>(Trunc(static_cast<Extended>(Distance) / Spacing), 0,
                                    std::int64_t {1} << 40);
}

// The room one calendar label needs: its widest text followed by "00", as the table's labels
// (the date of StartTime for days).
int CalendarLabelWidth(TCanvas &Canvas, TCalendarUnit Unit, Extended StartTime)
{
    const QString gap = QStringLiteral("00");
    if (Unit == cuDays)
        return Canvas.TextExtent(DateToStr(static_cast<TDateTime>(StartTime)) + gap).cx;
    if (Unit == cuYears)
        return Canvas.TextExtent(QStringLiteral("0000") + gap).cx;
    int widest = 0;
    for (const QString &month : Regional().ShortMonthNames)
        widest = std::max(widest, Canvas.TextExtent(month + QStringLiteral(" 0000") + gap).cx);
    return widest;
}

// One run of a curve between gaps. A run on one spot (a lone sample, or a lone column with
// equal extremes) is drawn as a dot one pixel long, so that a value between two gaps stays
// visible.
void DrawCurveRun(TCanvas &Canvas, std::span<const TPoint> Run)
{
    const TPoint first = Run.front();
    if (std::all_of(Run.begin(), Run.end(), [first](TPoint p) { return p == first; })) {
        const TPoint dot[] = {first, {first.X + (first.X < INT_MAX ? 1 : -1), first.Y}};
        Canvas.Polyline(dot);
    } else {
        Canvas.Polyline(Run);
    }
}

// A curve whose points hold gaps: a polyline for each run between them.
void DrawBrokenCurve(TCanvas &Canvas, std::span<const TPoint> Points)
{
    auto run = Points.begin();
    while (run != Points.end()) {
        const auto end = std::find(run, Points.end(), CurveGap);
        if (end != run)
            DrawCurveRun(Canvas, {run, end});
        run = end == Points.end() ? end : end + 1;
    }
}

bool HasGap(std::span<const TPoint> Points)
{
    return std::find(Points.begin(), Points.end(), CurveGap) != Points.end();
}

} // namespace

// ---- painting ----

void TKymo::Paint()
{
    // The paint counts as done and shows what was drawn even when the render raises, so that a
    // fault is reported by one paint, not by every later one.
    const auto shown = qScopeGuard([this] {
        ShowBitmap();
        FPaintPending = false;
    });
    if (height() != RenderHeight() || RenderWidth() != width() || FDragging || FSizeChanged
        || BitmapRatioStale()) {
        SetRenderHeight(height());
        SetRenderWidth(width());
        FSizeChanged = false;
        if (!FRendering)
            RenderTrend(RenderWidth(), RenderHeight());
    }
}

void TKymo::RenderTrend(int W, int H)
{
    ++FRenderCount;
    if (const qreal ratio = devicePixelRatioF(); ratio != 1) {
        RenderScaled(W, H, ratio);
        return;
    }
    const int newWidth = W > 0 ? W : FBitmap.width();
    const int newHeight = H > 0 ? H : FBitmap.height();
    if (newWidth != FBitmap.width() || newHeight != FBitmap.height()) {
        FBitmap = QImage(newWidth, newHeight, QImage::Format_RGB32);
        // A plot too narrow to draw leaves the image as it is: never uninitialised memory.
        FBitmap.fill(ToQColor(FBorderColor));
    } else if (!FBitmap.isDetached()
               && TChartLayout(newWidth, newHeight, Margins()).PlotWidth64() > 0) {
        // The shown image shares these pixels after a paint, and drawing into them would first
        // copy them all; the spare image takes this render instead and the two alternate.
        if (FSpareBitmap.size() != FBitmap.size() || !FSpareBitmap.isDetached())
            FSpareBitmap = QImage(FBitmap.size(), QImage::Format_RGB32);
        std::swap(FBitmap, FSpareBitmap);
    }
    FImpl->TextCache.NextRender();
    TImageCanvas canvas(FBitmap, &FImpl->TextCache);
    RenderTo(canvas);
}

void TKymo::RenderTo(TCanvas &Canvas)
{
    FImpl->Layout = TChartLayout(RenderWidth(), RenderHeight(), Margins(), width(), height());
    Render(Canvas, FImpl->Layout, &FImpl->Lanes, &FImpl->Axes);
}

void TKymo::Render(TCanvas &Canvas, TChartLayout &Layout, TLaneLayout *ShownLanes,
                   TValueAxesLayout *ShownAxes)
{
    // Measuring the axes' labels formats them: a unit pattern's fault may come up there already.
    FRenderFault = nullptr;
    const TValueAxesLayout axes = LayOutValueAxes(Canvas, Layout);
    if (ShownAxes)
        *ShownAxes = axes;
    if (FLanes) {
        RenderLanes(Canvas, Layout, ShownLanes);
        return;
    }
    if (axes.Count() > 0)
        Layout = axes.Chart();
    const int s = GetSelectedChan();
    Layout.SetValueAxis(GetChanScaleMin(s), GetChanScaleMax(s));
    const std::int64_t pw = Layout.PlotWidth64();
    if (pw <= 0)
        return;
    const double pixelTime = static_cast<double>((FEndTime - FStartTime) / pw);
    Layout.SetTimeAxis(FStartTime, FEndTime, FTimeSpan);
    UseUnitOf(FSelChan);
    DrawFrameGridAndAxes(Canvas, Layout, axes);
    ClearUpperVectorState(); // after Qt's fills and text; the curve pass is SSE code

    // Curves need a time per pixel: none over an empty window or a plot without height.
    if (Layout.TimeAxisValid() && pixelTime > 0 && std::isfinite(pixelTime))
        for (int j = 0; j < static_cast<int>(FImpl->Channels.Chan.size()); ++j)
            if (GetChanEnabled(j))
                DrawChannel(Canvas, Layout, j, pixelTime);
    DrawLegend(Canvas, Layout);
    if (FRenderFault)
        std::rethrow_exception(std::exchange(FRenderFault, nullptr));
}

// ---- frame and grids ----

void TKymo::DrawFrameAndGrid(TCanvas &Canvas, const TChartLayout &L)
{
    ResetFrameDrawing(Canvas);
    Canvas.SetBrushColor(FBorderColor);
    Canvas.FillRect({0, 0, L.FrameWidth(), L.FrameHeight()});
    DrawPlotFrameAndGrid(Canvas, L);
}

void TKymo::ResetFrameDrawing(TCanvas &Canvas) const
{
    Canvas.SetFont(FFont);
    Canvas.SetFontColor(FFontColor);
    Canvas.SetPenStyle(psSolid);
    Canvas.SetBrushStyle(bsClear);
}

void TKymo::DrawPlotFrameAndGrid(TCanvas &Canvas, const TChartLayout &L)
{
    Canvas.SetBrushColor(FColor);
    Canvas.SetPenColor(clBlack);
    Canvas.SetPenWidth(1);
    Canvas.Rectangle(L.Margins().Left, L.Margins().Top, ClampToInt(L.FrameRight()),
                     ClampToInt(L.FrameBottom()));
    Canvas.SetPenColor(FGridColor);
    if (!L.HasPlot())
        return;
    if (FStartTime < FEndTime)
        DrawTimeGrid(Canvas, L);
    if (L.AxisMin() < L.AxisMax())
        DrawValueGrid(Canvas, L);
}

void TKymo::DrawTimeGrid(TCanvas &Canvas, const TChartLayout &L)
{
    const Extended timePerPixel = L.TimePerPixel();
    const QString widest = DateToStr(static_cast<TDateTime>(FStartTime)) + QStringLiteral("00");
    const int widestCx = Canvas.TextExtent(widest).cx;
    const TTimeGrid g = CalcTimeGrid(FStartTime, timePerPixel, FX_DistBetweenLines, widestCx);
    if (!g.Valid) {
        DrawCalendarGrid(Canvas, L);
        return;
    }
    // Only lines near the image can show (a label centred on one just outside it still does).
    const std::int64_t slack = 2 * static_cast<std::int64_t>(widestCx) + 8;
    const std::int64_t firstShown = -slack;
    const std::int64_t lastShown = Canvas.Width() + slack;
    bool dateDrawn = false;
    std::int64_t lastDateDay = 0;
    std::int64_t major = g.MajorCounter, label = g.LabelCounter;
    for (Extended t = g.FirstGridTime; t < FEndTime; ++major, ++label) {
        const int x = L.TimeToX(t);
        if (x > lastShown)
            break;
        const std::int64_t skip = LinesToSkip(firstShown - x, g.Step / timePerPixel);
        if (const Extended ahead = t + static_cast<Extended>(skip) * g.Step; ahead > t) {
            t = ahead;
            major += skip - 1;
            label += skip - 1;
            continue;
        }
        const bool isLabel = label % g.LabelInterval == 0;
        const bool isMajor = major % g.LabelEvery == 0;
        DrawTimeGridLine(Canvas, L, x, isMajor, isLabel);
        if (isLabel && isMajor)
            DrawTimeLabel(Canvas, L, g, t, x, dateDrawn, lastDateDay);
        // A step below the resolution of t would never reach the end.
        const Extended next = t + g.Step;
        if (!(next > t))
            break;
        t = next;
    }
}

void TKymo::DrawTimeLabel(TCanvas &Canvas, const TChartLayout &L, const TTimeGrid &Grid, Extended T,
                          int X, bool &DateDrawn, std::int64_t &LastDateDay)
{
    if (!FTimeLabels)
        return;
    const std::int64_t y = L.FrameBottom() + 7;
    Canvas.SetBrushColor(FBorderColor);
    const QString text = FormatDateTime(
        TimeLabelPattern(Grid.FormatIndex, Regional().DecimalSeparator), static_cast<TDateTime>(T));
    const TSize extent = Canvas.TextExtent(text);
    Canvas.TextOut(ClampToInt(static_cast<std::int64_t>(X) - extent.cx / 2), ClampToInt(y), text);
    // One date under the first label of each day (centred under the plot when the window lies
    // within one day); day grids show the date in their labels already.
    if (Grid.Step < 1 && (!DateDrawn || Trunc(T) > LastDateDay)) {
        LastDateDay = Trunc(T);
        const QString date = DateToStr(static_cast<TDateTime>(T));
        const TSize dateExtent = Canvas.TextExtent(date);
        const std::int64_t xd = !DateDrawn && Trunc(FStartTime) == Trunc(FEndTime)
            ? L.PlotWidth() / 2 + static_cast<std::int64_t>(L.Margins().Left)
            : X;
        Canvas.TextOut(ClampToInt(xd - dateExtent.cx / 2), ClampToInt(y + extent.cy), date);
        DateDrawn = true;
    }
    Canvas.SetBrushColor(FColor);
}

// Windows too long for the step table: lines on calendar boundaries, each one found by calendar
// arithmetic, so the cost follows the lines shown (at most one per X_DistBetweenLines pixels)
// and not the days of the window.
void TKymo::DrawCalendarGrid(TCanvas &Canvas, const TChartLayout &L)
{
    const int row = CalendarStepRow(L.TimePerPixel(), FX_DistBetweenLines);
    if (row < 0)
        return;
    const TCalendarUnit unit = CalendarStepTable[static_cast<std::size_t>(row)].Unit;
    const TCalendarGrid g = CalcCalendarGrid(FStartTime, L.TimePerPixel(), row,
                                             CalendarLabelWidth(Canvas, unit, FStartTime));
    if (!g.Valid)
        return;
    const std::int64_t maxLines = L.PlotWidth() / std::max(FX_DistBetweenLines, 1) + 2;
    std::int64_t labelRight = INT64_MIN;
    std::int64_t index = g.FirstIndex;
    for (std::int64_t n = 0; n < maxLines; ++n, ++index) {
        const Extended t = CalendarLineTime(g, index);
        if (!(t < FEndTime))
            break; // the window's end, or past the calendar's last year
        const int x = L.TimeToX(t);
        const bool isLabel = index % g.LabelInterval == 0;
        const bool isMajor = index % g.Step.LabelEvery == 0;
        DrawTimeGridLine(Canvas, L, x, isMajor, isLabel);
        if (!isLabel || !isMajor)
            continue;
        const TDateTime day = static_cast<TDateTime>(t);
        const QString text = unit == cuDays ? DateToStr(day)
            : unit == cuMonths              ? MonthYearToStr(day)
                                            : QString::number(index * g.Step.Count);
        DrawCalendarLabel(Canvas, L, text, x, labelRight);
    }
}

// A time grid line at X: across the plot in vertical grid modes, else a tick below it for label
// lines; dotted unless it is a major line and lines between labels are shown.
void TKymo::DrawTimeGridLine(TCanvas &Canvas, const TChartLayout &L, int X, bool Major, bool Label)
{
    if (!FX_LinesBetweenLabels && !Label)
        return;
    const std::int64_t bottom = L.FrameBottom();
    const bool crossing = FGridMode == gmVer || FGridMode == gmBoth;
    Canvas.SetPenStyle(Major && FX_LinesBetweenLabels ? psSolid : psDot);
    Canvas.MoveTo(X,
                  ClampToInt(crossing ? static_cast<std::int64_t>(L.Margins().Top) + 1 : bottom));
    Canvas.LineTo(X, ClampToInt(Label && FTimeLabels ? bottom + 5 : bottom));
}

// A label centred under its line, left out where it would be cut at the image's edges or overlap
// the label before it (LabelRight: where that one ends).
void TKymo::DrawCalendarLabel(TCanvas &Canvas, const TChartLayout &L, const QString &Text, int X,
                              std::int64_t &LabelRight)
{
    if (!FTimeLabels)
        return;
    const TSize extent = Canvas.TextExtent(Text);
    const std::int64_t left = static_cast<std::int64_t>(X) - extent.cx / 2;
    if (left < 0 || left + extent.cx > Canvas.Width() || left < LabelRight)
        return;
    Canvas.SetBrushColor(FBorderColor);
    Canvas.TextOut(ClampToInt(left), ClampToInt(L.FrameBottom() + 7), Text);
    Canvas.SetBrushColor(FColor);
    LabelRight = left + extent.cx;
}

void TKymo::DrawValueGrid(TCanvas &Canvas, const TChartLayout &L)
{
    // In lanes, and on the axes beside the selected one's, the axis's own channel gives it (the
    // one UseUnitOf took).
    if (const ValueScale scale
        = ChanValueScale(FLanes || !FGridAcross ? FUnitChan : GetSelectedChan());
        scale.IsLog()) {
        DrawLogValueGrid(Canvas, L, scale);
        return;
    }
    Canvas.SetPenStyle(psSolid);
    const TValueGrid g = CalcValueGrid(L.AxisMin(), L.AxisMax(), L.PlotHeight(),
                                       FY_DistBetweenLabels, FY_DistBetweenLines);
    if (!g.Valid)
        return;
    // Only lines near the image can show; a label reaches half its height beyond its line.
    const std::int64_t slack = Canvas.TextExtent(QStringLiteral("0")).cy + 8;
    const std::int64_t firstShown = -slack;
    const std::int64_t lastShown = Canvas.Height() + slack;
    std::int64_t counter = g.Counter;
    for (Extended v = g.FirstLine; v < L.AxisMax(); ++counter) {
        const int y = L.ValueToY(v);
        // Values grow upward: lines below the image are skipped, the pass ends above it.
        if (y < firstShown)
            break;
        const std::int64_t skip = LinesToSkip(y - lastShown, g.LineStep * L.PixelsPerValue());
        if (const Extended ahead = v + static_cast<Extended>(skip) * g.LineStep; ahead > v) {
            v = ahead;
            counter += skip - 1;
            continue;
        }
        const bool isLabel = counter % g.Sub == 0;
        if (FY_LinesBetweenLabels || isLabel)
            DrawValueGridLine(Canvas, L, y, v, isLabel, g.LineStep);
        const Extended next = v + g.LineStep;
        if (!(next > v))
            break;
        v = next;
    }
}

void TKymo::DrawValueGridLine(TCanvas &Canvas, const TChartLayout &L, int Y, Extended V, bool Label,
                              Extended Step)
{
    if (Label) {
        const QString text = ValueLabel(V, Step);
        // Coloured labels stand on the axes' panel, of the plot's colour.
        Canvas.SetBrushColor(FAxisColours ? FColor : FBorderColor);
        const TSize extent = Canvas.TextExtent(text);
        if (FAxisColours)
            Canvas.SetFontColor(GetChanColor(FUnitChan));
        Canvas.TextOut(ClampToInt(static_cast<std::int64_t>(L.Margins().Left) - extent.cx - 7),
                       ClampToInt(static_cast<std::int64_t>(Y) - extent.cy / 2), text);
        Canvas.SetFontColor(FFontColor);
        Canvas.SetBrushColor(FColor);
    }
    const bool across = FGridAcross && (FGridMode == gmHor || FGridMode == gmBoth);
    const int right = ClampToInt(across ? L.FrameRight() : L.Margins().Left);
    Canvas.MoveTo(ClampToInt(static_cast<std::int64_t>(L.Margins().Left) - (Label ? 5 : 2)), Y);
    Canvas.LineTo(right, Y);
}

QString TKymo::ValueLabel(Extended V, Extended Step)
{
    if (FUnitUsable) {
        try {
            return Format(FUnitText, V);
        } catch (const EConvertError &) {
            // The labels go on as plain numbers; the error is reported once per SetChanUnit.
            FUnitUsable = false;
            TCHANNEL *c = Channel(FUnitChan);
            if (c && !c->UnitFaultShown) {
                c->UnitFaultShown = true;
                FRenderFault = std::current_exception();
            }
        }
    }
    return FloatToStrDenoised(V, Step);
}

void TKymo::UseUnitOf(int Chan)
{
    FUnitChan = Chan;
    FUnitText = GetChanUnit(Chan);
    FUnitUsable = !FUnitText.isEmpty();
}

// ---- curves ----

void TKymo::DrawChannel(TCanvas &Canvas, const TChartLayout &L, int Chan, double PixelTime)
{
    const SampleBuffer &samples = FImpl->Channels.Chan[static_cast<std::size_t>(Chan)].Samples;
    const TCurveScale scale = L.CurveScale(ChanValueScale(Chan));
    Canvas.SetPenColor(GetChanColor(Chan));
    int i = FirstIndex(samples, FStartTime);
    // In lanes every channel has its own value axis, and so its limit lines.
    if ((FLanes || IsChanSelected(Chan)) && GetChanLimitEnabled(Chan))
        DrawLimitLines(Canvas, L, scale, Chan, i);
    const bool thick = IsChanSelected(Chan) && FMouseMode != mmScale && FMouseMode != mmPan;
    const int penWidth = thick ? 3 : 1;
    Canvas.SetPenWidth(penWidth);
    Canvas.SetPenStyle(psSolid);
    const int last = samples.LastIdx();
    if (static_cast<std::int64_t>(i) + 2 > last)
        return;
    // Two points per column and a column per pixel at most, plus entry and exit: after the first
    // render the list never grows again for this plot width.
    FImpl->Points.clear();
    FImpl->Points.reserve(2 * static_cast<std::size_t>(Canvas.Width()) + 8);
    // The sample before the window gives way to the entry point; a first sample already inside
    // the window (data starting after the window start) is kept as the curve's own.
    const bool entered = FStartTime > samples.TimeAt(i);
    if (entered) {
        AppendEntryPoint(L, scale, samples, i);
        ++i;
    }
    const TTimeAxis time = L.TimeAxis();
    const TDateTime start = static_cast<TDateTime>(FStartTime);
    if (FImpl->Channels.Chan[static_cast<std::size_t>(Chan)].Adaptive) {
        ColumnReducer columns(time, scale, FImpl->Points);
        columns.Begin(start, penWidth * PixelTime);
        columns.NoteOffScale(BeginOffScale(L, Chan));
        i = FeedCurve(samples, i, columns);
        columns.Finish();
    } else {
        PointThinner thinner(time, scale, FImpl->Points);
        // The pixel after the entry point is its own; without one, a first sample right at the
        // window's start is the curve's first point rather than skipped.
        thinner.Begin(entered ? start : static_cast<TDateTime>(start - PixelTime), PixelTime);
        thinner.NoteOffScale(BeginOffScale(L, Chan));
        i = FeedCurve(samples, i, thinner);
    }
    if (i <= last && samples.TimeAt(i) > FEndTime && !FImpl->Points.empty())
        AppendExitPoint(L, scale, samples, i);
    // A curve without gaps is one polyline (none for a single point), as it always was.
    if (scale.IsLog() || HasGap(FImpl->Points))
        DrawBrokenCurve(Canvas, FImpl->Points);
    else
        Canvas.Polyline(FImpl->Points);
    if (FOffScaleMarks)
        DrawOffScaleMarks(Canvas, L, Chan);
}

// Hands the samples from From up to the window end to Thin; answers the index after the last one
// handed over. Times known to be in order are searched and handed over in contiguous runs;
// otherwise each sample is looked at in turn, which gives the same points for ordered times.
template<typename Thinning>
int TKymo::FeedCurve(const SampleBuffer &Samples, int From, Thinning &Thin) const
{
    const int last = Samples.LastIdx();
    if (Samples.TimesNonDecreasing()) {
        const std::int64_t end = SlotAfterWindow(Samples, From);
        Thin.AddSorted(Samples, From, end);
        return static_cast<int>(end);
    }
    // Times that step back (a clock set back an hour) may bring samples into the window after
    // others beyond it: every sample in the window is drawn, those outside are passed over.
    int next = From;
    for (int i = From; i <= last; ++i) {
        const TDateTime t = Samples.TimeAt(i);
        if (!(t >= FStartTime && t <= FEndTime))
            continue;
        Thin.Add(t, Samples.ValueAt(i));
        next = i + 1;
    }
    return next;
}

// The first slot from From on whose time lies after the window end, or LastIdx + 1.
std::int64_t TKymo::SlotAfterWindow(const SampleBuffer &Samples, std::int64_t From) const
{
    return Samples.FirstSlotWhere(From, [&](TDateTime t) { return t > FEndTime; });
}

void TKymo::DrawLimitLines(TCanvas &Canvas, const TChartLayout &L, const TCurveScale &Scale,
                           int Chan, int FromIdx)
{
    Canvas.SetPenStyle(GetChanLineStyle(Chan));
    const int left = L.Margins().Left;
    const int right = ClampToInt(L.PlotRight());
    const auto line = [&](Single limit, bool violated) {
        Canvas.SetPenWidth(violated ? 3 : 1);
        const int y = Scale.CurveValueToY(limit);
        Canvas.MoveTo(left, y);
        Canvas.LineTo(right, y);
    };
    // A limit beyond its own end of the scale is not drawn; one beyond the other end lies on
    // that edge.
    if (GetChanLimitMax(Chan) <= GetChanScaleMax(Chan))
        line(GetChanLimitMax(Chan), ChanAboveLimitMax(Chan, FromIdx));
    if (GetChanLimitMin(Chan) >= GetChanScaleMin(Chan))
        line(GetChanLimitMin(Chan), ChanBelowLimitMin(Chan, FromIdx));
}

// The curve enters at the window start on the line between the last sample before the window
// and the first one after it (unless both lie on one pixel column).
void TKymo::AppendEntryPoint(const TChartLayout &L, const TCurveScale &Scale,
                             const SampleBuffer &Samples, int I)
{
    if (!Scale.Plotted(Samples.ValueAt(I)) || !Scale.Plotted(Samples.ValueAt(I + 1)))
        return;
    const int x0 = L.TimeToX(Samples.TimeAt(I));
    const int x1 = L.TimeToX(Samples.TimeAt(I + 1));
    if (x0 == x1)
        return;
    const TPoint before {x0, Scale.CurveValueToY(Samples.ValueAt(I))};
    const TPoint after {x1, Scale.CurveValueToY(Samples.ValueAt(I + 1))};
    FImpl->Points.push_back(PointOnLine(after, before, L.TimeToX(FStartTime)));
}

// The curve leaves at the window end on the line from its last point toward the first sample
// after the window.
void TKymo::AppendExitPoint(const TChartLayout &L, const TCurveScale &Scale,
                            const SampleBuffer &Samples, int I)
{
    const TPoint last = FImpl->Points.back();
    if (last == CurveGap || !Scale.Plotted(Samples.ValueAt(I)))
        return;
    const TPoint after {L.TimeToX(Samples.TimeAt(I)), Scale.CurveValueToY(Samples.ValueAt(I))};
    if (after.X == last.X)
        return;
    FImpl->Points.push_back(PointOnLine(last, after, L.TimeToX(FEndTime)));
}

// ---- adaptive plotting ----

void TKymo::SetAdaptivePlot(TAdaptMode Value)
{
    FAdaptivePlot = Value == apNone ? apNone : apAll;
    for (TCHANNEL &c : FImpl->Channels.Chan)
        c.Adaptive = FAdaptivePlot != apNone;
    Redraw();
}

void TKymo::SetChanAdaptive(int Chan, bool Value)
{
    if (TCHANNEL *c = Channel(Chan))
        c->Adaptive = Value;
    Redraw();
}

bool TKymo::GetChanAdaptive(int Chan) const
{
    const TCHANNEL *c = Channel(Chan);
    return c && c->Adaptive;
}
