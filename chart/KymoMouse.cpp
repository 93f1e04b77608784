// TKymo: the mouse. Left button: marker and readout; Shift+left: zoom to a band; right: shift the
// selected channel's value scale; Shift+right: pan the window.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "chart/core/ValueScale.h"
#include "platform/app/Application.h"

#include <QMouseEvent>

#include <algorithm>
#include <cfloat>

namespace {

TShiftState ShiftOf(const QMouseEvent *event)
{
    TShiftState shift;
    if (event->modifiers() & Qt::ShiftModifier)
        shift.Include(ssShift);
    if (event->modifiers() & Qt::AltModifier)
        shift.Include(ssAlt);
    if (event->modifiers() & Qt::ControlModifier)
        shift.Include(ssCtrl);
    return shift;
}

// Buttons beyond these three give nullopt, so a press or release of one leaves the drag state
// untouched.
std::optional<TMouseButton> ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return std::nullopt;
    }
}

} // namespace

// ---- Qt's events ----

void TKymo::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (const std::optional<TMouseButton> button = ButtonOf(event->button()))
        GuardedMouse([&] { ChartMouseDown(*button, ShiftOf(event), p.x(), p.y()); });
}

void TKymo::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    GuardedMouse([&] { ChartMouseMove(ShiftOf(event), p.x(), p.y()); });
}

void TKymo::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (const std::optional<TMouseButton> button = ButtonOf(event->button()))
        GuardedMouse([&] { ChartMouseUp(*button, ShiftOf(event), p.x(), p.y()); });
}

// The drag is reset inside Guarded and the exception is then rethrown to it, so the mouse state is
// already idle when Guarded sees the failure.
void TKymo::GuardedMouse(const std::function<void()> &Handler)
{
    Guarded([&] {
        try {
            Handler();
        } catch (...) {
            // A drag that failed half-way would otherwise keep the chart from ever redrawing.
            EndDrag();
            throw;
        }
    });
}

void TKymo::EndDrag()
{
    FDragging = false;
    FMouseMode = mmNone;
    setCursor(FSavedCursor);
    Invalidate();
}

// ---- the three handlers ----

void TKymo::ChartMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FDownPt = {X, Y};
    FCurPt = {X, Y};
    if (Button == mbLeft || Button == mbRight) {
        FDragging = true;
        // The drag effects work from these saved values instead of the current ones, so a further
        // move replaces the previous result and does not add to it.
        FSavedStart = static_cast<double>(FStartTime);
        FSavedEnd = static_cast<double>(FEndTime);
        FSavedDuration = static_cast<double>(FDuration);
        const int sel = ValueScaleTargetAt(Y).Chan;
        FSavedScaleMax = GetChanScaleMax(sel);
        FSavedScaleMin = GetChanScaleMin(sel);
        // RecordDragWindowChange compares this window with the one at release and puts it into the
        // history if they differ.
        FImpl->WindowAtDown = CurrentWindow();
        const bool shift = Shift.Contains(ssShift);
        if (Button == mbLeft) {
            // Shift wins over Ctrl: Shift+Ctrl+left zooms.
            FMouseMode = shift ? mmZoom : Shift.Contains(ssCtrl) ? mmMarkerB : mmMarker;
            const int left = ControlLayout().Margins().Left;
            if (shift && FDownPt.X < left)
                FDownPt.X = left;
        } else {
            FMouseMode = shift ? mmPan : mmScale;
        }
    }
    // FDragging and FMouseMode are already set, so KeptMarkerX leaves this marker out of the fresh
    // image. With a paint pending, DrawOnScreen paints before it draws the feedback.
    if ((FMouseMode == mmMarker && FMarkerA) || (FMouseMode == mmMarkerB && FMarkerB))
        if (!FPaintPending)
            ShowBitmap(); // the marker's kept line gives way to its drag
    // This first inverted drawing is what the next move removes, by drawing the same shape once
    // more.
    if (FMouseMode == mmMarker || FMouseMode == mmMarkerB || FMouseMode == mmZoom)
        DrawDragFeedback(FDownPt, FCurPt, pmNotXor);
    if (FMouseMode == mmScale || FMouseMode == mmPan) {
        setCursor(Qt::PointingHandCursor);
        Invalidate();
    } else {
        setCursor(FSavedCursor);
    }
}

