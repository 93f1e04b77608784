// AddValue on full buffers, against the plain shift-down buffer that keeps slot 0 oldest by moving
// every sample (the cost the ring avoids).
#include "chart/Kymo.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Channels = 50;

// Appends deep + 1 samples to each channel at times 0 to deep; 5000 gives 5001, so the timed
// appends start on a full buffer.
void FillAll(TKymo &k, int deep)
{
    for (int c = 0; c < Channels; ++c)
        for (int i = 0; i <= deep; ++i)
            k.AddValue(c, i, static_cast<Single>(i));
}

void BM_AddValueFull(benchmark::State &state)
{
    const int deep = static_cast<int>(state.range(0));
    TKymo k;
    // Takes the highest channel index, not the count: 49 gives channels 0 to 49.
    k.SetNoOfChan(Channels - 1);
    k.SetDataDeep(deep);
    FillAll(k, deep);
    // The fill ended at time deep, so time keeps rising from here; all channels share one time per
    // pass.
    double t = deep + 1;
    for (auto _ : state) {
        for (int c = 0; c < Channels; ++c)
            k.AddValue(c, t, static_cast<Single>(c));
        t += 1;
    }
    benchmark::DoNotOptimize(k.GetChanSample(0, 0));
    state.SetItemsProcessed(state.iterations() * Channels);
    // Elapsed seconds divided by samples: 1000 iterations are 50,000 samples, and 0.5 ms for them
    // gives 10 ns.
    state.counters["ns/sample"]
        = benchmark::Counter(static_cast<double>(state.iterations() * Channels),
                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Sample
{
    Single Value;
    TDateTime Time;
};

// Each append moves every stored sample one slot down.
void BM_ShiftDownReference(benchmark::State &state)
{
    // One slot more than the argument, matching the sample count FillAll writes per channel.
    const auto slotCount = static_cast<std::size_t>(state.range(0)) + 1;
    std::vector<std::vector<Sample>> buffers(Channels,
                                             std::vector<Sample>(slotCount, Sample {1, 1}));
    double t = 0;
    for (auto _ : state) {
        for (auto &b : buffers) {
            // Ascending order reads each slot before it is overwritten; descending would spread
            // the last sample over all slots.
            for (std::size_t k = 1; k < slotCount; ++k)
                b[k - 1] = b[k];
            b[slotCount - 1] = {1.0f, t};
        }
        t += 1;
        // Makes the compiler treat the stored samples as observed, so the moves are not dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Channels);
    state.counters["ns/sample"]
        = benchmark::Counter(static_cast<double>(state.iterations() * Channels),
                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_AddValueFull)->Arg(5000)->Arg(1000000);
BENCHMARK(BM_ShiftDownReference)->Arg(5000)->Arg(1000000);
