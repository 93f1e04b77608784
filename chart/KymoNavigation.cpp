// TKymo: navigation beyond the drags. The wheel and the keys move the time window, FitAll and
// ShowNewest place it on the data, and a history of the windows the user left takes each of
// these back (band zoom and pan drag included).
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "chart/core/ValueScale.h"
#include "platform/app/Application.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QWheelEvent>

#include <cfloat>
#include <cmath>

namespace {

// Eighths of a degree per wheel notch, the step of a common mouse wheel.
constexpr int NotchDelta = 120;
// What one notch multiplies a window's duration or a value range by, zooming out.
constexpr Extended NotchFactor = 1.25L;
// Notches handled at most per wheel event: 1.25^1000 is far beyond the window's limits (1 ms and
// the date range), and the factor stays a finite, non-zero number.
constexpr std::int64_t MaxNotches = 1000;
// Shares of the window that the keys and Shift+wheel pan by.
constexpr Extended SmallPan = 0.1L;
constexpr Extended PagePan = 1;
// The keys' zoom around the window's middle.
constexpr Extended KeyZoom = 2;

// Factor per notch to the power of Notches, zooming in for positive (forward) notches.
Extended NotchScale(int Notches)
{
    return std::pow(NotchFactor, static_cast<Extended>(-Notches));
}

} // namespace

// ---- the window and its history ----

TTimeWindow TKymo::CurrentWindow() const
{
    return {FStartTime, FEndTime, FDuration};
}

void TKymo::ShowWindow(const TTimeWindow &W)
{
    FStartTime = W.Start;
    FEndTime = W.End;
    FDuration = W.Duration;
    FTimeSpan = FEndTime - FStartTime;
    Redraw();
}

bool TKymo::ApplyUserWindow(const TTimeWindow &W)
{
    // A drag keeps its own saved window; changing the window under it would break its effect.
    if (FDragging || W == CurrentWindow())
        return false;
    FImpl->History.Push(CurrentWindow());
    ShowWindow(W);
    FLastWindowChange = wcGesture;
    if (OnChangedTimeScale)
        OnChangedTimeScale(this);
    return true;
}

void TKymo::RecordDragWindowChange()
{
    if (FImpl->WindowAtDown && !(*FImpl->WindowAtDown == CurrentWindow()))
        FImpl->History.Push(*FImpl->WindowAtDown);
    FImpl->WindowAtDown.reset();
}

bool TKymo::ZoomBack()
{
    return StepThroughHistory(&ZoomHistory::Back);
}

bool TKymo::ZoomForward()
{
    return StepThroughHistory(&ZoomHistory::Forward);
}

bool TKymo::StepThroughHistory(
    std::optional<TTimeWindow> (ZoomHistory::*Step)(const TTimeWindow &Current))
{
    if (FDragging)
        return false;
    const std::optional<TTimeWindow> w = (FImpl->History.*Step)(CurrentWindow());
    if (!w)
        return false;
    ShowWindow(*w);
    FLastWindowChange = wcGesture;
    if (OnChangedTimeScale)
        OnChangedTimeScale(this);
    return true;
}

std::optional<std::pair<Extended, Extended>> TKymo::EnabledDataSpan() const
{
    std::optional<std::pair<Extended, Extended>> span;
    const auto include = [&](TDateTime t) {
        if (!std::isfinite(t))
            return;
        if (!span)
            span.emplace(t, t);
        span->first = std::min<Extended>(span->first, t);
        span->second = std::max<Extended>(span->second, t);
    };
    for (const TCHANNEL &c : FImpl->Channels.Chan) {
        if (!c.Enabled)
            continue;
        if (const auto times = c.Samples.FiniteTimeSpan()) {
            include(times->first);
            include(times->second);
        }
    }
    return span;
}

bool TKymo::FitAll()
{
    const auto span = EnabledDataSpan();
    if (!span)
        return false;
    const auto w = WindowMath::FitAll(CurrentWindow(), span->first, span->second);
    return w && ApplyUserWindow(*w);
}

bool TKymo::ShowNewest()
{
    const auto span = EnabledDataSpan();
    return span && ApplyUserWindow(WindowMath::EndAt(CurrentWindow(), span->second));
}

// ---- keys ----