void TKymo::ChartMouseMove(TShiftState, int X, int Y)
{
    if (!FDragging)
        return;
    // For a marker or band, drawing at the old point again in pmNotXor restores the pixels
    // beneath, so FCurPt must still hold that point. The scale and pan modes apply the old point
    // and then the new one; the second result stands, as both start from the saved values.
    DrawDragFeedback(FDownPt, FCurPt, pmNotXor);
    FCurPt = {X, Y};
    DrawDragFeedback(FDownPt, FCurPt, pmNotXor);
}

void TKymo::ChartMouseUp(TMouseButton, TShiftState, int, int)
{
    // The drag ends where the last move left it; the release position is not used.
    FDragging = false;
    setCursor(FSavedCursor);
    // Must run while FMouseMode is still set, since the mode picks the effect, and before the
    // history is recorded: a band zoom changes the window here, through pmCopy.
    DrawDragFeedback(FDownPt, FCurPt, pmCopy);
    RecordDragWindowChange();
    FMouseMode = mmNone;
    Redraw();
}

// ---- feedback and effects ----

void TKymo::DrawDragFeedback(TPoint P1, TPoint P2, TPenMode PenMode)
{
    switch (FMouseMode) {
    // Reached from ChartMouseUp when the press began no drag, as with the middle button.
    case mmNone:
        Redraw();
        break;
    case mmMarker:
        DrawMarker(P2, PenMode);
        break;
    case mmMarkerB:
        DrawMarkerB(P2, PenMode);
        break;
    case mmZoom:
        DrawZoomBand(P1, P2, PenMode);
        break;
    case mmScale:
        ApplyScaleDrag(P1, P2);
        break;
    case mmPan:
        ApplyPanDrag(P1, P2);
        break;
    }
}

void TKymo::DrawOnScreen(const std::function<void(TCanvas &)> &Draw)
{
    // Feedback goes onto the picture as last painted; a paint still pending would wipe it
    // afterwards, so it is done first.
    if (FPaintPending)
        Paint();
    // FBitmap keeps the rendered chart without feedback, so ShowBitmap can start again from it.
    DrawOnImage(FScreen, Draw);
    update();
}

void TKymo::DrawMarker(TPoint P2, TPenMode PenMode)
{
    const int x = MarkerX(P2.X);
    DrawMarkerLine(x, PenMode, psDot);
    const TDateTime dt = MarkerTime(x);
    FMarkerA = dt;
    if (OnChangedMarker)
        OnChangedMarker(this, dt, MarkerValues(dt));
    ReportMarkers();
}

std::vector<Single> TKymo::MarkerValues(TDateTime dt) const
{
    // The size is FNoOfChan + 2, for example 5 for 3, and at least 1: for -1 the unsigned cast
    // wraps and adding 2 gives 1. Entries without samples stay 0.
    std::vector<Single> values(static_cast<std::size_t>(std::max(FNoOfChan, -1)) + 2, 0.0f);
    for (std::size_t c = 0; c < FImpl->Channels.Chan.size() && c < values.size(); ++c) {
        const SampleBuffer &s = FImpl->Channels.Chan[c].Samples;
        if (s.LastIdx() < 0)
            continue;
        // The first slot whose next sample is later than dt, else the newest.
        const std::int64_t next = s.FirstSlotWhere(1, [&](TDateTime t) { return t > dt; });
        // The search starts at slot 1, so next - 1 is never negative. With samples at 10, 20 and
        // 30, dt 25 gives next = 2 and reads the sample at 20; dt 5 gives next = 1 and reads the
        // oldest one.
        values[c] = s.ValueAt(next - 1);
    }
    return values;
}

