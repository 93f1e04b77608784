// TKymo: construction, published properties, time window and the refresh protocol.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "platform/app/Application.h"
#include "platform/text/DateTime.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include <cmath>
#include <utility>

namespace {

// The window setters call each other until an equality test holds; for ordinary values that is at
// most four levels deep. This bound only stops values for which adding and subtracting the
// duration never settles from recursing without end.
constexpr int MaxWindowDepth = 32;

} // namespace

TKymo::TKymo(QWidget *Owner)
    : QWidget(Owner)
    , FImpl(std::make_unique<TKymoPrivate>())
{
    FSizeChanged = false;
    resize(600, 500);
    SetRenderWidth(width());
    SetRenderHeight(height());
    SetMarginTop(10);
    SetMarginBottom(40);
    SetMarginLeft(50);
    SetMarginRight(10);
    SetX_DistBetweenLines(20);
    SetY_DistBetweenLines(25);
    SetY_DistBetweenLabels(50);
    SetGridMode(gmBoth);
    SetColor(clWhite);
    SetBorderColor(clSilver);
    SetGridColor(clGray);
    SetX_LinesBetweenLabels(true);
    SetY_LinesBetweenLabels(true);
    FNoOfChan = 0;
    FDataDeep = 3000;
    // 1 h 30 min as a number: reading it as text would depend on the regional time separator.
    SetDuration(0.0625L);
    SetEndTime(Now());
    FSavedCursor = cursor();
    SetNoOfChan(2);
    InitChannels(0);
    FRendering = false;
    FVersion = QStringLiteral("1.1.000");
    FAdaptivePlot = apNone;
    setFocusPolicy(Qt::StrongFocus); // the keys navigate once a click (or Tab) gives the focus
    Invalidate();
}

TKymo::~TKymo()
{
    SetNoOfChan(0);
}

// ---- appearance ----

template<typename T> void TKymo::SetComparedField(T &Field, const T &Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Redraw();
}

void TKymo::SetMargin(int &Field, int Value)
{
    if (Field == Value)
        return;
    Field = Value;
    UpdatePlotArea(RenderWidth(), RenderHeight());
    Redraw();
}

void TKymo::SetMarginTop(int Value)
{
    SetMargin(FMarginTop, Value);
}

void TKymo::SetMarginBottom(int Value)
{
    SetMargin(FMarginBottom, Value);
}

void TKymo::SetMarginLeft(int Value)
{
    SetMargin(FMarginLeft, Value);
}

void TKymo::SetMarginRight(int Value)
{
    SetMargin(FMarginRight, Value);
}

void TKymo::SetGridMode(TGridMode Value)
{
    SetComparedField(FGridMode, Value);
}

void TKymo::SetFont(const QFont &Value)
{
    FFont = Value;
    Redraw();
    Invalidate();
}

void TKymo::SetFontColor(TColor Value)
{
    SetComparedField(FFontColor, Value);
}

void TKymo::SetColor(TColor Value)
{
    SetComparedField(FColor, Value);
}

void TKymo::SetBorderColor(TColor Value)
{
    SetComparedField(FBorderColor, Value);
}

void TKymo::SetGridColor(TColor Value)
{
    SetComparedField(FGridColor, Value);
}

void TKymo::SetX_DistBetweenLines(int Value)
{
    FX_DistBetweenLines = Value < 1 ? 1 : Value;
    Redraw();
}

void TKymo::SetX_LinesBetweenLabels(bool Value)
{
    SetComparedField(FX_LinesBetweenLabels, Value);
}

void TKymo::SetY_DistBetweenLabels(int Value)
{
    FY_DistBetweenLabels = Value;
    Redraw();
}

void TKymo::SetY_DistBetweenLines(int Value)
{
    FY_DistBetweenLines = Value;
    Redraw();
}

void TKymo::SetY_LinesBetweenLabels(bool Value)
{
    SetComparedField(FY_LinesBetweenLabels, Value);
}

void TKymo::SetVersion(const QString &) { }

// ---- time window ----

void TKymo::SetStartTime(Extended Value)
{
    if (Value == FStartTime || std::isnan(Value) || std::isnan(FStartTime))
        return;
    const QScopedValueRollback depth(FWindowDepth, FWindowDepth + 1);
    FStartTime = Value;
    FTimeSpan = FEndTime - FStartTime;
    if (FWindowDepth < MaxWindowDepth)
        SetEndTime(FStartTime + FDuration);
    Redraw();
}

