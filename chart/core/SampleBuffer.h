#pragma once
// One channel's bounded sample store: a fixed number of slots that read oldest first from slot
// 0. Once full, every append drops the oldest sample. Inside it is a ring over separate time and
// value arrays, so an append costs the same whatever the depth and never allocates.
//
// An append only stores: the order of the times and the block extremes of the values are brought
// up to date by the first question after appends, from the samples appended since the last one
// (bench_addvalue: summaries and order kept per append cost more than the stores themselves).

#include "chart/core/MinMaxSummary.h"
#include "chart/core/SortedSearch.h"
#include "platform/Types.h"
#include "platform/system/ZeroedBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

class SampleBuffer
{
public:
    // A buffer without slots: nothing can be stored in it.
    SampleBuffer() = default;
    // `slotCount` zeroed slots (none when `slotCount` is 0 or less); raises EOutOfMemory.
    explicit SampleBuffer(std::int64_t slotCount);

    // Bytes that a buffer of `slotCount` slots occupies.
    static std::uint64_t BytesFor(std::int64_t slotCount);

    std::int64_t Slots() const { return FSlots; }
    // Slot of the newest sample; -1 when empty.
    int LastIdx() const { return static_cast<int>(FLaps > 0 ? FSlots - 1 : FWrite - 1); }

    // Slot `slot` in 0..Slots()-1, oldest first. Slots above LastIdx() hold zeros.
    TDateTime TimeAt(std::int64_t slot) const { return Times()[Physical(slot)]; }
    Single ValueAt(std::int64_t slot) const { return Values()[Physical(slot)]; }

    // Appends a sample; on a full buffer the oldest one goes. A buffer without slots stays
    // empty.
    void Add(TDateTime time, Single value)
    {
        std::int64_t p = FWrite;
        if (p == FSlots) [[unlikely]] { // past the end of the storage, or no storage
            if (p == 0)
                return;
            p = 0;
            ++FLaps;
        }
        FWrite = p + 1;
        Times()[p] = time;
        Values()[p] = value;
    }

    // Empties the buffer: every slot zero again, LastIdx -1.
    void Clear();

    // A copy with `slotCount` slots. When it has fewer slots than this one, the oldest
    // slots go (as many as the difference), whether or not they held samples.
    SampleBuffer Resized(std::int64_t slotCount) const;

    // True while every stored time is at least the one before it (NaN counts as out of order).
    bool TimesNonDecreasing() const
    {
        CatchUp();
        return FDisorder < Serial() - (LastIdx() + 1);
    }

    // The first slot from `from` on (below 0 counts as 0) whose time satisfies isPast, or
    // LastIdx()+1. isPast compares with a bound (>= or >), so in time order it holds from some
    // slot on and the slot is found by galloping out from `from`; otherwise every slot is looked
    // at in turn, which gives the same answer for times in order.
    template<typename Pred> std::int64_t FirstSlotWhere(std::int64_t from, Pred isPast) const
    {
        from = std::max<std::int64_t>(from, 0);
        const std::int64_t end = LastIdx() + 1;
        if (TimesNonDecreasing())
            return GallopFirst(from, end, [&](std::int64_t k) { return isPast(TimeAt(k)); });
        while (from < end && !isPast(TimeAt(from)))
            ++from;
        return from;
    }

    // Folds into largest and smallest, as FoldExtremes would, the values of the slots from `from`
    // on whose time does not satisfy isPast (taken as FirstSlotWhere takes it); answers whether
    // one of them is NaN. In time order they are the slots before FirstSlotWhere, read from the
    // summary; otherwise every slot is looked at.
    template<typename Pred>
    bool FoldUntil(std::int64_t from, Pred isPast, Single &largest, Single &smallest) const
    {
        from = std::max<std::int64_t>(from, 0);
        if (TimesNonDecreasing()) {
            const std::int64_t end = FirstSlotWhere(from, isPast);
            FoldValues(from, end, largest, smallest);
            return AnyNaN(from, end);
        }
        bool nan = false;
        for (std::int64_t k = from; k <= LastIdx(); ++k) {
            if (isPast(TimeAt(k)))
                continue;
            const Single v = ValueAt(k);
            FoldExtremes(&v, 1, largest, smallest);
            nan = nan || std::isnan(v);
        }
        return nan;
    }

    // The earliest and latest finite stored time; none when no time is finite. In time order
    // with finite ends those are the ends; otherwise every time is looked at.
    std::optional<std::pair<TDateTime, TDateTime>> FiniteTimeSpan() const;

    // Calls f(times, values, count) for slots [from, to) as at most two contiguous runs, oldest
    // first; from and to are clamped to the slots.
    template<typename F> void ForEachRun(std::int64_t from, std::int64_t to, F &&f) const
    {
        ForEachPhysicalRun(from, to, [&](std::int64_t begin, std::int64_t end) {
            f(Times() + begin, Values() + begin, end - begin);
        });
    }

    // Folds the values of slots [from, to) into largest and smallest as FoldExtremes would, whole
    // blocks from their summary; from and to are clamped to the stored samples.
    void FoldValues(std::int64_t from, std::int64_t to, Single &largest, Single &smallest) const
    {
        CatchUp();
        ForEachPhysicalRun(from, std::min<std::int64_t>(to, LastIdx() + 1),
                           [&](std::int64_t begin, std::int64_t end) {
                               FSummary.Fold(Values(), begin, end, largest, smallest);
                           });
    }
    // Whether a value in slots [from, to) is NaN; from and to are clamped to the stored samples.
    bool AnyNaN(std::int64_t from, std::int64_t to) const
    {
        CatchUp();
        bool any = false;
        ForEachPhysicalRun(from, std::min<std::int64_t>(to, LastIdx() + 1),
                           [&](std::int64_t begin, std::int64_t end) {
                               any = any || FSummary.AnyNaN(Values(), begin, end);
                           });
        return any;
    }

    // Asks the caches for what a column search and fold ending near `slot` will read: its time
    // and the value block and block figures around it. Only a hint; any slot is safe.
    void PrefetchNear(std::int64_t slot) const
    {
        if (slot < 0 || slot > LastIdx())
            return;
        const std::int64_t p = Physical(slot);
        __builtin_prefetch(Times() + p);
        FSummary.Prefetch(Values(), p);
    }

private:
    // Calls f(begin, end) with the physical index ranges of slots [from, to), oldest first.
    template<typename F> void ForEachPhysicalRun(std::int64_t from, std::int64_t to, F &&f) const
    {
        from = from < 0 ? 0 : from;
        to = to > FSlots ? FSlots : to;
        if (from >= to)
            return;
        const std::int64_t first = Physical(from);
        const std::int64_t firstRun = std::min<std::int64_t>(to - from, FSlots - first);
        f(first, first + firstRun);
        if (firstRun < to - from)
            f(std::int64_t {0}, to - from - firstRun);
    }

    std::int64_t Physical(std::int64_t slot) const
    {
        // Slot 0 is physical 0 until the appends wrap, then the one the next append writes.
        const std::int64_t p = (FLaps > 0 ? FWrite : 0) + slot;
        return p >= FSlots ? p - FSlots : p;
    }
    TDateTime *Times() const { return static_cast<TDateTime *>(FTimes.Data()); }
    Single *Values() const { return static_cast<Single *>(FValues.Data()); }
    // Appends since the buffer was made, emptied or resized; the next append's physical index
    // is this modulo FSlots.
    std::int64_t Serial() const { return FLaps * FSlots + FWrite; }
    // Brings the order and the summary up to date with the appends since the last question.
    void CatchUp() const
    {
        const std::int64_t serial = Serial();
        if (serial != FKnownTo) [[unlikely]]
            CatchUpTo(serial);
    }
    void CatchUpTo(std::int64_t serial) const;
    void SummariseAppended(std::int64_t serial) const;
    void OrderAppended(std::int64_t serial) const;

    ZeroedBlock FTimes;
    ZeroedBlock FValues;
    std::int64_t FSlots = 0;
    std::int64_t FWrite = 0; // physical index the next append writes; FSlots stands for 0
    std::int64_t FLaps = 0;  // times the appends have wrapped to physical 0
    // Up to date for the appends before serial FKnownTo:
    mutable std::int64_t FKnownTo = 0;
    // the serial of the older sample of the newest pair whose times are out of order (a time
    // below the one before it, or NaN on either side), -1 for none; the stored times are in
    // order once that sample is gone, as every older such pair has gone before it;
    mutable std::int64_t FDisorder = -1;
    // and the extremes of FValues by physical index.
    mutable MinMaxSummary FSummary;
};
