// Frame cost of the chart at 1600 x 900 with one and eight channels of N dense samples (all in the
// window, many per pixel column), plain and adaptive; beside it the same data through QCustomPlot
// (when installed) and a floor: one pass reading every sample and keeping each pixel column's
// minimum and maximum; a selected channel with its limit lines off and on; and a five-year log,
// whose time axis is a calendar grid. Lanes: 16 and 64 adaptive channels at 1920 x 1080, one lane
// each, beside the same chart drawn as one plot, with as many samples per channel as half the
// free memory holds (up to 10^7). Tables of milliseconds per frame and ratios follow the runs. The
// 10^8-sample run needs about 6 GB (data, chart and peer copies).
#include "chart/Kymo.h"
#include "chart/core/LaneLayout.h"

#include "chart/core/SampleBuffer.h"

#include <QApplication>
#include <QFile>
#include <QImage>

#ifdef KYMO_HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1600, Height = 900;
constexpr TDateTime Start = 45000.25; // 06:00
constexpr TDateTime Span = 1.0 / 24;  // a one-hour window
constexpr int PlotWidth = Width - 60; // default margins 50 + 10

// One channel's samples, spread evenly over the window: a slow sine with fast noise on it.
struct Series
{
    std::vector<TDateTime> Times;
    std::vector<Single> Values;
};

// Sample K of N of a channel, handed to Put(time, value); Noise is the channel's generator state.
template<typename PutSample>
void ChannelSample(std::int64_t k, std::int64_t n, int channel, std::uint32_t &noise, PutSample put)
{
    noise = noise * 1664525u + 1013904223u;
    const double phase = 6.283185307179586 * 7.0 * static_cast<double>(k) / static_cast<double>(n);
    put(Start + (static_cast<double>(k) + 0.5) * Span / static_cast<double>(n),
        static_cast<Single>(50 + 10 * channel % 30 + 35 * std::sin(phase)
                            + static_cast<double>(noise >> 24) / 25.6 - 5));
}

std::uint32_t NoiseSeed(int channel)
{
    return 12345u + static_cast<std::uint32_t>(channel);
}

Series MakeSeries(std::int64_t n, int channel)
{
    Series s;
    s.Times.resize(static_cast<std::size_t>(n));
    s.Values.resize(static_cast<std::size_t>(n));
    std::uint32_t noise = NoiseSeed(channel);
    for (std::int64_t k = 0; k < n; ++k)
        ChannelSample(k, n, channel, noise, [&](TDateTime t, Single v) {
            s.Times[static_cast<std::size_t>(k)] = t;
            s.Values[static_cast<std::size_t>(k)] = v;
        });
    return s;
}

// The fixture of the last size asked for, kept while Google Benchmark calls a benchmark again and
// again (building 8 x 10^7 samples takes seconds), and released before the application ends.
template<typename T> struct SizeCache
{
    template<typename Make> T &Get(std::int64_t n, int channels, Make make)
    {
        if (n != N || channels != Channels) {
            Value.reset();
            Value = make();
            N = n;
            Channels = channels;
        }
        return *Value;
    }
    void Release()
    {
        Value.reset();
        N = -1;
        Channels = -1;
    }
    std::int64_t N = -1;
    int Channels = -1;
    std::unique_ptr<T> Value;
};

SizeCache<std::vector<Series>> DataCache;

const std::vector<Series> &Data(std::int64_t n, int channels)
{
    return DataCache.Get(n, channels, [&] {
        auto data = std::make_unique<std::vector<Series>>();
        for (int c = 0; c < channels; ++c)
            data->push_back(MakeSeries(n, c));
        return data;
    });
}

class BenchKymo : public TKymo
{
public:
    using TKymo::RenderTrend;
    using TKymo::SetRenderHeight;
    using TKymo::SetRenderWidth;
};

