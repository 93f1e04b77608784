// The import of a 1,000,000-row, 4-channel delimited log (comma separated, times as ISO 8601
// texts with milliseconds or as epoch milliseconds) into a sink that only counts, beside the
// semicolon import of the same data into the same sink and R data.table's fread (2 threads)
// reading the same files, timed inside R around fread alone. Rates from elapsed time for all,
// in MB of the file read.
#include "log/CsvImport.h"
#include "log/CsvLayout.h"
#include "log/CsvRowConverter.h"
#include "log/LogImport.h"
#include "log/LogSink.h"
#include "log/SemicolonFormat.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int Rows = 1'000'000;
constexpr long long FirstMs = 1709294400000LL; // 2024-03-01 12:00:00 UTC
constexpr long long MarchFirst = 1709251200;   // 2024-03-01 00:00:00 UTC, in seconds

enum class TLogKind { Iso, EpochMs, Semicolon };

// The data of row i: four values of the kinds a logger writes, one every 125 ms.
int RowText(TLogKind Kind, int i, char *Line, std::size_t Size)
{
    const long long ms = FirstMs + i * 125LL;
    const double a = 20 + (i % 1000) * 0.013;
    const double b = 1013.25 - (i % 977) * 0.07;
    const double c = -5 + (i % 313) * 0.0317;
    const int d = i % 4096;
    switch (Kind) {
    case TLogKind::Iso: {
        const long long s = ms / 1000 - MarchFirst; // seconds since 2024-03-01 00:00 UTC
        return std::snprintf(
            Line, Size, "2024-03-%02lldT%02lld:%02lld:%02lld.%03lldZ,%.3f,%.2f,%.4f,%d\n",
            1 + s / 86400, s / 3600 % 24, s / 60 % 60, s % 60, ms % 1000, a, b, c, d);
    }
    case TLogKind::EpochMs:
        return std::snprintf(Line, Size, "%lld,%.3f,%.2f,%.4f,%d\n", ms, a, b, c, d);
    case TLogKind::Semicolon:
        return std::snprintf(Line, Size, "%.10f;%.3f;%.2f;%.4f;%d\n",
                             static_cast<double>(25569.0L + ms / 86400e3L), a, b, c, d);
    }
    return 0;
}

// The three files, written once per run into a folder removed when the program ends.
struct TLogFiles
{
    QTemporaryDir Dir;
    QString Path[3];
    std::int64_t Bytes[3] = {};

    TLogFiles()
    {
        const char *const names[] = {"iso.csv", "epoch_ms.csv", "semicolon.log"};
        const char *const headers[] = {"time,temperature,pressure,flow,level\n",
                                       "time_ms,temperature,pressure,flow,level\n",
                                       "Time;temperature;pressure;flow;level\n"};
        for (int k = 0; k < 3; ++k) {
            Path[k] = Dir.filePath(QString::fromLatin1(names[k]));
            std::ofstream out(Path[k].toStdString(), std::ios::binary);
            out << headers[k];
            char line[160];
            for (int i = 0; i < Rows; ++i)
                out.write(line, RowText(static_cast<TLogKind>(k), i, line, sizeof line));
            Bytes[k] = static_cast<std::int64_t>(out.tellp());
        }
    }
};

const TLogFiles &Files()
{
    static const TLogFiles files;
    return files;
}

// Takes the rows and keeps a sum of them, so that nothing is optimised away.
class TCountingSink final : public TLogSink
{
public:
    void SizeBuffers(std::int64_t) override { }
    int SetChannelCount(int Count) override { return Count - 1; }
    void SetChannelNames(const QStringList &) override { }
    void AddRow(TDateTime Time, const Single *Values, int Stored) override
    {
        ++Rows;
        Sum += Time + (Stored > 0 ? static_cast<double>(Values[0]) : 0);
    }
    void Finish() override { benchmark::DoNotOptimize(Sum); }
    std::int64_t Rows = 0;
    double Sum = 0;
};

void Rate(benchmark::State &State, std::int64_t Bytes)
{
    State.counters["MB/s"] = benchmark::Counter(static_cast<double>(Bytes) / 1e6
                                                    * static_cast<double>(State.iterations()),
                                                benchmark::Counter::kIsRate);
}