void TKymo::SetEndTime(Extended Value)
{
    if (Value == FEndTime)
        return;
    const QScopedValueRollback depth(FWindowDepth, FWindowDepth + 1);
    FEndTime = Value;
    FTimeSpan = FEndTime - FStartTime;
    if (FWindowDepth < MaxWindowDepth)
        SetStartTime(FEndTime - FDuration);
    Redraw();
}

void TKymo::SetDuration(Extended Value)
{
    if (Value == FDuration)
        return;
    const QScopedValueRollback depth(FWindowDepth, FWindowDepth + 1);
    FDuration = Value;
    SetStartTime(FEndTime - FDuration);
    Redraw();
}

void TKymo::SetWindow(Extended Start, Extended End)
{
    if (!std::isfinite(Start) || !std::isfinite(End) || !(Start <= End))
        return;
    ShowWindow({Start, End, End - Start});
}

void TKymo::SetDurationStr(const QString &Value)
{
    // A duration is a time of day first: where the date and time separators are the same,
    // "01.12.00" is 1 h 12 min, not a date.
    const std::optional<TDateTime> time = TryStrToTime(Value);
    SetDuration(time ? *time : StrToDateTime(Value));
}

// ---- refresh ----

void TKymo::Redraw()
{
    if (FDragging || FRendering)
        return;
    if (FUpdateDepth > 0) {
        FRedrawDue = true;
        return;
    }
    {
        const QScopedValueRollback rendering(FRendering, true);
        try {
            RenderTrend(RenderWidth(), RenderHeight());
        } catch (...) {
            Invalidate(); // the picture is complete: only its report is left to the caller
            throw;
        }
    }
    Invalidate();
}

void TKymo::BeginUpdate()
{
    ++FUpdateDepth;
}

void TKymo::EndUpdate()
{
    if (FUpdateDepth <= 0 || --FUpdateDepth > 0)
        return;
    if (std::exchange(FRedrawDue, false))
        Redraw();
}

void TKymo::Invalidate()
{
    ++FInvalidateCount;
    FPaintPending = true;
    update();
}

void TKymo::SetRenderWidth(int W)
{
    if (W <= 0 || W == RenderWidth())
        return;
    FSizeChanged = true;
    UpdatePlotArea(W, RenderHeight());
}

void TKymo::SetRenderHeight(int H)
{
    if (H <= 0 || H == RenderHeight())
        return;
    FSizeChanged = true;
    UpdatePlotArea(RenderWidth(), H);
}

void TKymo::UpdatePlotArea(int W, int H)
{
    FImpl->Layout = TChartLayout(W, H, Margins());
}

TChartMargins TKymo::Margins() const
{
    return {FMarginLeft, FMarginTop, FMarginRight, FMarginBottom};
}

TChartLayout TKymo::ControlLayout() const
{
    TChartMargins margins = Margins();
    // Lanes move the plot's left edge to hold their labels; the mouse maps by that edge too.
    if (FLanes && FImpl->Lanes.Count() > 0)
        margins.Left = FImpl->Lanes.PlotLeft();
    // So do the value axes beside the plot, and their names its top.
    if (!FLanes && FImpl->Axes.Count() > 0) {
        margins.Left = FImpl->Axes.PlotLeft();
        margins.Top = FImpl->Axes.Chart().Margins().Top;
    }
    return TChartLayout(width(), height(), margins);
}

int TKymo::RenderWidth() const
{
    return FImpl->Layout.RenderWidth();
}

int TKymo::RenderHeight() const
{
    return FImpl->Layout.RenderHeight();
}

int TKymo::PlotWidth() const
{
    return FImpl->Layout.PlotWidth();
}

int TKymo::PlotHeight() const
{
    return FImpl->Layout.PlotHeight();
}

void TKymo::paintEvent(QPaintEvent *)
{
    // Only an invalidation (or a size change) runs Paint. Other paints, such as the ones that show
    // drag feedback or uncover the control, show the image as it stands, feedback included.
    Guarded([this] {
        if (FPaintPending || size() != FScreen.deviceIndependentSize().toSize())
            Paint();
    });
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, FScreen);
    if (hasFocus())
        DrawFocusFrame(painter);
}