void TKymo::DrawZoomBand(TPoint P1, TPoint P2, TPenMode PenMode)
{
    const int bottom = BitmapSize().height() - FeedbackInset;
    DrawOnScreen([&](TCanvas &canvas) {
        canvas.SetPenMode(PenMode);
        canvas.SetPenStyle(psDot);
        canvas.SetBrushColor(clMedGray);
        const TPoint band[]
            = {{P1.X, FeedbackInset}, {P2.X, FeedbackInset}, {P2.X, bottom}, {P1.X, bottom}};
        canvas.Polygon(band);
    });
    // While dragging, the band is just drawn; the zoom itself waits for the release.
    if (PenMode == pmNotXor)
        return;
    const std::int64_t lo = std::min(P1.X, P2.X);
    const std::int64_t hi = std::max(P1.X, P2.X);
    const TChartLayout layout = ControlLayout();
    const std::int64_t w = layout.PlotWidth64();
    if (w <= 0)
        return; // no plot area to zoom into: a division by it would leave the window NaN
    // The start is computed from the saved duration because FDuration is being replaced here. With
    // a plot 800 pixels wide, a left margin of 50 and a window of 8 hours, a band from 250 to 450
    // gives 200 / 800 * 8 = 2 hours, starting 200 * 8 / 800 = 2 hours after the saved start.
    SetDuration(static_cast<Extended>(hi - lo) / static_cast<Extended>(w) * FDuration);
    SetStartTime(static_cast<Extended>(lo - layout.Margins().Left)
                     * static_cast<Extended>(FSavedDuration / static_cast<double>(w))
                 + FSavedStart);
    FLastWindowChange = wcDrag;
    if (OnChangedTimeScale)
        OnChangedTimeScale(this);
    Redraw();
}

void TKymo::ApplyScaleDrag(TPoint P1, TPoint P2)
{
    // Looked up at the press point, so the drag stays with its channel when the pointer crosses
    // into another one's area.
    const TValueScaleTarget target = ValueScaleTargetAt(P1.Y);
    const int sel = target.Chan;
    const Extended rows = static_cast<Extended>(static_cast<std::int64_t>(P2.Y) - P1.Y);
    if (const ValueScale saved(FSavedScaleMin, FSavedScaleMax, GetChanLogScale(sel));
        saved.IsLog()) {
        // A log scale moves by ratios, so that its ends stay above 0.
        const auto [min, max] = saved.Shifted(rows / target.DragRows);
        // Both ends are limited before the cast: a value beyond the float range has no defined
        // conversion, and a lower end rounded to 0 would have no logarithm.
        SetChanScaleMax(sel, static_cast<Single>(std::min<Extended>(max, FLT_MAX)));
        SetChanScaleMin(sel, static_cast<Single>(std::max<Extended>(min, FLT_MIN)));
    } else {
        // Value units per pixel row. For a scale of 0 to 100 and 200 DragRows, k is 0.5, so
        // dragging 20 rows down shifts both ends by 10, to 10 and 110, and the curve follows the
        // pointer.
        const auto k = static_cast<Single>((static_cast<Extended>(FSavedScaleMax) - FSavedScaleMin)
                                           / target.DragRows);
        const Extended shift = rows * k;
        SetChanScaleMax(sel, static_cast<Single>(shift + FSavedScaleMax));
        SetChanScaleMin(sel, static_cast<Single>(shift + FSavedScaleMin));
    }
    if (OnChangedChanScale)
        OnChangedChanScale(this, target.Reported);
    Invalidate();
}

void TKymo::ApplyPanDrag(TPoint P1, TPoint P2)
{
    // Dragging right moves the window to earlier times. In a widget 1000 pixels wide showing 10
    // hours, 100 pixels to the right put the end 1 hour before the saved one.
    SetEndTime(FSavedEnd
               - static_cast<Extended>(static_cast<std::int64_t>(P2.X) - P1.X) / width()
                   * FDuration);
    FLastWindowChange = wcDrag;
    if (OnChangedTimeScale)
        OnChangedTimeScale(this);
    Invalidate();
}
