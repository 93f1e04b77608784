#pragma once
// What only tests reach of TKymo: its refresh protocol, the shown image, the zoom history and
// the shown layout, lanes and value axes.
#include "chart/Kymo.h"
#include "chart/KymoPrivate.h"

// The one access point; TKymo names it a friend.
class KymoTestAccess
{
public:
    // Refresh flags (see TKymo::Redraw and TKymo::Paint).
    static bool &SizeChanged(TKymo &Chart) { return Chart.FSizeChanged; }
    static bool &Rendering(TKymo &Chart) { return Chart.FRendering; }
    static bool &Dragging(TKymo &Chart) { return Chart.FDragging; }
    static int &InvalidateCount(TKymo &Chart) { return Chart.FInvalidateCount; }
    // The image the control shows: the bitmap as of the last paint, with the kept markers and the
    // marker line or zoom band of a drag drawn on it.
    static const QImage &Screen(const TKymo &Chart) { return Chart.FScreen; }
    // The windows the user left, for ZoomBack and ZoomForward.
    static const ZoomHistory &History(const TKymo &Chart) { return Chart.FImpl->History; }
    // The shown chart's layout: its render size and margins, and the axes of its last render.
    static const TChartLayout &Layout(const TKymo &Chart) { return Chart.FImpl->Layout; }
    // The off-scale flags of the last curve drawn with marks on.
    static const OffScaleColumns &OffScale(const TKymo &Chart) { return Chart.FImpl->OffScale; }
    // The shown chart's lanes, as of its last render with lanes on.
    static const TLaneLayout &Lanes(const TKymo &Chart) { return Chart.FImpl->Lanes; }
    // The shown chart's value axes beside its plot (none without them).
    static const TValueAxesLayout &Axes(const TKymo &Chart) { return Chart.FImpl->Axes; }
};

// A chart whose refresh protocol tests read and set as fields.
class KymoProbe : public TKymo
{
public:
    explicit KymoProbe(QWidget *Owner = nullptr)
        : TKymo(Owner)
        , FDragging(KymoTestAccess::Dragging(*this))
        , FInvalidateCount(KymoTestAccess::InvalidateCount(*this))
        , FRendering(KymoTestAccess::Rendering(*this))
        , FSizeChanged(KymoTestAccess::SizeChanged(*this))
    {
    }
    using TKymo::Paint;

    bool &FDragging;
    int &FInvalidateCount;
    bool &FRendering;
    bool &FSizeChanged;
};
