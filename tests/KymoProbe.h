#pragma once
// Opens the refresh protocol of TKymo to tests.
#include "chart/Kymo.h"
#include "chart/core/ChartLayout.h"

class KymoProbe : public TKymo
{
public:
    using TKymo::FDragging;
    using TKymo::FInvalidateCount;
    using TKymo::FRendering;
    using TKymo::FSizeChanged;
    using TKymo::Paint;
    using TKymo::TKymo;
};

// What only tests reach of a chart's internals.
class KymoTestAccess
{
public:
    // The shown chart's layout: its render size and margins, and the axes of its last render.
    static const TChartLayout &Layout(const TKymo &Chart) { return Chart.FLayout; }
};
