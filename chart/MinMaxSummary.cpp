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

MinMaxSummary::MinMaxSummary(std::int64_t slotCount)
    : FSlots(slotCount > 0 ? slotCount : 0)
    , FBlocks(static_cast<std::size_t>(BlocksFor(slotCount)), Figures {0, 0, false})
    , FGroups(static_cast<std::size_t>(GroupsFor(slotCount)), Figures {0, 0, false})
{
}

std::uint64_t MinMaxSummary::BytesFor(std::int64_t slotCount)
{
    return static_cast<std::uint64_t>(BlocksFor(slotCount) + GroupsFor(slotCount))
        * sizeof(Figures);
}

void MinMaxSummary::Clear()
{
    std::fill(FBlocks.begin(), FBlocks.end(), Figures {0, 0, false});
    std::fill(FGroups.begin(), FGroups.end(), Figures {0, 0, false});
}

void MinMaxSummary::Rebuild(const Single *Values)
{
    for (std::int64_t b = 0; b < static_cast<std::int64_t>(FBlocks.size()); ++b)
        TakeBlock(b, Values);
    for (std::int64_t g = 0; g < static_cast<std::int64_t>(FGroups.size()); ++g)
        TakeGroup(g);
}

void MinMaxSummary::CloseBlock(std::int64_t B, const Single *Values)
{
    TakeBlock(B, Values);
    if (((B + 1) & (Group - 1)) == 0)
        TakeGroup(B >> GroupShift);
}

void MinMaxSummary::TakeBlock(std::int64_t B, const Single *Values)
{
    const std::int64_t from = B << BlockShift;
    const std::int64_t n = std::min(Block, FSlots - from);
    Figures &f = FBlocks[static_cast<std::size_t>(B)];
    f.Largest = -std::numeric_limits<Single>::infinity();
    f.Smallest = std::numeric_limits<Single>::infinity();
    FoldExtremes(Values + from, n, f.Largest, f.Smallest);
    f.HasNaN = RawNaN(Values + from, n);
}

// A group's figures stand for it only while it is complete; the last one may be short and then
// is never read as a whole.
void MinMaxSummary::TakeGroup(std::int64_t G)
{
    const std::int64_t from = G << GroupShift;
    const std::int64_t to = std::min<std::int64_t>(from + Group, FBlocks.size());
    Figures &f = FGroups[static_cast<std::size_t>(G)];
    f = {-std::numeric_limits<Single>::infinity(), std::numeric_limits<Single>::infinity(), false};
    for (std::int64_t b = from; b < to; ++b) {
        const Figures &blockFigures = FBlocks[static_cast<std::size_t>(b)];
        if (blockFigures.Largest > f.Largest)
            f.Largest = blockFigures.Largest;
        if (blockFigures.Smallest < f.Smallest)
            f.Smallest = blockFigures.Smallest;
        f.HasNaN = f.HasNaN || blockFigures.HasNaN;
    }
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
    Raw(From, first << BlockShift);
    std::int64_t b = first;
    while (b < end) {
        if ((b & (Group - 1)) == 0 && b + Group <= end) {
            Whole(FGroups[static_cast<std::size_t>(b >> GroupShift)]);
            b += Group;
            continue;
        }
        Whole(FBlocks[static_cast<std::size_t>(b)]);
        ++b;
    }
    Raw(end << BlockShift, To);
}

void MinMaxSummary::Fold(const Single *Values, std::int64_t From, std::int64_t To, Single &Largest,
                         Single &Smallest) const
{
    Walk(
        From, To,
        [&](std::int64_t from, std::int64_t to) {
            FoldExtremes(Values + from, to - from, Largest, Smallest);
        },
        [&](const Figures &f) {
            if (f.Largest > Largest)
                Largest = f.Largest;
            if (f.Smallest < Smallest)
                Smallest = f.Smallest;
        });
}

bool MinMaxSummary::AnyNaN(const Single *Values, std::int64_t From, std::int64_t To) const
{
    bool any = false;
    Walk(
        From, To,
        [&](std::int64_t from, std::int64_t to) { any = any || RawNaN(Values + from, to - from); },
        [&](const Figures &f) { any = any || f.HasNaN; });
    return any;
}
