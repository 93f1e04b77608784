// The headless render end to end, as ./kymo render runs it after the program has started:
// a 62,496-row log (the size of five years of half-hourly rates on working days) imported into a
// chart that is never shown, drawn at 1200 x 600 and written as PNG and as SVG. Beside it the
// chart alone, the import alone and the PNG written from a finished chart, to show where the
// time goes.
#include "chart/Kymo.h"
#include "log/ChartSink.h"
#include "log/LogImport.h"
#include "render/RenderCommand.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

constexpr int Rows = 62'496;

const QTemporaryDir &Folder()
{
    static const QTemporaryDir dir;
    return dir;
}

QString LogPath()
{
    static const QString path = [] {
        const QString p = Folder().filePath(QStringLiteral("rates.txt"));
        std::ofstream out(p.toStdString(), std::ios::binary);
        out << "Time;Rate\n";
        char line[64];
        for (int i = 0; i < Rows; ++i) {
            const int n = std::snprintf(line, sizeof line, "%.10f;%.4f\n", 35155.9 + i / 48.0,
                                        1.45 + 0.25 * std::sin(i / 3000.0) + (i % 17) * 0.001);
            out.write(line, n);
        }
        return p;
    }();
    return path;
}

void RunCommand(benchmark::State &state, const char *picture)
{
    const QString log = LogPath();
    const QString out = Folder().filePath(QString::fromLatin1(picture));
    QString messages;
    QTextStream errors(&messages);
    for (auto _ : state)
        if (RenderCommand({log, QStringLiteral("-o"), out}, errors) != reOk)
            state.SkipWithError("render failed");
}

void BM_RenderCommandPng(benchmark::State &state)
{
    RunCommand(state, "out.png");
}

void BM_RenderCommandSvg(benchmark::State &state)
{
    RunCommand(state, "out.svg");
}

void Import(TKymo &Chart, const QString &Log)
{
    TChartSink<TKymo> sink(Chart);
    sink.Clear();
    TLogImport(sink).Run(Log);
}

void BM_Chart(benchmark::State &state)
{
    for (auto _ : state) {
        TKymo chart;
        benchmark::DoNotOptimize(chart.RenderCount());
    }
}

void BM_ImportOnly(benchmark::State &state)
{
    const QString log = LogPath();
    TKymo chart;
    for (auto _ : state)
        Import(chart, log);
}

void BM_SavePng(benchmark::State &state)
{
    TKymo chart;
    Import(chart, LogPath());
    chart.SetChanEnabled(0, true);
    const QString out = Folder().filePath(QStringLiteral("saved.png"));
    for (auto _ : state)
        chart.SavePicture(out, 1200, 600);
}

BENCHMARK(BM_RenderCommandPng)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_RenderCommandSvg)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Chart)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ImportOnly)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace
