#pragma once
// What TKymo keeps out of its public header: the channel store and the state of rendering and
// navigation, whose types are the chart's internals.

#include "chart/KymoChannel.h"
#include "chart/core/ChartLayout.h"
#include "chart/core/LaneLayout.h"
#include "chart/core/OffScaleColumns.h"
#include "chart/core/ValueAxesLayout.h"
#include "chart/core/WindowMath.h"
#include "chart/core/ZoomHistory.h"
#include "platform/Types.h"
#include "platform/draw/TextCache.h"

#include <optional>
#include <vector>

struct TKymoPrivate
{
    TCHANNELS Channels;
    // The shown chart's: its render size and margins, and the axes of its last render.
    TChartLayout Layout;
    std::vector<TPoint> Points; // the curve being drawn; keeps its storage between renders
    TTextCache TextCache;       // label sizes and pictures from earlier renders
    OffScaleColumns OffScale;   // the columns of the channel being drawn; keeps its storage
    ZoomHistory History;        // the windows the user left
    std::optional<TTimeWindow> WindowAtDown; // at the mouse-down of a left or right drag
    TLaneLayout Lanes;     // the shown chart's lanes, as of its last render with lanes on
    TValueAxesLayout Axes; // the shown chart's value axes beside its plot; none without them
};

// What a value-scale gesture acts on: a channel, the one OnChangedChanScale names, the plot whose
// rows map its values, and the rows a drag shifts the scale by its whole range over.
struct TValueScaleTarget
{
    int Chan = 0;
    int Reported = 0;
    TChartLayout Layout;
    int DragRows = 0;
};