std::unique_ptr<BenchKymo> MakeChart(const std::vector<Series> &data, std::int64_t n)
{
    auto k = std::make_unique<BenchKymo>();
    k->resize(Width, Height);
    k->SetRenderWidth(Width);
    k->SetRenderHeight(Height);
    k->SetNoOfChan(static_cast<int>(data.size()) - 1);
    k->SetDataDeep(static_cast<int>(std::max<std::int64_t>(n - 1, 0)));
    for (std::size_t c = 0; c < data.size(); ++c) {
        const int ch = static_cast<int>(c);
        k->SetChanColor(ch, RGBColor(40 * ch, 200 - 20 * ch, 100));
        k->SetChanEnabled(ch, true);
        for (std::size_t i = 0; i < data[c].Times.size(); ++i)
            k->AddValue(ch, data[c].Times[i], data[c].Values[i]);
    }
    k->SetDuration(Span); // the duration keeps the end, so it goes first
    k->SetStartTime(Start);
    return k;
}

SizeCache<BenchKymo> ChartCache;

BenchKymo &Chart(std::int64_t n, int channels)
{
    return ChartCache.Get(n, channels, [&] { return MakeChart(Data(n, channels), n); });
}

void SetPerSample(benchmark::State &state, std::int64_t samples)
{
    state.counters["s/sample"]
        = benchmark::Counter(static_cast<double>(samples) * static_cast<double>(state.iterations()),
                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Kymo(benchmark::State &state)
{
    const std::int64_t n = state.range(0);
    const int channels = static_cast<int>(state.range(1));
    BenchKymo &k = Chart(n, channels);
    k.SetAdaptivePlot(state.range(2) ? apAll : apNone);
    for (auto _ : state) {
        k.RenderTrend(Width, Height);
        benchmark::DoNotOptimize(k.Bitmap().constBits());
        benchmark::ClobberMemory();
    }
    SetPerSample(state, n * channels);
}

// BM_Kymo with off-scale marks, every channel's scale the middle half of its values: about half
// the columns carry a mark at one edge or the other. The chart is shared, so it is put back.
void BM_KymoOffScale(benchmark::State &state)
{
    const std::int64_t n = state.range(0);
    const int channels = static_cast<int>(state.range(1));
    BenchKymo &k = Chart(n, channels);
    k.SetAdaptivePlot(state.range(2) ? apAll : apNone);
    std::vector<std::pair<Single, Single>> saved;
    for (int c = 0; c < channels; ++c) {
        saved.emplace_back(k.GetChanScaleMin(c), k.GetChanScaleMax(c));
        const Single lo = k.GetChanMinValue(c), hi = k.GetChanMaxValue(c);
        k.SetChanScaleMin(c, lo + (hi - lo) / 4);
        k.SetChanScaleMax(c, hi - (hi - lo) / 4);
    }
    k.SetOffScaleMarks(true);
    for (auto _ : state) {
        k.RenderTrend(Width, Height);
        benchmark::DoNotOptimize(k.Bitmap().constBits());
        benchmark::ClobberMemory();
    }
    k.SetOffScaleMarks(false);
    for (int c = 0; c < channels; ++c) {
        k.SetChanScaleMin(c, saved[static_cast<std::size_t>(c)].first);
        k.SetChanScaleMax(c, saved[static_cast<std::size_t>(c)].second);
    }
    SetPerSample(state, n * channels);
}

// One adaptive channel, selected (3-pixel columns), with its limit lines off or on: the limit tests
// read the whole window once more each frame. Limits at 45..55 are crossed inside the window.
void BM_KymoLimits(benchmark::State &state)
{
    const std::int64_t n = state.range(0);
    BenchKymo &k = Chart(n, 1);
    k.SetAdaptivePlot(apAll);
    const int selected = k.GetSelectedChan();
    k.SetSelectedChan(0);
    k.SetChanLimitMax(0, 55);
    k.SetChanLimitMin(0, 45);
    k.SetChanLimitEnabled(0, state.range(1) != 0);
    for (auto _ : state) {
        k.RenderTrend(Width, Height);
        benchmark::DoNotOptimize(k.Bitmap().constBits());
        benchmark::ClobberMemory();
    }
    k.SetChanLimitEnabled(0, false);
    k.SetSelectedChan(selected);
    SetPerSample(state, n);
}

void BM_KymoEmptyFrame(benchmark::State &state)
{
    BenchKymo k;
    k.resize(Width, Height);
    k.SetRenderWidth(Width);
    k.SetRenderHeight(Height);
    k.SetDuration(Span);
    k.SetStartTime(Start);
    for (auto _ : state) {
        k.RenderTrend(Width, Height);
        benchmark::DoNotOptimize(k.Bitmap().constBits());
        benchmark::ClobberMemory();
    }
}

// A five-year log of one channel as the viewer opens it: 62,496 samples over 1,824 days, the whole
// span in the window, so the time axis is a calendar grid. Compare with the one-hour frames.
void BM_KymoFiveYears(benchmark::State &state)
{
    constexpr std::int64_t Samples = 62496;
    constexpr TDateTime Days = 1824, First = 43784.5; // from 15.11.2019 noon
    BenchKymo k;
    k.resize(Width, Height);
    k.SetRenderWidth(Width);
    k.SetRenderHeight(Height);
    k.SetNoOfChan(0);
    k.SetDataDeep(Samples - 1);
    k.SetChanEnabled(0, true);
    const Series s = MakeSeries(Samples, 0);
    for (std::int64_t i = 0; i < Samples; ++i) {
        const std::size_t n = static_cast<std::size_t>(i);
        k.AddValue(0, First + (s.Times[n] - Start) / Span * Days, s.Values[n]);
    }
    k.SetDuration(Days);
    k.SetStartTime(First);
    for (auto _ : state) {
        k.RenderTrend(Width, Height);
        benchmark::DoNotOptimize(k.Bitmap().constBits());
        benchmark::ClobberMemory();
    }
    SetPerSample(state, Samples);
}

// Reads every sample once and keeps the smallest and largest value of its pixel column: the
// running extremes stay in registers and are stored when the column changes.
void ColumnExtremes(const Series &s, std::vector<Single> &lo, std::vector<Single> &hi)
{
    std::fill(lo.begin(), lo.end(), 1e30f);
    std::fill(hi.begin(), hi.end(), -1e30f);
    const double scale = PlotWidth / Span;
    const TDateTime *t = s.Times.data();
    const Single *v = s.Values.data();
    const std::size_t n = s.Times.size();
    std::size_t column = 0;
    Single mn = 1e30f, mx = -1e30f;
    for (std::size_t k = 0; k < n; ++k) {
        const auto x = static_cast<std::size_t>(
            std::clamp(static_cast<int>((t[k] - Start) * scale), 0, PlotWidth - 1));
        if (x != column) {
            lo[column] = std::min(lo[column], mn);
            hi[column] = std::max(hi[column], mx);
            column = x;
            mn = mx = v[k];
        } else {
            mn = std::min(mn, v[k]);
            mx = std::max(mx, v[k]);
        }
    }
    lo[column] = std::min(lo[column], mn);
    hi[column] = std::max(hi[column], mx);
}

void BM_Floor(benchmark::State &state)
{
    const std::int64_t n = state.range(0);
    const int channels = static_cast<int>(state.range(1));
    const std::vector<Series> &data = Data(n, channels);
    std::vector<Single> lo(PlotWidth), hi(PlotWidth);
    for (auto _ : state) {
        for (const Series &s : data) {
            ColumnExtremes(s, lo, hi);
            benchmark::DoNotOptimize(lo.data());
            benchmark::DoNotOptimize(hi.data());
        }
        benchmark::ClobberMemory();
    }
    SetPerSample(state, n * channels);
}

#ifdef KYMO_HAVE_QCUSTOMPLOT
// QCustomPlot in its fastest set-up: lines without antialiasing, fast polylines, its own adaptive
// sampling (on by default), drawn into an image of the same size as the chart's.
SizeCache<QCustomPlot> PeerCache;

std::unique_ptr<QCustomPlot> MakePeer(const std::vector<Series> &data)
{
    auto plot = std::make_unique<QCustomPlot>();
    plot->resize(Width, Height);
    plot->setNotAntialiasedElements(QCP::aeAll);
    plot->setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    for (const Series &s : data) {
        QVector<double> keys(static_cast<qsizetype>(s.Times.size()));
        QVector<double> values(static_cast<qsizetype>(s.Values.size()));
        for (std::size_t i = 0; i < s.Times.size(); ++i) {
            keys[static_cast<qsizetype>(i)] = (s.Times[i] - Start) * 86400;
            values[static_cast<qsizetype>(i)] = s.Values[i];
        }
        plot->addGraph()->setData(keys, values, true);
    }
    plot->xAxis->setRange(0, Span * 86400);
    plot->yAxis->setRange(-10, 110);
    return plot;
}

QCustomPlot &Peer(std::int64_t n, int channels)
{
    return PeerCache.Get(n, channels, [&] {
        ChartCache.Release(); // the chart's copy of large data goes first
        return MakePeer(Data(n, channels));
    });
}

void BM_QCustomPlot(benchmark::State &state)
{
    const std::int64_t n = state.range(0);
    const int channels = static_cast<int>(state.range(1));
    QCustomPlot &plot = Peer(n, channels);
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        QCPPainter painter(&image);
        plot.toPainter(&painter, Width, Height);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    SetPerSample(state, n * channels);
}
#endif

double Fastest(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

void Timed(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
}

// The sizes of the table: one channel up to 10^8 samples, eight up to 10^7.
const std::vector<std::int64_t> &SizesFor(int channels)
{
    static const std::vector<std::int64_t> one {10000, 100000, 1000000, 10000000, 100000000};
    static const std::vector<std::int64_t> eight {10000, 100000, 1000000, 10000000};
    return channels == 1 ? one : eight;
}

void Sizes(benchmark::internal::Benchmark *b, bool adaptiveArg)
{
    for (int channels : {1, 8})
        for (std::int64_t n : SizesFor(channels))
            for (int adaptive : adaptiveArg ? std::vector<int> {0, 1} : std::vector<int> {0})
                b->Args({n, channels, adaptive});
    Timed(b);
}

// ---- lanes ----

constexpr int LanesWidth = 1920, LanesHeight = 1080;

// Samples per channel for 64 channels: the largest of 10^4, 10^5, 10^6, 2 x 10^6, 5 x 10^6 and
// 10^7 whose buffers take at most half the memory free at start.
std::int64_t LanesSamples()
{
    static const std::int64_t samples = [] {
        std::int64_t available = 0;
        QFile info(QStringLiteral("/proc/meminfo"));
        if (info.open(QIODevice::ReadOnly))
            for (const QByteArray &line : info.readAll().split('\n'))
                if (line.startsWith("MemAvailable:"))
                    available = line.mid(13).trimmed().split(' ').front().toLongLong() * 1024;
        std::int64_t best = 10000;
        for (std::int64_t n : {100000, 1000000, 2000000, 5000000, 10000000})
            if (64 * static_cast<double>(SampleBuffer::BytesFor(n)) <= available / 2.0)
                best = n;
        return best;
    }();
    return samples;
}

// The chart's own buffers only: at 64 x 10^7 samples a copy of the data would not fit beside it.
std::unique_ptr<BenchKymo> MakeLanesChart(std::int64_t n, int channels)
{
    auto k = std::make_unique<BenchKymo>();
    k->resize(LanesWidth, LanesHeight);
    k->SetRenderWidth(LanesWidth);
    k->SetRenderHeight(LanesHeight);
    k->SetNoOfChan(channels - 1);
    k->SetDataDeep(static_cast<int>(n - 1));
    k->BeginUpdate();
    for (int ch = 0; ch < channels; ++ch) {
        k->SetChanColor(ch, RGBColor(37 * ch % 200, 200 - 3 * ch, 100));
        k->SetChanEnabled(ch, true);
        k->SetChanName(ch, QStringLiteral("signal_%1").arg(ch));
        k->SetChanUnit(ch, QStringLiteral("%.0f mV"));
        std::uint32_t noise = NoiseSeed(ch);
        for (std::int64_t i = 0; i < n; ++i)
            ChannelSample(i, n, ch, noise, [&](TDateTime t, Single v) { k->AddValue(ch, t, v); });
    }
    k->SetAdaptivePlot(apAll);
    k->SetDuration(Span);
    k->SetStartTime(Start);
    k->EndUpdate();
    return k;
}

SizeCache<BenchKymo> LanesChartCache;

// Args: samples per channel, channels, lanes (1) or one plot (0).
void BM_Lanes(benchmark::State &state)
{
    const std::int64_t n = state.range(0);
    const int channels = static_cast<int>(state.range(1));
    ChartCache.Release();
    DataCache.Release();
    BenchKymo &k = LanesChartCache.Get(n, channels, [&] { return MakeLanesChart(n, channels); });
    k.SetLanes(state.range(2) != 0);
    for (auto _ : state) {
        k.RenderTrend(LanesWidth, LanesHeight);
        benchmark::DoNotOptimize(k.Bitmap().constBits());
        benchmark::ClobberMemory();
    }
    SetPerSample(state, n * channels);
}

// Samples per channel of the lanes benchmarks: the peer copies every sample into its own
// containers (16 bytes a point), so it runs up to 10^6 per channel beside the chart.
std::vector<std::int64_t> LanesCounts()
{
    std::vector<std::int64_t> counts {10000, 1000000};
    if (LanesSamples() > counts.back())
        counts.push_back(LanesSamples());
    return counts;
}

void LanesSizes(benchmark::internal::Benchmark *b)
{
    for (int channels : {16, 64})
        for (std::int64_t n : LanesCounts())
            for (int lanes : {0, 1})
                b->Args({n, channels, lanes});
    Timed(b);
}

#ifdef KYMO_HAVE_QCUSTOMPLOT
// The lanes the chart shows at 1920 x 1080 (its 40-pixel plots, a title strip and a gap each):
// the peer stacks as many plots, one series each, so that both draw the same picture.
int ShownLanes(int Channels)
{
    return std::min(Channels,
                    LanesHeight / (TLaneLayout::MinLaneHeight + TLaneLayout::LaneGap + 16));
}

std::unique_ptr<QCustomPlot> MakeLanesPeer(std::int64_t n, int channels)
{
    auto plot = std::make_unique<QCustomPlot>();
    plot->resize(LanesWidth, LanesHeight);
    plot->setNotAntialiasedElements(QCP::aeAll);
    plot->setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    plot->plotLayout()->clear();
    for (int ch = 0; ch < ShownLanes(channels); ++ch) {
        auto *rect = new QCPAxisRect(plot.get());
        plot->plotLayout()->addElement(ch, 0, rect);
        QCPGraph *graph
            = plot->addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        QVector<double> keys(static_cast<qsizetype>(n)), values(static_cast<qsizetype>(n));
        std::uint32_t noise = NoiseSeed(ch);
        for (std::int64_t i = 0; i < n; ++i)
            ChannelSample(i, n, ch, noise, [&](TDateTime t, Single v) {
                keys[static_cast<qsizetype>(i)] = (t - Start) * 86400;
                values[static_cast<qsizetype>(i)] = v;
            });
        graph->setData(keys, values, true);
        rect->axis(QCPAxis::atBottom)->setRange(0, Span * 86400);
        rect->axis(QCPAxis::atLeft)->setRange(-10, 110);
        rect->axis(QCPAxis::atLeft)->setLabel(QStringLiteral("signal_%1").arg(ch));
    }
    return plot;
}

SizeCache<QCustomPlot> LanesPeerCache;

// Args: samples per channel, channels.
void BM_QCustomPlotLanes(benchmark::State &state)
{
    const std::int64_t n = state.range(0);
    const int channels = static_cast<int>(state.range(1));
    LanesChartCache.Release();
    QCustomPlot &plot = LanesPeerCache.Get(n, channels, [&] { return MakeLanesPeer(n, channels); });
    QImage image(LanesWidth, LanesHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QCPPainter painter(&image);
        plot.toPainter(&painter, LanesWidth, LanesHeight);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    SetPerSample(state, n * ShownLanes(channels));
}

void LanesPeerSizes(benchmark::internal::Benchmark *b)
{
    for (int channels : {16, 64})
        for (std::int64_t n : {10000, 1000000})
            b->Args({n, channels});
    Timed(b);
}
#endif

// Keeps each run's milliseconds per frame for the table at the end.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    // The fastest repetition when there are several (the machine is shared: the best run is the
    // one least disturbed, for every contender alike), else the single run.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            const bool fastest = r.run_type == Run::RT_Aggregate && r.aggregate_name == "min";
            // CPU time: a frame waiting for the other core's work is not the chart's cost.
            if ((single || fastest) && r.iterations > 0)
                Ms[r.run_name.str()] = r.GetAdjustedCPUTime(); // kMillisecond units
        }
    }
    std::map<std::string, double> Ms;
};

double Find(const std::map<std::string, double> &ms, const std::string &name)
{
    const auto it = ms.find(name + "/real_time");
    if (it == ms.end())
        return std::nan("");
    return it->second;
}

void PrintTable(const std::map<std::string, double> &ms)
{
    std::printf("\nCPU ms per frame, %d x %d\n", Width, Height);
    std::printf("%9s %3s %9s %9s %9s %9s | %11s %11s %9s %9s\n", "samples", "ch", "floor", "plain",
                "adaptive", "QCP", "plain/floor", "adapt/floor", "QCP/plain", "QCP/adapt");
    for (int channels : {1, 8}) {
        for (long n : SizesFor(channels)) {
            const std::string size = "/" + std::to_string(n) + "/" + std::to_string(channels);
            const double floor = Find(ms, "BM_Floor" + size + "/0");
            const double plain = Find(ms, "BM_Kymo" + size + "/0");
            const double adaptive = Find(ms, "BM_Kymo" + size + "/1");
            const double peer = Find(ms, "BM_QCustomPlot" + size + "/0");
            std::printf("%9ld %3d %9.3f %9.3f %9.3f %9.3f | %11.2f %11.2f %9.2f %9.2f\n", n,
                        channels, floor, plain, adaptive, peer, plain / floor, adaptive / floor,
                        peer / plain, peer / adaptive);
        }
    }
    std::printf("empty frame (grid and labels): %.3f ms\n", Find(ms, "BM_KymoEmptyFrame"));
    std::printf("adaptive frame, 10^8 samples against 10^4: %.2f x\n",
                Find(ms, "BM_Kymo/100000000/1/1") / Find(ms, "BM_Kymo/10000/1/1"));
    for (long n : {1000000L, 10000000L}) {
        const std::string size = "/" + std::to_string(n);
        const double off = Find(ms, "BM_KymoLimits" + size + "/0");
        const double on = Find(ms, "BM_KymoLimits" + size + "/1");
        std::printf(
            "selected adaptive channel, %ld samples: limits off %.3f ms, on %.3f ms (%+.1f %%)\n",
            n, off, on, 100 * (on / off - 1));
    }
    std::printf("five-year log, 62,496 samples, 1 channel (calendar grid): %.3f ms\n",
                Find(ms, "BM_KymoFiveYears"));
}

void PrintLanesTable(const std::map<std::string, double> &ms)
{
    std::printf("\nCPU ms per frame, %d x %d, adaptive, lanes beside one plot\n", LanesWidth,
                LanesHeight);
    std::printf("%9s %3s %9s %9s %11s %12s\n", "samples", "ch", "one plot", "lanes", "lanes/plot",
                "peer lanes");
    for (int channels : {16, 64})
        for (std::int64_t n : LanesCounts()) {
            const std::string size = "/" + std::to_string(n) + "/" + std::to_string(channels);
            const double plot = Find(ms, "BM_Lanes" + size + "/0");
            const double lanes = Find(ms, "BM_Lanes" + size + "/1");
            std::printf("%9lld %3d %9.3f %9.3f %11.2f %12.3f\n", static_cast<long long>(n),
                        channels, plot, lanes, lanes / plot,
                        Find(ms, "BM_QCustomPlotLanes" + size));
        }
}

} // namespace

