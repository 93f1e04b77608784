// TKymo: the two markers. Marker A is the left-button marker; marker B, placed with Ctrl and the
// left button, is drawn dashed. While B is placed, both instants and every channel's value at
// each are reported together, so that a program can show their differences. After its drag a
// marker stays on the shown image at its instant, wherever the window goes.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "platform/draw/ImageCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

int TKymo::MarkerX(int X) const
{
    const TChartLayout layout = ControlLayout();
    return static_cast<int>(
        std::min<std::int64_t>(std::max(X, layout.Margins().Left), layout.FrameRight()));
}

TDateTime TKymo::MarkerTime(int X) const
{
    // The column right of the edge counts two pixels' time (X - left + 1), as the readout
    // always has; the edge itself reads the window start.
    const TChartLayout layout = ControlLayout();
    const double timePerPixel = FSavedDuration / static_cast<double>(layout.PlotWidth64());
    const int left = layout.Margins().Left;
    if (X <= left)
        return static_cast<TDateTime>(FStartTime);
    const auto pixels = static_cast<Extended>(static_cast<std::int64_t>(X) - left + 1);
    return static_cast<TDateTime>(FStartTime + pixels * static_cast<Extended>(timePerPixel));
}

void TKymo::DrawMarkerLine(int X, TPenMode PenMode, TPenStyle Style)
{
    DrawOnScreen([&](TCanvas &canvas) { StrokeMarkerLine(canvas, X, PenMode, Style); });
}

void TKymo::StrokeMarkerLine(TCanvas &Canvas, int X, TPenMode PenMode, TPenStyle Style) const
{
    const int bottom = BitmapSize().height() - FeedbackInset;
    Canvas.SetPenMode(PenMode);
    Canvas.SetPenStyle(Style);
    const TPoint line[] = {{X, FeedbackInset}, {X, bottom}};
    Canvas.Polyline(line);
}

std::optional<int> TKymo::KeptMarkerX(const std::optional<TDateTime> &T, TMouseMode DragMode) const
{
    if (!T || (FDragging && FMouseMode == DragMode))
        return std::nullopt; // not placed, or its drag's feedback shows it
    const TChartLayout &L = FImpl->Layout;
    if (!L.TimeAxisValid() || !(*T >= L.StartTime()))
        return std::nullopt; // before the window (or NaN)
    // MarkerTime counts one pixel more than the column's distance from the edge; taking it back
    // (to the nearest column, against rounding) keeps a marker on the column it was placed on.
    const Extended halfPixel = L.TimePerPixel() / 2;
    const std::int64_t x
        = std::max<std::int64_t>(std::int64_t {L.TimeToX(*T + halfPixel)} - 1, L.Margins().Left);
    if (x > L.FrameRight())
        return std::nullopt; // after the window
    return static_cast<int>(x);
}

void TKymo::ShowBitmap()
{
    FScreen = FBitmap; // shares the pixels until something is drawn on it
    const std::optional<int> a = KeptMarkerX(FMarkerA, mmMarker);
    const std::optional<int> b = KeptMarkerX(FMarkerB, mmMarkerB);
    if (!a && !b)
        return;
    DrawOnImage(FScreen, [&](TCanvas &canvas) {
        if (a)
            StrokeMarkerLine(canvas, *a, pmCopy, psSolid);
        if (b)
            StrokeMarkerLine(canvas, *b, pmCopy, psDash);
    });
}

bool TKymo::ClearMarkersByKey()
{
    // Consumed only when there is something to clear, so that a dialog still closes on Esc; a
    // drag keeps its marker.
    if (FDragging || (!FMarkerA && !FMarkerB))
        return false;
    ClearMarkers();
    return true;
}

void TKymo::DrawMarkerB(TPoint P2, TPenMode PenMode)
{
    const int x = MarkerX(P2.X);
    DrawMarkerLine(x, PenMode, psDash);
    FMarkerB = MarkerTime(x);
    ReportMarkers();
}

void TKymo::ReportMarkers()
{
    if (!FMarkerB || !OnChangedMarkers)
        return;
    const TDateTime a = FMarkerA ? *FMarkerA : std::numeric_limits<TDateTime>::quiet_NaN();
    OnChangedMarkers(this, a, *FMarkerB, FMarkerA ? MarkerValues(a) : std::vector<Single> {},
                     MarkerValues(*FMarkerB));
}

void TKymo::ClearMarkers()
{
    FMarkerA.reset();
    FMarkerB.reset();
    Invalidate();
}
