// Sustained ingest into a drawn chart: a writer thread sends rows of 20 channels (a sequence
// number, then 19 values) at a fixed rate through a pipe, or as UDP datagrams on the loopback,
// to the live demo's feed (TLiveFeed) on the event loop, which stores them in a real TKymo of
// 1200 x 600 pixels, adaptive plotting on, redrawn by a 25 ms timer that keeps the window on the
// newest row (as auto update does, only faster): 40 frames a second.
//
// Each row's time is its write time on the steady clock, so every frame knows how long the rows
// it shows for the first time took from their write to the screen: the latency's p50, p99 and
// maximum over the run. At the end the sequence numbers in the chart's buffer must run without a
// gap to the last row written, and the rows read must be the rows written ("lost" counts the
// difference).
//
// BM_Soak runs the pipe longer at a lower rate with the buffers long full, sampling the resident
// memory (/proc/self/statm) every second: after the buffers filled it must stay flat.
//
// Environment: KYMO_INGEST_SECONDS (60), KYMO_INGEST_ROWS (rows per second, 100000),
// KYMO_SOAK_SECONDS (600), KYMO_SOAK_ROWS (50000).
#include "chart/Kymo.h"
#include "demo2/LiveArguments.h"
#include "demo2/LiveFeed.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Channels = 20;
constexpr int ChunksPerSecond = 1000; // the writer's pace: one write every millisecond
constexpr int RowsPerDatagram = 20;
constexpr int FrameMs = 25;
constexpr int ChartWidth = 1200;
constexpr int ChartHeight = 600;
// Sequence numbers wrap here: a Single holds every whole number below it exactly.
constexpr std::int64_t SequenceWrap = std::int64_t {1} << 24;
constexpr double Base = 46000; // day number of the clock's zero

using Clock = std::chrono::steady_clock;

int EnvInt(const char *name, int fallback)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

// Seconds on the steady clock since the run's zero, as the day number the rows carry.
double DayNumber(Clock::time_point zero, Clock::time_point at)
{
    return Base + std::chrono::duration<double>(at - zero).count() / 86400;
}

// A row's write time, in seconds after the clock's zero.
double SecondsAfterZero(double dayNumber)
{
    return (dayNumber - Base) * 86400;
}

// Rows Seq .. Seq+Count-1 stamped At (a day number), one text.
void AppendRows(std::string &text, std::int64_t seq, int count, double at)
{
    char field[48];
    for (int r = 0; r < count; ++r, ++seq) {
        std::snprintf(field, sizeof field, "%.11f;%lld", at,
                      static_cast<long long>(seq % SequenceWrap));
        text += field;
        for (int c = 1; c < Channels; ++c) {
            std::snprintf(field, sizeof field, ";%.2f", ((seq * 7 + c * 13) % 10007) * 0.01);
            text += field;
        }
        text += '\n';
    }
}

std::string Header()
{
    std::string header = "Time;Seq";
    for (int c = 1; c < Channels; ++c)
        header += ";C" + std::to_string(c);
    return header + '\n';
}

// Latencies in 0.1 ms bins up to 10 s, the rest in the last; the maximum exactly.
class Latencies
{
public:
    void Add(double seconds, std::int64_t rows = 1)
    {
        const auto bin = static_cast<std::size_t>(std::clamp(seconds * 1e4, 0.0, 99999.0));
        FBins[bin] += rows;
        FCount += rows;
        FMax = std::max(FMax, seconds);
    }
    double Quantile(double q) const
    {
        const auto want = static_cast<std::int64_t>(std::ceil(q * static_cast<double>(FCount)));
        std::int64_t seen = 0;
        for (std::size_t b = 0; b < FBins.size(); ++b)
            if ((seen += FBins[b]) >= want && want > 0)
                return (static_cast<double>(b) + 1) * 1e-4;
        return 0;
    }
    double Max() const { return FMax; }

private:
    std::vector<std::int64_t> FBins = std::vector<std::int64_t>(100000);
    std::int64_t FCount = 0;
    double FMax = 0;
};

// The chart as a program shows it, its buffer Deep+1 slots, its window that long at Rate.
void Prepare(TKymo &chart, int deep, int rate)
{
    chart.resize(ChartWidth, ChartHeight);
    chart.SetDataDeep(deep);
    chart.SetAdaptivePlot(apAll);
    chart.SetDuration(static_cast<Extended>(deep) / rate / 86400);
    chart.show();
    QApplication::processEvents();
}

// A frame: the window ends on the newest row and the chart renders; the rows it shows for the
// first time give their latencies.
class Frames
{
public:
    Frames(TKymo &chart, Clock::time_point zero)
        : FChart(chart)
        , FZero(zero)
    {
    }

    void Draw()
    {
        const int last = FChart.GetChanLastIdx(0);
        if (last < 0)
            return;
        const auto begin = Clock::now();
        FChart.SetEndTime(FChart.GetLastTime());
        FChart.Redraw();
        ++Count;
        const auto end = Clock::now();
        RenderSeconds += std::chrono::duration<double>(end - begin).count();
        const double now = std::chrono::duration<double>(end - FZero).count();
        // Newest first, back to the last row the previous frame showed.
        const auto newest = static_cast<std::int64_t>(FChart.GetChanSample(0, last).Value);
        const std::int64_t fresh = (newest - FNewest + SequenceWrap) % SequenceWrap;
        const std::int64_t count = FNewest < 0 ? last + 1 : std::min<std::int64_t>(fresh, last + 1);
        for (std::int64_t i = 0; i < count; ++i) {
            const TTrendSample s = FChart.GetChanSample(0, static_cast<int>(last - i));
            Lat.Add(now - SecondsAfterZero(s.Time));
        }
        FNewest = newest;
    }

    int Count = 0;
    double RenderSeconds = 0; // spent in the frames' renders
    Latencies Lat;

private:
    TKymo &FChart;
    const Clock::time_point FZero;
    std::int64_t FNewest = -1;
};

// The sequence numbers in the buffer run without a gap and end at the last row written.
bool SequenceWhole(const TKymo &chart, std::int64_t written)
{
    const int last = chart.GetChanLastIdx(0);
    if (last < 0)
        return written == 0;
    std::int64_t expect = (written - 1) % SequenceWrap;
    for (int s = last; s >= 0; --s) {
        if (static_cast<std::int64_t>(chart.GetChanSample(0, s).Value) != expect)
            return false;
        expect = (expect - 1 + SequenceWrap) % SequenceWrap;
    }
    return true;
}

// Resident memory in bytes.
double Resident()
{
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The writer's pace: chunk k is due k milliseconds after the start; a late writer catches up.
template<typename Send> std::int64_t WritePaced(int rate, int seconds, Send send)
{
    const int rowsPerChunk = std::max(rate / ChunksPerSecond, 1);
    const auto start = Clock::now();
    std::int64_t seq = 0;
    std::string text;
    for (std::int64_t k = 0; k < static_cast<std::int64_t>(seconds) * ChunksPerSecond; ++k) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(k * 1000));
        if (!send(seq, rowsPerChunk))
            break;
        seq += rowsPerChunk;
    }
    return seq;
}

struct Run
{
    std::int64_t Written = 0;
    double Seconds = 0;
};

void Report(benchmark::State &state, const TLiveFeed &feed, const TKymo &chart,
            const Frames &frames, const Run &run)
{
    const double rows = static_cast<double>(feed.Rows());
    state.counters["seconds"] = run.Seconds;
    state.counters["rows"] = rows;
    state.counters["rows_per_s"] = rows / run.Seconds;
    state.counters["samples_per_s"] = rows * Channels / run.Seconds;
    state.counters["lost"] = static_cast<double>(run.Written) - rows;
    state.counters["rejected"] = static_cast<double>(feed.Rejected());
    state.counters["sequence_ok"] = SequenceWhole(chart, run.Written) ? 1 : 0;
    state.counters["frames_per_s"] = frames.Count / run.Seconds;
    state.counters["render_ms"] = frames.Count > 0 ? 1e3 * frames.RenderSeconds / frames.Count : 0;
    state.counters["lat_p50_ms"] = frames.Lat.Quantile(0.50) * 1e3;
    state.counters["lat_p99_ms"] = frames.Lat.Quantile(0.99) * 1e3;
    state.counters["lat_max_ms"] = frames.Lat.Max() * 1e3;
}

// A pipe whose reading end goes to the feed, a megabyte in flight as far as the system allows.
struct Pipe
{
    Pipe()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            Read = fds[0];
            Write = fds[1];
            ::fcntl(Write, F_SETPIPE_SZ, 1 << 20);
        }
    }
    ~Pipe()
    {
        for (int fd : {Read, Write})
            if (fd >= 0)
                ::close(fd);
    }
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;

    int Read = -1;
    int Write = -1;
};

TLiveArguments StdinArguments()
{
    TLiveArguments arguments;
    arguments.Source = TLiveSource::Stdin;
    return arguments;
}

// Rows at Rate for Seconds through Pipe into Feed, until the feed saw the end; OnSecond runs
// every second.
template<typename Each>
Run PipeRun(TLiveFeed &feed, Pipe &pipe, Frames &frames, int rate, int seconds,
            Clock::time_point zero, Each onSecond)
{
    QEventLoop loop;
    feed.OnEnd = [&loop] { loop.quit(); };
    feed.Start();
    QTimer frameTimer;
    frameTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameTimer, &QTimer::timeout, [&frames] { frames.Draw(); });
    frameTimer.start(FrameMs);
    QTimer secondTimer;
    QObject::connect(&secondTimer, &QTimer::timeout, onSecond);
    secondTimer.start(1000);

    Run run;
    const auto begin = Clock::now();
    std::thread writer([&] {
        const int fd = pipe.Write;
        const std::string header = Header();
        bool ok = ::write(fd, header.data(), header.size()) == static_cast<ssize_t>(header.size());
        std::string text;
        run.Written = WritePaced(rate, seconds, [&](std::int64_t seq, int count) {
            text.clear();
            AppendRows(text, seq, count, DayNumber(zero, Clock::now()));
            for (std::size_t at = 0; ok && at < text.size();) {
                const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
                ok = n > 0;
                at += static_cast<std::size_t>(std::max<ssize_t>(n, 0));
            }
            return ok;
        });
        ::close(fd);
        pipe.Write = -1;
    });
    loop.exec();
    writer.join();
    run.Seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    frames.Draw();
    return run;
}

