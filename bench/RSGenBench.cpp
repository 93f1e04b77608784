// One generator tick over 50 generators, in ns per generator: the default waveform mix, and each
// waveform alone. Every heap allocation in the process is counted, and a tick that allocates
// fails the run.
#include "rsgen/RSGen.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> Allocations {0};

constexpr int Generators = 50;

void Report(benchmark::State &state, long long allocations)
{
    const auto done = static_cast<double>(state.iterations() * Generators);
    state.counters["ns/generator"]
        = benchmark::Counter(done, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/tick"]
        = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (allocations != 0)
        state.SkipWithError("the tick allocated");
}

void RunTicks(benchmark::State &state, TRSGen &g)
{
    const long long before = Allocations.load();
    for (auto _ : state) {
        g.GenTimerTick();
        benchmark::ClobberMemory();
    }
    const long long allocations = Allocations.load() - before;
    benchmark::DoNotOptimize(g.GetGenOutput(Generators - 1));
    Report(state, allocations);
}

// The defaults cycle through all six waveforms.
void BM_TickDefaultMix(benchmark::State &state)
{
    TRSGen g;
    g.SetRSNoOfChan(Generators - 1);
    RunTicks(state, g);
}

void BM_TickOneWaveform(benchmark::State &state)
{
    TRSGen g;
    g.SetRSNoOfChan(Generators - 1);
    for (int i = 0; i < Generators; ++i)
        g.SetGenType(i, static_cast<std::uint8_t>(state.range(0)));
    RunTicks(state, g);
}

} // namespace

BENCHMARK(BM_TickDefaultMix);
BENCHMARK(BM_TickOneWaveform)->DenseRange(RSG_Disabled, RSG_Random)->ArgName("code");

// Counting replacements of the global allocation functions; the array forms call these.
void *operator new(std::size_t size)
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
