#pragma once
// An import into a chart (any type with TKymo's channel, sample and scale operations), as the
// viewer and the render command import: channels named from the header and switched off, every
// row's samples, and scales that widen away from the data once the rows are in (ImportScale).

#include "log/LogSink.h"
#include "shared/AutoScale.h"

#include <QString>

#include <algorithm>
#include <climits>

template<typename Chart> class TChartSink final : public TLogSink
{
public:
    explicit TChartSink(Chart &Target)
        : FChart(Target)
    {
    }

    // Forgets an earlier log before the next one: channel 0 alone, empty and with a new
    // channel's settings, so that two files never mix (neither samples nor colour, unit, limits,
    // line style and description).
    void Clear()
    {
        // In place: a fresh channel would first take a buffer as deep as the last log's.
        FChart.BeginUpdate();
        FChart.SetNoOfChan(0);
        FChart.InitChannels(0);
        FChart.SetChanUnit(0, QString());
        FChart.EndUpdate();
    }

    void SizeBuffers(std::int64_t Lines) override
    {
        FChart.SetDataDeep(static_cast<int>(std::min<std::int64_t>(Lines, INT_MAX)));
    }
    int SetChannelCount(int Count) override
    {
        FCount = Count;
        FChart.SetNoOfChan(Count - 1);
        return FChart.NoOfChan();
    }
    void SetChannelNames(const QStringList &Names) override
    {
        FChart.BeginUpdate(); // one render for all channels, not one per setting
        for (int i = 0; i < FCount; ++i) {
            FChart.SetChanName(i, Names.value(i));
            FChart.SetChanEnabled(i, false);
        }
        FChart.EndUpdate();
    }
    void AddRow(TDateTime Time, const Single *Values, int Stored) override
    {
        for (int i = 0; i < Stored; ++i)
            FChart.AddValue(i, Time, Values[i]);
    }
    // Scales from each channel's extremes. An empty channel, whose extremes read as 0, keeps the
    // 0 … 0 that the products of 0 give.
    void Finish() override
    {
        FChart.BeginUpdate(); // one render for all channels, not one per setting
        for (int i = 0; i < FCount; ++i) {
            const Single max = FChart.GetChanMaxValue(i);
            const Single min = FChart.GetChanMinValue(i);
            const TSingleScale scale
                = FChart.GetChanLastIdx(i) >= 0 ? ImportScale(max, min) : TSingleScale {max, min};
            FChart.SetChanScaleMax(i, scale.Max);
            FChart.SetChanScaleMin(i, scale.Min);
        }
        FChart.EndUpdate();
    }

private:
    Chart &FChart;
    int FCount = 0; // channels of the log
};
