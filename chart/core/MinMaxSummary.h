#pragma once
// Extremes of a value array kept per block of Block values, and per group of Group blocks above
// that, so that the largest and smallest value of any range costs a few blocks' worth of reads
// instead of one read per value. The array is written in order, wrapping at its end (a ring), and
// ranges are asked of the stored samples only.
//
// The extremes follow the one-value rule of the curve pass: Largest = V when V > Largest, Smallest
// = V when V < Smallest. A NaN value never enters them, and a NaN already in them stays.

#include "platform/Types.h"

#include <cstdint>
#include <vector>

// Folds Values[0..N) into Largest and Smallest by that rule.
void FoldExtremes(const Single *Values, std::int64_t N, Single &Largest, Single &Smallest);

class MinMaxSummary
{
public:
    static constexpr int BlockShift = 6;
    static constexpr std::int64_t Block = std::int64_t {1} << BlockShift; // values per block
    static constexpr int GroupShift = 6;
    static constexpr std::int64_t Group = std::int64_t {1} << GroupShift; // blocks per group

    MinMaxSummary() = default;
    // A summary of `slotCount` values, all zero.
    explicit MinMaxSummary(std::int64_t slotCount);

    // Bytes that the summary of `slotCount` values occupies.
    static std::uint64_t BytesFor(std::int64_t slotCount);

    // Every value zero again.
    void Clear();
    // Takes the figures from Values (slotCount values) afresh, where the values from Written on
    // are zero and their figures still those Clear gave (zero too): only the blocks below
    // Written are read.
    void Rebuild(const Single *Values, std::int64_t Written);

    // Takes the figures of blocks [FirstBlock, EndBlock) from Values, and those of the groups whose
    // last block is among them: blocks whose last slot has been written since their figures were
    // last taken. A block (or group) still being written is never wholly inside a range of stored
    // samples (it holds the newest sample and, after it, the oldest or none), so its stale figures
    // are never read; nor are those of a short last block or group.
    void TakeCompleted(const Single *Values, std::int64_t FirstBlock, std::int64_t EndBlock);

    // Folds Values[From..To) into Largest and Smallest as FoldExtremes would.
    void Fold(const Single *Values, std::int64_t From, std::int64_t To, Single &Largest,
              Single &Smallest) const;
    // Whether a value in Values[From..To) is NaN.
    bool AnyNaN(const Single *Values, std::int64_t From, std::int64_t To) const;

    // Asks the caches for what a range ending near Values[Slot] reads there: the values of its
    // block and the figures of the blocks in its group. Only a hint; any Slot is safe.
    void Prefetch(const Single *Values, std::int64_t Slot) const;

private:
    // One level's figures: per block (or group), the largest and smallest value and whether a
    // NaN is among them; -inf and +inf for a block of NaNs only.
    struct Level
    {
        std::vector<Single> Largest;
        std::vector<Single> Smallest;
        std::vector<std::uint8_t> HasNaN;
        void Reset(std::size_t count);
    };

    void TakeBlock(std::int64_t Block, const Single *Values);
    void TakeGroup(std::int64_t Group);
    // Calls Raw(from, to) for the stretches to read value by value and Whole(level, first, end)
    // for the runs of blocks and groups whose figures stand for them, together covering
    // [From, To).
    template<typename RawF, typename WholeF>
    void Walk(std::int64_t From, std::int64_t To, RawF &&Raw, WholeF &&Whole) const;

    std::int64_t FSlots = 0;
    Level FBlocks;
    Level FGroups;
};