bool TKymo::HandleKey(int Key, Qt::KeyboardModifiers Modifiers)
{
    // Ctrl and Meta combinations belong to the window's shortcuts.
    if (Modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const bool alt = Modifiers & Qt::AltModifier;
    const TTimeWindow w = CurrentWindow();
    switch (Key) {
    case Qt::Key_Left:
        if (alt)
            ZoomBack();
        else
            ApplyUserWindow(WindowMath::Pan(w, -SmallPan));
        return true;
    case Qt::Key_Right:
        if (alt)
            ZoomForward();
        else
            ApplyUserWindow(WindowMath::Pan(w, SmallPan));
        return true;
    case Qt::Key_PageUp:
        ApplyUserWindow(WindowMath::Pan(w, -PagePan));
        return true;
    case Qt::Key_PageDown:
        ApplyUserWindow(WindowMath::Pan(w, PagePan));
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // "+" without Shift on many layouts
        ApplyUserWindow(WindowMath::ZoomCentred(w, 1 / KeyZoom));
        return true;
    case Qt::Key_Minus:
        ApplyUserWindow(WindowMath::ZoomCentred(w, KeyZoom));
        return true;
    case Qt::Key_Home:
        FitAll();
        return true;
    case Qt::Key_End:
        ShowNewest();
        return true;
    case Qt::Key_Backspace:
        ZoomBack();
        return true;
    case Qt::Key_Escape:
        return ClearMarkersByKey();
    default:
        return false;
    }
}

void TKymo::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    Guarded([&] { handled = HandleKey(event->key(), event->modifiers()); });
    if (handled)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// ---- the wheel ----

void TKymo::wheelEvent(QWheelEvent *event)
{
    Guarded([&] {
        // Some platforms turn Shift+wheel into a sideways wheel.
        const QPoint angle = event->angleDelta();
        // In 64 bits: a device may report any delta, and the remainder adds to it.
        const std::int64_t total
            = std::int64_t {FWheelRemainder} + (angle.y() != 0 ? angle.y() : angle.x());
        const std::int64_t notches = total / NotchDelta;
        FWheelRemainder = static_cast<int>(total - notches * NotchDelta);
        // Beyond MaxNotches every zoom and pan already runs into the window's limits.
        if (notches != 0)
            HandleWheel(
                static_cast<int>(std::clamp<std::int64_t>(notches, -MaxNotches, MaxNotches)),
                event->modifiers(), event->position());
    });
    event->accept();
}

void TKymo::HandleWheel(int Notches, Qt::KeyboardModifiers Modifiers, QPointF Position)
{
    if (FDragging)
        return;
    const QPoint at = Position.toPoint();
    if (Modifiers & Qt::ControlModifier) {
        ScaleValueRange(at.y(), NotchScale(Notches));
        return;
    }
    const TTimeWindow w = CurrentWindow();
    if (Modifiers & Qt::ShiftModifier) {
        // Forward pans toward earlier times, as scrolling up goes back.
        ApplyUserWindow(WindowMath::Pan(w, -SmallPan * Notches));
        return;
    }
    if (const std::optional<Extended> t = ControlLayout().XToTime(w, at.x()))
        ApplyUserWindow(WindowMath::ZoomAround(w, *t, NotchScale(Notches)));
}

bool TKymo::ScaleValueRange(int Y, Extended Factor)
{
    const TValueScaleTarget target = ValueScaleTargetAt(Y);
    const int sel = target.Chan;
    const Extended min = GetChanScaleMin(sel), max = GetChanScaleMax(sel);
    const TChartLayout &layout = target.Layout;
    const std::int64_t plotHeight = layout.PlotHeight64();
    if (!(min < max) || plotHeight <= 0)
        return false;
    // The value under the pointer (clamped into the plot) stays where it is.
    const Extended share
        = static_cast<Extended>(std::clamp<std::int64_t>(layout.FrameBottom() - Y, 0, plotHeight))
        / static_cast<Extended>(plotHeight);
    const auto toSingle = [](Extended x) {
        return static_cast<Single>(std::clamp<Extended>(x, -FLT_MAX, FLT_MAX));
    };
    const auto [low, high] = ChanValueScale(sel).ZoomedAround(share, Factor);
    const Single newMin = toSingle(low);
    const Single newMax = toSingle(high);
    // A range too narrow for a float, or one that does not change, is left alone.
    if (!(newMin < newMax) || (newMin == min && newMax == max))
        return false;
    {
        // Redraw holds back while both ends change; one render follows.
        const QScopedValueRollback batch(FRendering, true);
        SetChanScaleMax(sel, newMax);
        SetChanScaleMin(sel, newMin);
    }
    Redraw();
    if (OnChangedChanScale)
        OnChangedChanScale(this, target.Reported);
    return true;
}

// ---- focus ----

void TKymo::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    Guarded([this] { update(); });
}

void TKymo::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    Guarded([this] { update(); });
}

void TKymo::DrawFocusFrame(QPainter &Painter) const
{
    // Over the border, outside the plot: the picture itself stays as rendered.
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
