// TKymo: the two markers. Marker A is the left-button marker; marker B, placed with Ctrl and the
// left button, is drawn dashed. While B is placed, both instants and every channel's value at
// each are reported together, so that a program can show their differences.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "platform/draw/ImageCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

int TKymo::MarkerX(int X) const
{
    const std::int64_t right = ControlLayout().FrameRight();
    return static_cast<int>(std::min<std::int64_t>(std::max(X, FMarginLeft), right));
}

TDateTime TKymo::MarkerTime(int X) const
{
    // The column right of the edge counts two pixels' time (X - left + 1), as the readout
    // always has; the edge itself reads the window start.
    const double timePerPixel = FSavedDuration / static_cast<double>(ControlLayout().PlotWidth64());
    if (X <= FMarginLeft)
        return static_cast<TDateTime>(FStartTime);
    const auto pixels = static_cast<Extended>(static_cast<std::int64_t>(X) - FMarginLeft + 1);
    return static_cast<TDateTime>(FStartTime + pixels * static_cast<Extended>(timePerPixel));
}

void TKymo::DrawMarkerLine(int X, TPenMode PenMode, TPenStyle Style)
{
    const int bottom = BitmapSize().height() - FeedbackInset;
    DrawOnScreen([&](TCanvas &canvas) {
        canvas.SetPenMode(PenMode);
        canvas.SetPenStyle(Style);
        const TPoint line[] = {{X, FeedbackInset}, {X, bottom}};
        canvas.Polyline(line);
    });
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
}
