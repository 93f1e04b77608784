// One simulated day of the live demo, run as fast as the machine allows: 50 channels sampled
// every 50 ms into buffers of 5,001 slots, and an auto update every 0.5 s, all through the
// window's own timer handlers with a clock that steps 50 ms per tick. The window is shown and
// paints after every update, as it would on screen. Two runs: the curves the program draws once
// the count is raised (the first four channels; new ones start disabled), and all 50 drawn.
// A day, because a slow leak (one label kept per new grid line) shows only over many hours.
//
// Reports the CPU time per simulated second (with its parts: one sampling tick, one update) and
// the resident memory once the buffers first filled and at the end. Nothing may grow after the
// buffers filled: a run whose anonymous memory (heap, buffers, images) grows beyond the
// allocator's churn fails. File-backed pages are reported apart: code and font pages that a late
// first use maps in are not the program's data.
#include "demo2/TKymo_Demo2_Unit1.h"
#include "demo2/Timer.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/text/DateTime.h"
#include "rsgen/RSGen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>

namespace {

constexpr int Channels = 50;
constexpr int TicksPerSecond = 20; // 50 ms
constexpr int SimulatedSeconds = 86400;
constexpr TDateTime TickDays = 0.05 / 86400;

// Tolerance for the allocator's own churn; a leak of one small block per update exceeds it.
constexpr double AllowedGrowthKiB = 64;

double CpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Resident memory in KiB: all of it, the anonymous part and the file-backed part.
struct Resident
{
    double Total = 0;
    double Anon = 0;
    double File = 0;
};

Resident ResidentNow()
{
    Resident r;
    const std::pair<const char *, double Resident::*> fields[] = {
        {"VmRSS:", &Resident::Total}, {"RssAnon:", &Resident::Anon}, {"RssFile:", &Resident::File}};
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        for (const auto &[name, field] : fields)
            if (line.rfind(name, 0) == 0)
                r.*field = std::stod(line.substr(std::strlen(name)));
    return r;
}

// The window at its design size with its real timers stopped: the run drives them itself.
void Prepare(TForm_Demo2 &form, const TDateTime &clock, bool drawAll)
{
    form.Timer1->SetEnabled(false);
    form.timOnline->SetEnabled(false);
    form.RSGen1->SetRSGenEnabled(false);
    form.SampleClock = [&clock] { return clock; };
    form.pbsChannels->SetAsInteger(Channels);
    form.pbOnLineTime->SetValue(0.5L);
    for (int i = 0; drawAll && i < Channels; ++i)
        form.Kymo1->SetChanEnabled(i, true);
    form.show();
    QApplication::processEvents();
}

void BM_LiveDemoDay(benchmark::State &state)
{
    for (auto _ : state) {
        TDateTime clock = Now();
        TForm_Demo2 form;
        Prepare(form, clock, state.range(0) != 0);
        const TDateTime start = clock;
        const int ticksPerUpdate = form.timOnline->Interval() / form.Timer1->Interval();
        const int bufferTicks = form.Kymo1->DataDeep() + 1;
        const int ticks = SimulatedSeconds * TicksPerSecond;
        double sampling = 0;
        double updating = 0;
        Resident filled;
        const double begin = CpuSeconds();
        for (int k = 1; k <= ticks; ++k) {
            clock = start + k * TickDays;
            const double t0 = CpuSeconds();
            form.RSGen1->GenTimerTick();
            form.Timer1Timer(form.Timer1);
            const double t1 = CpuSeconds();
            sampling += t1 - t0;
            if (k % ticksPerUpdate == 0) {
                form.timOnlineTimer(form.timOnline);
                QApplication::processEvents(); // the paint
                updating += CpuSeconds() - t1;
            }
            if (k == bufferTicks)
                filled = ResidentNow();
        }
        const double total = CpuSeconds() - begin;
        const Resident end = ResidentNow();

        const int updates = ticks / ticksPerUpdate;
        state.counters["cpu_ms_per_sim_s"] = 1e3 * total / SimulatedSeconds;
        state.counters["sample_tick_us"] = 1e6 * sampling / ticks;
        state.counters["update_ms"] = 1e3 * updating / updates;
        state.counters["rss_filled_MiB"] = filled.Total / 1024;
        state.counters["rss_end_MiB"] = end.Total / 1024;
        state.counters["anon_growth_KiB"] = end.Anon - filled.Anon;
        state.counters["file_growth_KiB"] = end.File - filled.File;
        state.counters["renders"] = form.Kymo1->RenderCount();
        if (end.Anon - filled.Anon > AllowedGrowthKiB)
            state.SkipWithError("memory grew after the buffers filled");
    }
}

BENCHMARK(BM_LiveDemoDay)
    ->ArgName("all_drawn")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
