#pragma once
// An import into a chart (any type with TKymo's channel, sample and scale operations), as the
// viewer and the render command import: channels named from the header and switched off, units
// as plain labels beside the numbers, every row's samples (NaN ones too: gaps), and scales that
// widen away from the data once the rows are in (ImportScale), NaN samples left out.

#include "log/LogSink.h"
#include "shared/AutoScale.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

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
    // A chart's unit is a pattern for its value labels: the label goes after the number, every
    // "%" of it doubled so that none is taken for a conversion.
    void SetChannelUnits(const QStringList &Units) override
    {
        FChart.BeginUpdate();
        for (int i = 0; i < FCount; ++i) {
            QString label = Units.value(i).trimmed();
            FChart.SetChanUnit(i,
                               label.isEmpty() ? QString()
                                               : QStringLiteral("%g ")
                                       + label.replace(u'%', QStringLiteral("%%")));
        }
        FChart.EndUpdate();
    }
    void AddRow(TDateTime Time, const Single *Values, int Stored) override
    {
        for (int i = 0; i < Stored; ++i)
            FChart.AddValue(i, Time, Values[i]);
    }
    // Scales from each channel's extremes, NaN samples left out. An empty channel, whose
    // extremes read as 0, keeps the 0 … 0 that the products of 0 give, and so does a channel of
    // NaN samples alone.
    void Finish() override
    {
        FChart.BeginUpdate(); // one render for all channels, not one per setting
        for (int i = 0; i < FCount; ++i) {
            Single max = FChart.GetChanMaxValue(i);
            Single min = FChart.GetChanMinValue(i);
            bool filled = FChart.GetChanLastIdx(i) >= 0;
            if (std::isnan(max) || std::isnan(min)) {
                constexpr Extended Always = std::numeric_limits<Extended>::infinity();
                const auto range = FChart.GetChanValueRange(i, -Always, Always);
                filled = range.has_value();
                max = range ? range->first : 0;
                min = range ? range->second : 0;
            }
            const TSingleScale scale = filled ? ImportScale(max, min) : TSingleScale {max, min};
            FChart.SetChanScaleMax(i, scale.Max);
            FChart.SetChanScaleMin(i, scale.Min);
        }
        FChart.EndUpdate();
    }

private:
    Chart &FChart;
    int FCount = 0; // channels of the log
};
