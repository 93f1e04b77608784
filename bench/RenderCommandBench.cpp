// The headless render end to end, as ./kymo render runs it after the program has started:
// the viewer's window built, a 62,496-row log (the size of five years of half-hourly rates on
// working days) imported, drawn at 1200 x 600 and written as PNG and as SVG. Beside it the
// window alone, the import alone and the PNG written from a finished chart, to show where the
// time goes.
#include "demo1/TKymo_Demo1_Unit1.h"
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

void BM_ViewerWindow(benchmark::State &state)
{
    for (auto _ : state) {
        TForm1 form;
        benchmark::DoNotOptimize(form.Kymo1);
    }
}

void BM_ImportOnly(benchmark::State &state)
{
    const QString log = LogPath();
    TForm1 form;
    for (auto _ : state)
        form.ImportFile(log);
}

void BM_SavePng(benchmark::State &state)
{
    TForm1 form;
    form.ImportFile(LogPath());
    form.Kymo1->SetChanEnabled(0, true);
    const QString out = Folder().filePath(QStringLiteral("saved.png"));
    for (auto _ : state)
        form.Kymo1->SavePicture(out, 1200, 600);
}

BENCHMARK(BM_RenderCommandPng)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_RenderCommandSvg)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ViewerWindow)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ImportOnly)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace
