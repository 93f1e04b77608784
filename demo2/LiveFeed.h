#pragma once
// The live demo's rows from outside: standard input (or any descriptor) or UDP datagrams, read
// on the event loop in the project's log format (a header "Time;a;b" first unless the names are
// given) into the chart through a TLiveChartSink, with the figures for the status bar.

#include "demo2/LiveArguments.h"
#include "demo2/LiveChartSink.h"
#include "log/SemicolonFormat.h"
#include "log/StreamRowReader.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TKymo;
class TLiveStdin;
class TLiveUdp;

class TLiveFeed
{
public:
    // Rows into Chart, which must outlive the feed, from the source Arguments name (Stdin reads
    // Fd). Nothing is read before Start.
    TLiveFeed(TKymo &Chart, const TLiveArguments &Arguments, int Fd = 0);
    ~TLiveFeed();
    TLiveFeed(const TLiveFeed &) = delete;
    TLiveFeed &operator=(const TLiveFeed &) = delete;

    // Reading starts. Raises EInOutError when the UDP port cannot be had.
    void Start();
    // Reading stops; what was read stays in the chart.
    void Stop();

    std::int64_t Rows() const { return FReader.Rows(); }
    std::int64_t RowsPerSecond() const;
    std::int64_t Rejected() const { return FReader.RejectedCount(); }
    std::int64_t Dropped() const { return FSink.Dropped(); }
    // The UDP port listened on (0 for standard input, or before Start).
    quint16 Port() const;
    // Where the rows come from, and whether they still come ("standard input ended", the
    // failure, ...).
    QString State() const;
    bool Ended() const { return FEnded; }

    // The stream's channels replaced the chart's.
    std::function<void()> OnChannels;
    // A read stored rows; First: the first ones, to which the scales were just fitted.
    std::function<void(bool First)> OnRows;
    // The stream ended, or failed (its message in State).
    std::function<void()> OnEnd;

private:
    void Stored();
    void End(const QString &Error);

    const TLiveArguments FArguments;
    TSemicolonFormat FFormat;
    TLiveChartSink FSink;
    TStreamRowReader FReader;
    std::unique_ptr<TLiveStdin> FStdin;
    std::unique_ptr<TLiveUdp> FUdp;
    bool FScaled = false; // the first rows fitted the scales
    bool FEnded = false;
    QString FError;
};
