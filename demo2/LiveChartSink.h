#pragma once
// Rows from a live stream into the demo's chart: the stream's channels replace the chart's, all
// drawn, and every row's samples go into the chart's buffers, whose fixed depth drops the oldest
// once full. Nothing is redrawn by a row: the window's own updates show them.

#include "log/LogSink.h"

#include <cstdint>
#include <functional>

class TKymo;

class TLiveChartSink final : public TLogSink
{
public:
    explicit TLiveChartSink(TKymo &Chart);

    void SizeBuffers(std::int64_t Lines) override;
    int SetChannelCount(int Count) override;
    void SetChannelNames(const QStringList &Names) override;
    void AddRow(TDateTime Time, const Single *Values, int Stored) override;
    void Finish() override;

    // Samples stored since the channels were set up.
    std::int64_t Samples() const { return FSamples; }
    // Of those, the ones the full buffers have dropped again.
    std::int64_t Dropped() const;
    // Each channel's value scale fitted to the samples it holds (a channel without any keeps its
    // scale), widened to whole tenths: done once the first rows are in, so that they are not
    // drawn off the scale.
    void FitScales();

    // The stream's channels replaced the chart's (after their names).
    std::function<void()> OnChannels;

private:
    TKymo &FChart;
    int FCount = 0;
    std::int64_t FSamples = 0;
};
