/*
 * Keeps the largest value, the smallest value and a NaN flag for each block of slots and again for
 * each group of blocks, so that a query over a long range reads raw values only near its two ends.
 * Blocks are folded from the values and groups from the blocks, so blocks must be taken first.
 * Both queries share one walk that splits a range into raw ends, whole blocks and whole groups.
 * The values stay with the caller and are passed in on each call; the figures are only as current
 * as the last rebuild or block close.
 */
#include "chart/MinMaxSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// _mm_max_ps(v, acc) returns acc when either is NaN, which is the one-value rule lane by lane; the
// lanes then agree on every value except the sign of a zero extreme, which maps to the same pixel
// and compares equal with every limit.
void FoldExtremes(const Single *Values, std::int64_t N, Single &Largest, Single &Smallest)
{
    std::int64_t k = 0;
#if defined(__SSE__)
    if (N >= 16) {
        __m128 hi[4], lo[4];
        for (int a = 0; a < 4; ++a) {
            hi[a] = _mm_set1_ps(Largest);
            lo[a] = _mm_set1_ps(Smallest);
        }
        // Four independent accumulators let one vector's max and min start without waiting for the
        // previous vector's. With N = 37 this loop takes values 0 to 31 and the scalar loop below
        // the last five.
        for (; k + 16 <= N; k += 16) {
            for (int a = 0; a < 4; ++a) {
                const __m128 v = _mm_loadu_ps(Values + k + 4 * a);
                hi[a] = _mm_max_ps(v, hi[a]);
                lo[a] = _mm_min_ps(v, lo[a]);
            }
        }
        const __m128 h = _mm_max_ps(_mm_max_ps(hi[0], hi[1]), _mm_max_ps(hi[2], hi[3]));
        const __m128 l = _mm_min_ps(_mm_min_ps(lo[0], lo[1]), _mm_min_ps(lo[2], lo[3]));
        alignas(16) float hs[4], ls[4];
        _mm_store_ps(hs, h);
        _mm_store_ps(ls, l);
        for (int a = 0; a < 4; ++a) {
            if (hs[a] > Largest)
                Largest = hs[a];
            if (ls[a] < Smallest)
                Smallest = ls[a];
        }
    }
#endif
    // Two separate tests, since one value may have to move both extremes: from -infinity and
    // +infinity, a first value of 5 sets both. A NaN fails both comparisons.
    for (; k < N; ++k) {
        if (Values[k] > Largest)
            Largest = Values[k];
        if (Values[k] < Smallest)
            Smallest = Values[k];
    }
}

