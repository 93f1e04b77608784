// AddValue on full buffers (50 channels, one sample a tick to each), beside a bare ring doing only
// the stores an append cannot avoid, and the plain shift-down buffer that keeps slot 0 oldest by
// moving every sample (the cost the ring avoids).
#include "chart/Kymo.h"
#include "platform/system/ZeroedBlock.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Channels = 50;

void SetPerSample(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * Channels);
    state.counters["ns/sample"]
        = benchmark::Counter(static_cast<double>(state.iterations() * Channels),
                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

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
    k.SetNoOfChan(Channels - 1);
    k.SetDataDeep(deep);
    FillAll(k, deep);
    double t = deep + 1;
    for (auto _ : state) {
        for (int c = 0; c < Channels; ++c)
            k.AddValue(c, t, static_cast<Single>(c));
        t += 1;
    }
    benchmark::DoNotOptimize(k.GetChanSample(0, 0));
    SetPerSample(state);
}

// The floor of an append: per channel a time array and a value array of DataDeep+1 slots, from
// the same allocator as the chart's buffers, and a head index; no summaries, no order tracking.
struct BareRing
{
    explicit BareRing(std::int64_t slotCount)
        : Times(static_cast<std::size_t>(slotCount) * sizeof(TDateTime))
        , Values(static_cast<std::size_t>(slotCount) * sizeof(Single))
        , Slots(slotCount)
    {
    }
    void Add(TDateTime time, Single value)
    {
        static_cast<TDateTime *>(Times.Data())[Head] = time;
        static_cast<Single *>(Values.Data())[Head] = value;
        Head = Head + 1 == Slots ? 0 : Head + 1;
    }
    ZeroedBlock Times;
    ZeroedBlock Values;
    std::int64_t Slots;
    std::int64_t Head = 0;
};

void BM_BareRing(benchmark::State &state)
{
    const std::int64_t slotCount = state.range(0) + 1;
    std::vector<BareRing> rings;
    rings.reserve(Channels);
    for (int c = 0; c < Channels; ++c) {
        rings.emplace_back(slotCount);
        for (std::int64_t i = 0; i < slotCount; ++i)
            rings.back().Add(static_cast<TDateTime>(i), static_cast<Single>(i));
    }
    double t = static_cast<double>(slotCount);
    for (auto _ : state) {
        for (int c = 0; c < Channels; ++c)
            rings[static_cast<std::size_t>(c)].Add(t, static_cast<Single>(c));
        t += 1;
        benchmark::ClobberMemory();
    }
    SetPerSample(state);
}

struct Sample
{
    Single Value;
    TDateTime Time;
};

// Each append moves every stored sample one slot down.
void BM_ShiftDownReference(benchmark::State &state)
{
    const auto slotCount = static_cast<std::size_t>(state.range(0)) + 1;
    std::vector<std::vector<Sample>> buffers(Channels,
                                             std::vector<Sample>(slotCount, Sample {1, 1}));
    double t = 0;
    for (auto _ : state) {
        for (auto &b : buffers) {
            for (std::size_t k = 1; k < slotCount; ++k)
                b[k - 1] = b[k];
            b[slotCount - 1] = {1.0f, t};
        }
        t += 1;
        benchmark::ClobberMemory();
    }
    SetPerSample(state);
}

} // namespace

BENCHMARK(BM_AddValueFull)->Arg(5000)->Arg(1000000);
BENCHMARK(BM_BareRing)->Arg(5000)->Arg(1000000);
BENCHMARK(BM_ShiftDownReference)->Arg(5000)->Arg(1000000);
