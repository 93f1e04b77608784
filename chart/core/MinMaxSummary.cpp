#include "chart/core/MinMaxSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// Running extremes four lanes wide, reduced to one pair only at the end: a column folds a few
// short pieces (raw values at its ends, block and group figures between), and a reduction and a
// call per piece cost more than the values. _mm_max_ps(v, acc) returns acc when either is NaN,
// which is the one-value rule lane by lane; the lanes then agree on every value except the sign of
// a zero extreme, which maps to the same pixel and compares equal with every limit.
class LaneExtremes
{
public:
    LaneExtremes(Single Largest, Single Smallest)
        : FLargest(Largest)
        , FSmallest(Smallest)
#if defined(__SSE__)
        , FHi {_mm_set1_ps(Largest), _mm_set1_ps(Largest)}
        , FLo {_mm_set1_ps(Smallest), _mm_set1_ps(Smallest)}
#endif
    {
    }

    // Both extremes from V[0..N).
    void Values(const Single *V, std::int64_t N)
    {
        Sides(V, V, N);
    }

    // The largest from Largest[0..N), the smallest from Smallest[0..N) (a summary level's figures).
    void Sides(const Single *Largest, const Single *Smallest, std::int64_t N)
    {
        std::int64_t k = 0;
#if defined(__SSE__)
        FLanesUsed = FLanesUsed || N >= 4;
        for (; k + 8 <= N; k += 8)
            for (int a = 0; a < 2; ++a) {
                FHi[a] = _mm_max_ps(_mm_loadu_ps(Largest + k + 4 * a), FHi[a]);
                FLo[a] = _mm_min_ps(_mm_loadu_ps(Smallest + k + 4 * a), FLo[a]);
            }
        if (k + 4 <= N) {
            FHi[0] = _mm_max_ps(_mm_loadu_ps(Largest + k), FHi[0]);
            FLo[0] = _mm_min_ps(_mm_loadu_ps(Smallest + k), FLo[0]);
            k += 4;
        }
#endif
        for (; k < N; ++k) {
            if (Largest[k] > FLargest)
                FLargest = Largest[k];
            if (Smallest[k] < FSmallest)
                FSmallest = Smallest[k];
        }
    }

    void Finish(Single &Largest, Single &Smallest) const
    {
        Largest = FLargest;
        Smallest = FSmallest;
#if defined(__SSE__)
        // The few values of a short column went by one by one: no lanes to reduce.
        if (!FLanesUsed)
            return;
        alignas(16) float hs[4], ls[4];
        _mm_store_ps(hs, _mm_max_ps(FHi[0], FHi[1]));
        _mm_store_ps(ls, _mm_min_ps(FLo[0], FLo[1]));
        for (int a = 0; a < 4; ++a) {
            if (hs[a] > Largest)
                Largest = hs[a];
            if (ls[a] < Smallest)
                Smallest = ls[a];
        }
#endif
    }

private:
    Single FLargest;
    Single FSmallest;
#if defined(__SSE__)
    __m128 FHi[2];
    __m128 FLo[2];
    bool FLanesUsed = false;
#endif
};

} // namespace

void FoldExtremes(const Single *Values, std::int64_t N, Single &Largest, Single &Smallest)
{
    LaneExtremes e(Largest, Smallest);
    e.Values(Values, N);
    e.Finish(Largest, Smallest);
}

namespace {

std::int64_t BlocksFor(std::int64_t slotCount)
{
    return slotCount <= 0 ? 0 : (slotCount + MinMaxSummary::Block - 1) >> MinMaxSummary::BlockShift;
}

std::int64_t GroupsFor(std::int64_t slotCount)
{
    return (BlocksFor(slotCount) + MinMaxSummary::Group - 1) >> MinMaxSummary::GroupShift;
}

bool RawNaN(const Single *Values, std::int64_t N)
{
    bool any = false;
    for (std::int64_t k = 0; k < N; ++k)
        any |= std::isnan(Values[k]);
    return any;
}

} // namespace

void MinMaxSummary::Level::Reset(std::size_t count)
{
    Largest.assign(count, 0);
    Smallest.assign(count, 0);
    HasNaN.assign(count, 0);
}

MinMaxSummary::MinMaxSummary(std::int64_t slotCount)
    : FSlots(slotCount > 0 ? slotCount : 0)
{
    Clear();
}

std::uint64_t MinMaxSummary::BytesFor(std::int64_t slotCount)
{
    return static_cast<std::uint64_t>(BlocksFor(slotCount) + GroupsFor(slotCount))
        * (2 * sizeof(Single) + sizeof(std::uint8_t));
}

void MinMaxSummary::Clear()
{
    FBlocks.Reset(static_cast<std::size_t>(BlocksFor(FSlots)));
    FGroups.Reset(static_cast<std::size_t>(GroupsFor(FSlots)));
}

void MinMaxSummary::Rebuild(const Single *Values, std::int64_t Written)
{
    const std::int64_t blocks
        = (std::clamp<std::int64_t>(Written, 0, FSlots) + Block - 1) >> BlockShift;
    for (std::int64_t b = 0; b < blocks; ++b)
        TakeBlock(b, Values);
    for (std::int64_t g = 0; g < (blocks + Group - 1) >> GroupShift; ++g)
        TakeGroup(g);
}

