// The import of a 1,000,000-row, 4-channel log (about 41 MB) into a chart that is never shown,
// end to end (both passes, status texts, scales), beside plain strtod loops (over lines read by
// getline, and over the whole text already in memory) and a line count over the same file (rates
// from elapsed time for all of them, so that they compare); the conversion of its rows alone;
// and opening logs of thousands of channels, with the viewer's channel list apart. Counters: the
// import's peak memory above what the process held before it, and the chart's sample storage for
// comparison.
#include "chart/Kymo.h"
#include "demo1/TKymo_Demo1_Unit1.h"
#include "log/ChartSink.h"
#include "log/LogImport.h"
#include "log/RecordParser.h"
#include "platform/system/VectorState.h"
#include "platform/text/Regional.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Rows = 1'000'000;
constexpr int Channels = 4;
const char *const LogPath = "/tmp/kymo_bench_import.log";

void RemoveLog()
{
    std::remove(LogPath);
}

// Writes the log once per run: a header, then rows of a time stamp (one second apart) and four
// values of the kinds a data logger writes. The program removes it when it ends.
std::int64_t MakeLog()
{
    static std::int64_t bytes = 0;
    if (bytes)
        return bytes;
    std::atexit(RemoveLog);
    std::ofstream out(LogPath, std::ios::binary);
    out << "Time;Temperature;Pressure;Flow;Level\n";
    char line[160];
    for (int i = 0; i < Rows; ++i) {
        const double t = 45658.0 + i / 86400.0;
        const int n = std::snprintf(line, sizeof line, "%.8f;%.3f;%.2f;%.4f;%d\n", t,
                                    20 + (i % 1000) * 0.013, 1013.25 - (i % 977) * 0.07,
                                    -5 + (i % 313) * 0.0317, i % 4096);
        out.write(line, n);
    }
    out.close();
    std::ifstream in(LogPath, std::ios::binary | std::ios::ate);
    bytes = static_cast<std::int64_t>(in.tellg());
    return bytes;
}

// A field of /proc/self/status in bytes.
std::int64_t StatusBytes(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == field) {
            std::int64_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
        in.ignore(1 << 10, '\n');
    }
    return 0;
}

// Lets the peak resident size start again from the current one.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Imports Path into Chart as the programs do, its status texts made as for a window.
void ImportInto(TKymo &Chart, const QString &Path)
{
    TChartSink<TKymo> sink(Chart);
    sink.Clear();
    TImportEvents events;
    events.OnStatus = [](TImportStatus, const QString &Text) { benchmark::DoNotOptimize(Text); };
    TLogImport(sink, std::move(events)).Run(Path);
}

void BM_Import(benchmark::State &state)
{
    const std::int64_t bytes = MakeLog();
    TRegionalSettings regional;
    regional.DecimalSeparator = u'.';
    const ScopedRegional pinned(regional);
    std::int64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto chart = std::make_unique<TKymo>();
        ResetPeak();
        const std::int64_t before = StatusBytes("VmRSS:");
        state.ResumeTiming();
        ImportInto(*chart, QString::fromLatin1(LogPath));
        state.PauseTiming();
        peak = std::max(peak, StatusBytes("VmHWM:") - before);
        if (chart->GetChanLastIdx(Channels - 1) != Rows - 1)
            state.SkipWithError("the import did not read every row");
        chart.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    const double storage = (Rows + 2.0) * Channels * (sizeof(TDateTime) + sizeof(Single));
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["storage_MB"] = storage / 1e6;
}

// A log of many channels and a few rows (the time column, then one value per channel).
QString MakeWideLog(int channels)
{
    const QString path = QStringLiteral("/tmp/kymo_bench_wide_%1.log").arg(channels);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << "Time";
    for (int c = 0; c < channels; ++c)
        out << ";Sensor " << c;
    out << '\n';
    for (int row = 0; row < 100; ++row) {
        out << 45658 + row / 24.0;
        for (int c = 0; c < channels; ++c)
            out << ';' << (c + row) % 97 * 0.25;
        out << '\n';
    }
    return path;
}

// Opening a log of range(0) channels into a chart shown as the viewer shows it. Counter: the
// chart's renders during the import (each costs about as long as one render of an empty chart
// with that many channels: see BM_ChannelList's render_ms).
void BM_ImportManyChannels(benchmark::State &state)
{
    const QString path = MakeWideLog(static_cast<int>(state.range(0)));
    TRegionalSettings regional;
    regional.DecimalSeparator = u'.';
    const ScopedRegional pinned(regional);
    int renders = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto chart = std::make_unique<TKymo>();
        chart->resize(700, 470);
        chart->show();
        QApplication::processEvents();
        const int before = chart->RenderCount();
        state.ResumeTiming();
        ImportInto(*chart, path);
        QApplication::processEvents(); // the chart's repaint
        state.PauseTiming();
        renders = chart->RenderCount() - before;
        if (chart->NoOfChan() != state.range(0) - 1)
            state.SkipWithError("the import did not make every channel");
        chart.reset();
        state.ResumeTiming();
    }
    state.counters["renders"] = renders;
    std::remove(path.toLocal8Bit().constData());
}

// Rebuilding the viewer's channel list of a loaded log of range(0) channels, with its layout.
// Counter: one render of the chart with that many (disabled) channels.
void BM_ChannelList(benchmark::State &state)
{
    const QString path = MakeWideLog(static_cast<int>(state.range(0)));
    TRegionalSettings regional;
    regional.DecimalSeparator = u'.';
    const ScopedRegional pinned(regional);
    TForm1 form;
    form.show();
    form.ImportFile(path);
    QApplication::processEvents();
    for (auto _ : state) {
        form.UpdateThe_ChanSel();
        QApplication::processEvents();
    }
    QElapsedTimer clock;
    clock.start();
    constexpr int Renders = 20;
    for (int i = 0; i < Renders; ++i)
        form.Kymo1->Redraw();
    state.counters["render_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6 / Renders;
    std::remove(path.toLocal8Bit().constData());
}

// Every field of every line through strtod, the lines read by getline.
void BM_StrtodLoop(benchmark::State &state)
{
    const std::int64_t bytes = MakeLog();
    double sum = 0;
    for (auto _ : state) {
        FILE *f = std::fopen(LogPath, "rb");
        char *line = nullptr;
        std::size_t capacity = 0;
        getline(&line, &capacity, f); // header
        while (getline(&line, &capacity, f) > 0) {
            char *p = line;
            for (int field = 0; field <= Channels; ++field) {
                char *end = nullptr;
                sum += std::strtod(p, &end);
                p = *end == ';' ? end + 1 : end;
            }
        }
        std::free(line);
        std::fclose(f);
    }
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The whole benchmark log, in memory.
const std::string &LogText()
{
    static std::string text;
    if (text.empty()) {
        MakeLog();
        std::ifstream in(LogPath, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    return text;
}

// Every field of the log already in memory through strtod, by a walk of one pointer over the
// whole text (the header's names, which strtod cannot read, skipped to the next separator): the
// floor a parser of this text is measured against, without lines and without reads.
void BM_StrtodPointerWalk(benchmark::State &state)
{
    const std::string &text = LogText();
    const char *const end = text.data() + text.size();
    double sum = 0;
    for (auto _ : state) {
        const char *p = text.data();
        while (p < end) {
            char *next = nullptr;
            sum += std::strtod(p, &next);
            for (p = next; p < end && *p != ';' && *p != '\n';) // a field strtod cannot read
                ++p;
            ++p; // the separator
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The benchmark log's data rows, in memory.
const std::vector<std::string_view> &LogRows()
{
    static std::vector<std::string_view> rows;
    if (rows.empty()) {
        const std::string &text = LogText();
        std::size_t at = text.find('\n') + 1; // after the header
        for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            rows.emplace_back(text.data() + at, end - at);
    }
    return rows;
}

// Converting the benchmark log's rows with the import's parser on one thread, without the file
// and the chart: what the import's second pass shares out between its two threads.
void BM_ConvertRows(benchmark::State &state)
{
    const std::vector<std::string_view> &rows = LogRows();
    const TRecordParser parser(Channels, u'.');
    double sum = 0;
    ClearUpperVectorState(); // as the import does
    for (auto _ : state)
        for (const std::string_view row : rows)
            parser.ParseRow(row, [&](int, TDateTime time, Single value) {
                sum += time + static_cast<double>(value);
            });
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(state.iterations() * MakeLog());
}

// Counting line breaks with large reads: the bound of the import's first pass.
void BM_CountLines(benchmark::State &state)
{
    const std::int64_t bytes = MakeLog();
    std::string buffer(1 << 20, '\0');
    std::int64_t lines = 0;
    for (auto _ : state) {
        const int fd = open(LogPath, O_RDONLY);
        ssize_t n;
        while ((n = read(fd, buffer.data(), buffer.size())) > 0)
            for (const char *p = buffer.data(), *end = p + n;
                 (p = static_cast<const char *>(std::memchr(p, '\n', end - p))); ++p)
                ++lines;
        close(fd);
    }
    benchmark::DoNotOptimize(lines);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The import converts rows on a second thread: its rate is taken from the elapsed time, and its
// CPU time counts both threads.
BENCHMARK(BM_Import)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ImportManyChannels)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_ChannelList)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StrtodLoop)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_StrtodPointerWalk)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_ConvertRows)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();

} // namespace
