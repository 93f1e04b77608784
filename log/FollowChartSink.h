#pragma once
// A chart's sink for rows that keep coming (a followed file, a pipe, UDP): an import's chart
// sink whose buffers grow with the rows. A full buffer doubles (so that a long run of rows
// costs a few resizes, never one per row) up to a memory bound; once the buffers hold that much
// the chart's rings drop their oldest samples, and the sink counts them.

#include "log/ChartSink.h"
#include "platform/Exception.h"

#include <algorithm>
#include <climits>
#include <cstdint>

template<typename Chart> class TFollowChartSink final : public TLogSink
{
public:
    // The bytes a sample takes in a chart's buffer: its time (double) and its value (Single),
    // padded to the time's alignment.
    static constexpr std::int64_t SampleBytes = 16;
    // The least buffer a growth makes, so that a first few rows do not resize it again and again.
    static constexpr std::int64_t LeastSlots = 1024;

    // Rows into Target, whose buffers take at most MemoryBytes (at least one sample a channel).
    TFollowChartSink(Chart &Target, std::int64_t MemoryBytes)
        : FChart(Target)
        , FSink(Target)
        , FMemoryBytes(std::max<std::int64_t>(MemoryBytes, 0))
    {
    }

    // Forgets the last log (TChartSink::Clear) and the samples dropped from it.
    void Clear()
    {
        FSink.Clear();
        FDropped = 0;
    }

    // The buffers an import or a stream's header asks for, within the bound.
    void SizeBuffers(std::int64_t Lines) override
    {
        FChart.SetDataDeep(static_cast<int>(
            std::min(std::max<std::int64_t>(Lines, 0), MostSlots(FChart.NoOfChan() + 1) - 1)));
    }
    int SetChannelCount(int Count) override { return FSink.SetChannelCount(Count); }
    void SetChannelNames(const QStringList &Names) override { FSink.SetChannelNames(Names); }
    void SetChannelUnits(const QStringList &Units) override { FSink.SetChannelUnits(Units); }
    void AddRow(TDateTime Time, const Single *Values, int Stored) override
    {
        if (Stored > 0 && Full())
            Grow();
        if (Stored > 0 && Full())
            FDropped += Stored; // the bound is reached: each channel's oldest sample goes
        FSink.AddRow(Time, Values, Stored);
    }
    void Finish() override { FSink.Finish(); }

    // Samples the rings dropped since Clear to keep within the bound.
    std::int64_t Dropped() const { return FDropped; }
    std::int64_t MemoryBytes() const { return FMemoryBytes; }

    // The most samples a channel's buffer holds within the bound, for Channels channels.
    std::int64_t MostSlots(int Channels) const
    {
        const std::int64_t perSlot = SampleBytes * std::max(Channels, 1);
        return std::clamp<std::int64_t>(FMemoryBytes / perSlot, 1, std::int64_t {INT_MAX});
    }

private:
    // Channel 0 is stored with every row, so its buffer is the first to fill.
    bool Full() const
    {
        return FChart.NoOfChan() >= 0 && FChart.GetChanLastIdx(0) >= FChart.DataDeep();
    }

    void Grow()
    {
        const std::int64_t held = std::int64_t {FChart.DataDeep()} + 1;
        const std::int64_t most = MostSlots(FChart.NoOfChan() + 1);
        const std::int64_t next = std::min(std::max(2 * held, LeastSlots), most);
        if (next <= held)
            return;
        try {
            FChart.SetDataDeep(static_cast<int>(next - 1));
        } catch (const EOutOfMemory &) {
            // Memory the bound allowed but the system has not: the rings drop the oldest, as at
            // the bound, rather than the rows stopping.
        }
    }

    Chart &FChart;
    TChartSink<Chart> FSink;
    const std::int64_t FMemoryBytes;
    std::int64_t FDropped = 0;
};
