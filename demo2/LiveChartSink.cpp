#include "demo2/LiveChartSink.h"

#include "chart/Kymo.h"
#include "shared/AutoScale.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// A scale limit at whole tenths (Tenths of them), as the channel panel shows and writes it back,
// so that showing the fitted scale keeps it; Value itself where the tenths leave the float range.
Single OutwardsToTenths(Single Value, double Tenths)
{
    const double rounded = Tenths / 10;
    return std::isfinite(rounded) && std::fabs(rounded) <= static_cast<double>(FLT_MAX)
        ? static_cast<Single>(rounded)
        : Value;
}

} // namespace

TLiveChartSink::TLiveChartSink(TKymo &Chart)
    : FChart(Chart)
{
}

void TLiveChartSink::SizeBuffers(std::int64_t)
{
    // The chart keeps its depth: that bounds the memory however long the stream runs.
}

int TLiveChartSink::SetChannelCount(int Count)
{
    FCount = Count;
    FSamples = 0;
    FChart.BeginUpdate();
    FChart.SetNoOfChan(Count - 1);
    FChart.InitChannels(0); // the generators' samples go
    FChart.EndUpdate();
    return FChart.NoOfChan();
}

void TLiveChartSink::SetChannelNames(const QStringList &Names)
{
    FChart.BeginUpdate();
    for (int i = 0; i < FCount; ++i) {
        FChart.SetChanName(i, Names.value(i));
        FChart.SetChanEnabled(i, true);
    }
    FChart.EndUpdate();
    if (OnChannels)
        OnChannels();
}

void TLiveChartSink::AddRow(TDateTime Time, const Single *Values, int Stored)
{
    for (int i = 0; i < Stored; ++i)
        FChart.AddValue(i, Time, Values[i]);
    FSamples += Stored;
}

void TLiveChartSink::Finish() { }

std::int64_t TLiveChartSink::Dropped() const
{
    std::int64_t held = 0;
    for (int i = 0; i < FCount && i <= FChart.NoOfChan(); ++i)
        held += FChart.GetChanLastIdx(i) + 1;
    return FSamples - held;
}

void TLiveChartSink::FitScales()
{
    FChart.BeginUpdate();
    for (int i = 0; i <= FChart.NoOfChan(); ++i) {
        constexpr Extended Always = std::numeric_limits<Extended>::infinity();
        const auto range = FChart.GetChanValueRange(i, -Always, Always);
        if (!range)
            continue;
        const TSingleScale scale = ImportScale(range->first, range->second);
        FChart.SetChanScaleMax(
            i, OutwardsToTenths(scale.Max, std::ceil(static_cast<double>(scale.Max) * 10)));
        FChart.SetChanScaleMin(
            i, OutwardsToTenths(scale.Min, std::floor(static_cast<double>(scale.Min) * 10)));
    }
    FChart.EndUpdate();
}