BENCHMARK(BM_KymoEmptyFrame)->Apply(Timed);
BENCHMARK(BM_KymoFiveYears)->Apply(Timed);
BENCHMARK(BM_Floor)->Apply([](auto *b) { Sizes(b, false); });
BENCHMARK(BM_Kymo)->Apply([](auto *b) { Sizes(b, true); });
BENCHMARK(BM_KymoOffScale)->Apply([](auto *b) { Sizes(b, true); });
BENCHMARK(BM_KymoLimits)->ArgsProduct({{1000000, 10000000}, {0, 1}})->Apply(Timed);
#ifdef KYMO_HAVE_QCUSTOMPLOT
BENCHMARK(BM_QCustomPlot)->Apply([](auto *b) { Sizes(b, false); });
#endif
BENCHMARK(BM_Lanes)->Apply(LanesSizes);
#ifdef KYMO_HAVE_QCUSTOMPLOT
BENCHMARK(BM_QCustomPlotLanes)->Apply(LanesPeerSizes);
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter.Ms);
    PrintLanesTable(reporter.Ms);
    LanesChartCache.Release();
    ChartCache.Release();
#ifdef KYMO_HAVE_QCUSTOMPLOT
    PeerCache.Release();
    LanesPeerCache.Release();
#endif
    DataCache.Release();
    benchmark::Shutdown();
    return 0;
}