void MinMaxSummary::TakeCompleted(const Single *Values, std::int64_t FirstBlock,
                                  std::int64_t EndBlock)
{
    for (std::int64_t b = FirstBlock; b < EndBlock; ++b)
        TakeBlock(b, Values);
    for (std::int64_t g = FirstBlock >> GroupShift; g < EndBlock >> GroupShift; ++g)
        TakeGroup(g);
}

void MinMaxSummary::TakeBlock(std::int64_t B, const Single *Values)
{
    const std::int64_t from = B << BlockShift;
    const std::int64_t n = std::min(Block, FSlots - from);
    const auto b = static_cast<std::size_t>(B);
    FBlocks.Largest[b] = -std::numeric_limits<Single>::infinity();
    FBlocks.Smallest[b] = std::numeric_limits<Single>::infinity();
    FoldExtremes(Values + from, n, FBlocks.Largest[b], FBlocks.Smallest[b]);
    FBlocks.HasNaN[b] = RawNaN(Values + from, n);
}

// A group's figures stand for it only while it is complete; the last one may be short and then
// is never read as a whole.
void MinMaxSummary::TakeGroup(std::int64_t G)
{
    const std::int64_t from = G << GroupShift;
    const std::int64_t n
        = std::min<std::int64_t>(Group, static_cast<std::int64_t>(FBlocks.Largest.size()) - from);
    const auto g = static_cast<std::size_t>(G);
    LaneExtremes e(-std::numeric_limits<Single>::infinity(),
                   std::numeric_limits<Single>::infinity());
    e.Sides(FBlocks.Largest.data() + from, FBlocks.Smallest.data() + from, n);
    e.Finish(FGroups.Largest[g], FGroups.Smallest[g]);
    const auto *flags = FBlocks.HasNaN.data() + from;
    FGroups.HasNaN[g] = std::find(flags, flags + n, std::uint8_t {1}) != flags + n;
}

template<typename RawF, typename WholeF>
void MinMaxSummary::Walk(std::int64_t From, std::int64_t To, RawF &&Raw, WholeF &&Whole) const
{
    // Below two blocks a range may hold no whole block at all: reading it is as cheap.
    if (To - From < 2 * Block) {
        Raw(From, To);
        return;
    }
    const std::int64_t first = (From + Block - 1) >> BlockShift;
    const std::int64_t end = To >> BlockShift; // blocks [first, end) lie wholly inside
    const std::int64_t firstGroup = (first + Group - 1) >> GroupShift;
    const std::int64_t endGroup = end >> GroupShift; // groups [firstGroup, endGroup) likewise
    Raw(From, first << BlockShift);
    if (firstGroup < endGroup) {
        Whole(FBlocks, first, firstGroup << GroupShift);
        Whole(FGroups, firstGroup, endGroup);
        Whole(FBlocks, endGroup << GroupShift, end);
    } else {
        Whole(FBlocks, first, end);
    }
    Raw(end << BlockShift, To);
}

void MinMaxSummary::Fold(const Single *Values, std::int64_t From, std::int64_t To, Single &Largest,
                         Single &Smallest) const
{
    LaneExtremes e(Largest, Smallest);
    Walk(
        From, To, [&](std::int64_t from, std::int64_t to) { e.Values(Values + from, to - from); },
        [&](const Level &level, std::int64_t first, std::int64_t end) {
            e.Sides(level.Largest.data() + first, level.Smallest.data() + first, end - first);
        });
    e.Finish(Largest, Smallest);
}

void MinMaxSummary::Prefetch(const Single *Values, std::int64_t Slot) const
{
    if (Slot < 0 || Slot >= FSlots)
        return;
    constexpr std::int64_t PerLine = 64 / sizeof(Single);
    const std::int64_t block = Slot >> BlockShift;
    const std::int64_t blockEnd = std::min(FSlots, (block + 1) << BlockShift);
    for (std::int64_t k = block << BlockShift; k < blockEnd; k += PerLine)
        __builtin_prefetch(Values + k);
    const auto blocks = static_cast<std::int64_t>(FBlocks.Largest.size());
    const std::int64_t groupFirst = (block >> GroupShift) << GroupShift;
    const std::int64_t groupEnd = std::min(blocks, groupFirst + Group);
    for (std::int64_t k = groupFirst; k < groupEnd; k += PerLine) {
        __builtin_prefetch(FBlocks.Largest.data() + k);
        __builtin_prefetch(FBlocks.Smallest.data() + k);
    }
}

bool MinMaxSummary::AnyNaN(const Single *Values, std::int64_t From, std::int64_t To) const
{
    bool any = false;
    Walk(
        From, To,
        [&](std::int64_t from, std::int64_t to) { any = any || RawNaN(Values + from, to - from); },
        [&](const Level &level, std::int64_t first, std::int64_t end) {
            const std::uint8_t *flags = level.HasNaN.data();
            any = any || std::find(flags + first, flags + end, std::uint8_t {1}) != flags + end;
        });
    return any;
}