void BM_IngestPipe(benchmark::State &state)
{
    const int rate = EnvInt("KYMO_INGEST_ROWS", 100000);
    const int seconds = EnvInt("KYMO_INGEST_SECONDS", 60);
    for (auto _ : state) {
        TKymo chart;
        Prepare(chart, static_cast<int>(state.range(0)), rate);
        const auto zero = Clock::now();
        Frames frames(chart, zero);
        Pipe pipe;
        TLiveFeed feed(chart, StdinArguments(), pipe.Read);
        const Run run = PipeRun(feed, pipe, frames, rate, seconds, zero, [] {});
        Report(state, feed, chart, frames, run);
    }
}
BENCHMARK(BM_IngestPipe)
    ->ArgName("deep")
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_IngestUdp(benchmark::State &state)
{
    const int rate = EnvInt("KYMO_INGEST_ROWS", 100000);
    const int seconds = EnvInt("KYMO_INGEST_SECONDS", 60);
    for (auto _ : state) {
        TKymo chart;
        Prepare(chart, static_cast<int>(state.range(0)), rate);
        const auto zero = Clock::now();
        Frames frames(chart, zero);
        TLiveArguments arguments;
        arguments.Source = TLiveSource::Udp;
        QStringList names(QStringLiteral("Seq"));
        for (int c = 1; c < Channels; ++c)
            names << QStringLiteral("C%1").arg(c);
        arguments.Names = names;
        TLiveFeed feed(chart, arguments);
        feed.Start();
        QTimer frameTimer;
        frameTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frameTimer, &QTimer::timeout, [&frames] { frames.Draw(); });
        frameTimer.start(FrameMs);

        Run run;
        std::atomic<bool> sent {false};
        const auto begin = Clock::now();
        std::thread sender([&] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in to {};
            to.sin_family = AF_INET;
            to.sin_port = htons(feed.Port());
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            std::string text;
            run.Written = WritePaced(rate, seconds, [&](std::int64_t seq, int count) {
                const double at = DayNumber(zero, Clock::now());
                for (int d = 0; d < count; d += RowsPerDatagram) {
                    text.clear();
                    AppendRows(text, seq + d, std::min(RowsPerDatagram, count - d), at);
                    ::sendto(fd, text.data(), text.size(), 0,
                             reinterpret_cast<const sockaddr *>(&to), sizeof to);
                }
                return true;
            });
            ::close(fd);
            sent = true;
        });
        // Until every row came, or none for a second after the last was sent.
        QEventLoop loop;
        QTimer check;
        std::int64_t seen = -1;
        auto quiet = Clock::now();
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (feed.Rows() != seen) {
                seen = feed.Rows();
                quiet = Clock::now();
            }
            if (sent
                && (feed.Rows() >= run.Written || Clock::now() - quiet > std::chrono::seconds(1)))
                loop.quit();
        });
        check.start(100);
        loop.exec();
        sender.join();
        run.Seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        frames.Draw();
        Report(state, feed, chart, frames, run);
    }
}
BENCHMARK(BM_IngestUdp)
    ->ArgName("deep")
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_Soak(benchmark::State &state)
{
    const int rate = EnvInt("KYMO_SOAK_ROWS", 50000);
    const int seconds = EnvInt("KYMO_SOAK_SECONDS", 600);
    const auto deep = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TKymo chart;
        Prepare(chart, deep, rate);
        const auto zero = Clock::now();
        Frames frames(chart, zero);
        Pipe pipe;
        TLiveFeed feed(chart, StdinArguments(), pipe.Read);
        // The first second after the buffers filled is the baseline; every later one is measured
        // against it.
        double baseline = 0, low = 0, high = 0, atStart = Resident();
        int fullFor = 0;
        const auto sample = [&] {
            if (feed.Dropped() == 0)
                return;
            const double now = Resident();
            if (++fullFor == 1)
                baseline = low = high = now;
            low = std::min(low, now);
            high = std::max(high, now);
        };
        const Run run = PipeRun(feed, pipe, frames, rate, seconds, zero, sample);
        Report(state, feed, chart, frames, run);
        state.counters["rss_start_MiB"] = atStart / (1 << 20);
        state.counters["rss_full_MiB"] = baseline / (1 << 20);
        state.counters["rss_low_MiB"] = low / (1 << 20);
        state.counters["rss_high_MiB"] = high / (1 << 20);
        state.counters["rss_spread_pct"] = baseline > 0 ? 100 * (high - low) / baseline : 0;
        state.counters["seconds_full"] = fullFor;
    }
}
BENCHMARK(BM_Soak)
    ->ArgName("deep")
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