namespace {

std::int64_t BlocksFor(std::int64_t slotCount)
{
    // Rounds up, so a partly filled last block is counted: Block + 1 slots need two blocks.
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

// One side of FoldExtremes: Acc = V when V beats it (V > Acc for Largest), a NaN never entering.
template<bool Largest> void FoldSide(const Single *Values, std::int64_t N, Single &Acc)
{
    std::int64_t k = 0;
#if defined(__SSE__)
    if (N >= 8) {
        __m128 a0 = _mm_set1_ps(Acc), a1 = a0;
        for (; k + 8 <= N; k += 8) {
            const __m128 v0 = _mm_loadu_ps(Values + k), v1 = _mm_loadu_ps(Values + k + 4);
            // The accumulator must stay the second operand; swapped, a NaN in the values would
            // replace it.
            a0 = Largest ? _mm_max_ps(v0, a0) : _mm_min_ps(v0, a0);
            a1 = Largest ? _mm_max_ps(v1, a1) : _mm_min_ps(v1, a1);
        }
        alignas(16) float lanes[8];
        _mm_store_ps(lanes, a0);
        _mm_store_ps(lanes + 4, a1);
        for (float lane : lanes)
            if (Largest ? lane > Acc : lane < Acc)
                Acc = lane;
    }
#endif
    for (; k < N; ++k)
        if (Largest ? Values[k] > Acc : Values[k] < Acc)
            Acc = Values[k];
}

} // namespace

void MinMaxSummary::Level::Reset(std::size_t count)
{
    // The zeros are placeholders, not neutral extremes: an entry must be taken from values before
    // a query reads it, or 0 enters the result.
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
    // With a four-byte Single each block or group costs 9 bytes: two extremes and one flag.
    return static_cast<std::uint64_t>(BlocksFor(slotCount) + GroupsFor(slotCount))
        * (2 * sizeof(Single) + sizeof(std::uint8_t));
}

void MinMaxSummary::Clear()
{
    FBlocks.Reset(static_cast<std::size_t>(BlocksFor(FSlots)));
    FGroups.Reset(static_cast<std::size_t>(GroupsFor(FSlots)));
}

void MinMaxSummary::Rebuild(const Single *Values)
{
    for (std::int64_t b = 0; b < static_cast<std::int64_t>(FBlocks.Largest.size()); ++b)
        TakeBlock(b, Values);
    for (std::int64_t g = 0; g < static_cast<std::int64_t>(FGroups.Largest.size()); ++g)
        TakeGroup(g);
}

// Blocks of a group should be closed in ascending order, because the group is folded only when its
// last block closes: B = Group - 1 gives B + 1 = Group, whose low bits are zero, and group 0 is
// taken. Closing an earlier block again leaves the group's figures as they were.
void MinMaxSummary::CloseBlock(std::int64_t B, const Single *Values)
{
    TakeBlock(B, Values);
    if (((B + 1) & (Group - 1)) == 0)
        TakeGroup(B >> GroupShift);
}

void MinMaxSummary::TakeBlock(std::int64_t B, const Single *Values)
{
    const std::int64_t from = B << BlockShift;
    // The last block ends at FSlots, so the fold never reads past the slots.
    const std::int64_t n = std::min(Block, FSlots - from);
    const auto b = static_cast<std::size_t>(B);
    // Infinities are the neutral start: a block of NaN only keeps them, and they change nothing
    // when folded into a group or a query.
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
    FGroups.Largest[g] = -std::numeric_limits<Single>::infinity();
    FGroups.Smallest[g] = std::numeric_limits<Single>::infinity();
    FoldSide<true>(FBlocks.Largest.data() + from, n, FGroups.Largest[g]);
    FoldSide<false>(FBlocks.Smallest.data() + from, n, FGroups.Smallest[g]);
    // Flags are stored from a bool, so looking for exactly 1 finds each one that is set.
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
    // Rounds the start up and the end down to block borders. From = Block + 1 and To = 5 * Block +
    // 3 give first = 2 and end = 5: raw slots up to 2 * Block, blocks 2 to 4, then three raw
    // slots.
    const std::int64_t first = (From + Block - 1) >> BlockShift;
    const std::int64_t end = To >> BlockShift; // blocks [first, end) lie wholly inside
    const std::int64_t firstGroup = (first + Group - 1) >> GroupShift;
    const std::int64_t endGroup = end >> GroupShift; // groups [firstGroup, endGroup) likewise
    Raw(From, first << BlockShift);
    // Without a whole group inside, the group borders may lie outside [first, end), so the blocks
    // must not be split at them.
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
    // Results merge into the Largest and Smallest passed in, so several ranges can be folded in
    // turn; a fresh query has to start from -infinity and +infinity.
    Walk(
        From, To,
        [&](std::int64_t from, std::int64_t to) {
            FoldExtremes(Values + from, to - from, Largest, Smallest);
        },
        [&](const Level &level, std::int64_t first, std::int64_t end) {
            FoldSide<true>(level.Largest.data() + first, end - first, Largest);
            FoldSide<false>(level.Smallest.data() + first, end - first, Smallest);
        });
}

bool MinMaxSummary::AnyNaN(const Single *Values, std::int64_t From, std::int64_t To) const
{
    // Once a NaN is found, the short circuit skips the scans of the remaining pieces.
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
