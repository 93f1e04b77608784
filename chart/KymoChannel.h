#pragma once
// The chart's channel store: every channel's samples and settings (internal to the chart).

#include "chart/core/SampleBuffer.h"
#include "platform/Types.h"

#include <QString>

#include <vector>

// One channel: its samples and settings. On whole cache lines: an append reads the buffer's
// indexes and pointers at its start, which would straddle two lines in some channels of the
// store (BM_AddValueFull in bench/AddValueBench.cpp).
struct alignas(64) TCHANNEL
{
    SampleBuffer Samples;
    QString Name;
    QString Descr;
    QString Unit;
    Single ScaleMax = 0;
    Single ScaleMin = 0;
    Single LimitMax = 0;
    Single LimitMin = 0;
    TColor Color = 0;
    TPenStyle LineStyle = psSolid;
    bool Enabled = false;
    bool LimitEnabled = false;
    bool Selected = false;
    bool Adaptive = false;
    bool LogScale = false;       // drawn on a log10 scale when its ends allow
    bool UnitFaultShown = false; // Unit failed as a label pattern and was reported since it was set
};

// The channel store: always NoOfChan+1 entries.
struct TCHANNELS
{
    std::vector<TCHANNEL> Chan;
};