void CsvImport(benchmark::State &State, TLogKind Kind)
{
    const TLogFiles &files = Files();
    const int k = static_cast<int>(Kind);
    TCsvOptions options;
    options.TimeFormat = Kind == TLogKind::Iso ? TTimeFormat::Iso : TTimeFormat::UnixMs;
    for (auto _ : State) {
        TCountingSink sink;
        TCsvImport import(sink, options);
        import.Run(files.Path[k]);
        if (sink.Rows != Rows)
            State.SkipWithError("the import did not read every row");
    }
    Rate(State, files.Bytes[k]);
}

void BM_CsvImportIso(benchmark::State &State)
{
    CsvImport(State, TLogKind::Iso);
}

void BM_CsvImportEpochMs(benchmark::State &State)
{
    CsvImport(State, TLogKind::EpochMs);
}

// The records of the epoch ms file converted on one thread, the file's text in memory: the part
// of the import that both of its threads share.
void BM_CsvConvertEpochMs(benchmark::State &State)
{
    const TLogFiles &files = Files();
    const int k = static_cast<int>(TLogKind::EpochMs);
    std::ifstream in(files.Path[k].toStdString(), std::ios::binary);
    const std::string text {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TCsvOptions options;
    options.TimeFormat = TTimeFormat::UnixMs;
    const TCsvLayout layout(text, options, true);
    const TCsvRowConverter converter(options, layout);
    std::vector<Single> values(static_cast<std::size_t>(converter.Channels()));
    for (auto _ : State) {
        double sum = 0;
        std::int64_t rows = 0;
        const char *const last = text.data() + text.size();
        for (const char *p = text.data() + layout.DataOffset; p < last; ++p, ++rows) {
            TDateTime time = 0;
            p = converter.ConvertPlain(p, last, time, values.data());
            if (!p) {
                State.SkipWithError("a record was not plain");
                return;
            }
            sum += time + static_cast<double>(values[0]);
        }
        benchmark::DoNotOptimize(sum);
        if (rows != Rows)
            State.SkipWithError("the conversion did not read every row");
    }
    Rate(State, files.Bytes[k]);
}

void BM_SemicolonImport(benchmark::State &State)
{
    const TLogFiles &files = Files();
    const TSemicolonFormat format(u'.');
    for (auto _ : State) {
        TCountingSink sink;
        TLogImport(sink, {}, &format).Run(files.Path[2]);
        if (sink.Rows != Rows)
            State.SkipWithError("the import did not read every row");
    }
    Rate(State, files.Bytes[2]);
}

// fread of Path in R with two threads: the seconds it took, or a negative number when R or
// data.table is not there.
double FreadSeconds(const QString &Path)
{
    const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
    if (rscript.isEmpty())
        return -1;
    QProcess r;
    // The path goes in as an argument, not into the program's text.
    r.start(rscript,
            {QStringLiteral("-e"),
             QStringLiteral("suppressMessages(library(data.table)); setDTthreads(2); "
                            "p <- tail(commandArgs(TRUE), 1); t <- proc.time(); "
                            "d <- fread(p); e <- proc.time() - t; "
                            "stopifnot(nrow(d) == %1); cat(e[['elapsed']])")
                 .arg(Rows),
             Path});
    if (!r.waitForFinished(300000) || r.exitStatus() != QProcess::NormalExit || r.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", r.readAllStandardError().constData());
        return -1;
    }
    bool ok = false;
    const double seconds = QString::fromLatin1(r.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

void Fread(benchmark::State &State, TLogKind Kind)
{
    const TLogFiles &files = Files();
    const int k = static_cast<int>(Kind);
    for (auto _ : State) {
        const double seconds = FreadSeconds(files.Path[k]);
        if (seconds < 0) {
            State.SkipWithError("Rscript with data.table is not installed (r-base-core, "
                                "r-cran-data.table)");
            return;
        }
        State.SetIterationTime(seconds);
    }
    Rate(State, files.Bytes[k]);
}

void BM_FreadIso(benchmark::State &State)
{
    Fread(State, TLogKind::Iso);
}

void BM_FreadEpochMs(benchmark::State &State)
{
    Fread(State, TLogKind::EpochMs);
}

} // namespace

BENCHMARK(BM_CsvImportIso)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_CsvImportEpochMs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_CsvConvertEpochMs)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SemicolonImport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_FreadIso)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FreadEpochMs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
