#pragma once
// One channel's bounded sample store: a fixed number of slots that read oldest first from slot
// 0. Once full, every append drops the oldest sample. Inside it is a ring over separate time and
// value arrays, so an append costs the same whatever the depth and never allocates.

#include "chart/core/MinMaxSummary.h"
#include "platform/Types.h"
#include "platform/system/ZeroedBlock.h"

#include <algorithm>
#include <cstdint>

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
    int LastIdx() const { return FLastIdx; }

    // Slot `slot` in 0..Slots()-1, oldest first. Slots above LastIdx() hold zeros.
    TDateTime TimeAt(std::int64_t slot) const { return Times()[Physical(slot)]; }
    Single ValueAt(std::int64_t slot) const { return Values()[Physical(slot)]; }

    // Appends a sample; on a full buffer the oldest one goes. A buffer without slots stays
    // empty.
    void Add(TDateTime time, Single value)
    {
        if (FLastIdx + 1 < FSlots) {
            if (FLastIdx >= 0)
                FInversions += Inverted(TimeAt(FLastIdx), time);
            ++FLastIdx;
            Write(Physical(FLastIdx), time, value);
            return;
        }
        if (FSlots == 0)
            return;
        if (FSlots >= 2) {
            FInversions -= Inverted(TimeAt(0), TimeAt(1));
            FInversions += Inverted(TimeAt(FLastIdx), time);
        }
        const std::int64_t oldest = FHead;
        FHead = FHead + 1 == FSlots ? 0 : FHead + 1;
        // Deep buffers are far beyond the caches and many channels write side by side, too many
        // streams for the hardware to guess: ask for the lines a few appends ahead.
        if (oldest + PrefetchAhead < FSlots) {
            __builtin_prefetch(Times() + oldest + PrefetchAhead, 1, 0);
            __builtin_prefetch(Values() + oldest + PrefetchAhead, 1, 0);
        }
        Write(oldest, time, value);
    }

    // Empties the buffer: every slot zero again, LastIdx -1.
    void Clear();

    // A copy with `slotCount` slots. When it has fewer slots than this one, the oldest
    // slots go (as many as the difference), whether or not they held samples.
    SampleBuffer Resized(std::int64_t slotCount) const;

    // True while every stored time is at least the one before it (NaN counts as out of order).
    bool TimesNonDecreasing() const { return FInversions == 0; }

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
        ForEachPhysicalRun(from, std::min<std::int64_t>(to, FLastIdx + 1),
                           [&](std::int64_t begin, std::int64_t end) {
                               FSummary.Fold(Values(), begin, end, largest, smallest);
                           });
    }
    // Whether a value in slots [from, to) is NaN; from and to are clamped to the stored samples.
    bool AnyNaN(std::int64_t from, std::int64_t to) const
    {
        bool any = false;
        ForEachPhysicalRun(from, std::min<std::int64_t>(to, FLastIdx + 1),
                           [&](std::int64_t begin, std::int64_t end) {
                               any = any || FSummary.AnyNaN(Values(), begin, end);
                           });
        return any;
    }

    // Asks the caches for what a column search and fold ending near `slot` will read: its time
    // and the value block and block figures around it. Only a hint; any slot is safe.
    void PrefetchNear(std::int64_t slot) const
    {
        if (slot < 0 || slot > FLastIdx)
            return;
        const std::int64_t p = Physical(slot);
        __builtin_prefetch(Times() + p);
        FSummary.Prefetch(Values(), p);
    }

private:
    static constexpr std::int64_t PrefetchAhead = 16;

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
    static std::int64_t Inverted(TDateTime earlier, TDateTime later) { return !(later >= earlier); }

    std::int64_t Physical(std::int64_t slot) const
    {
        const std::int64_t p = FHead + slot;
        return p >= FSlots ? p - FSlots : p;
    }
    TDateTime *Times() const { return static_cast<TDateTime *>(FTimes.Data()); }
    Single *Values() const { return static_cast<Single *>(FValues.Data()); }
    void Write(std::int64_t physical, TDateTime time, Single value)
    {
        Times()[physical] = time;
        Values()[physical] = value;
        FSummary.Written(physical, Values());
    }

    ZeroedBlock FTimes;
    ZeroedBlock FValues;
    MinMaxSummary FSummary; // extremes of FValues by physical index
    std::int64_t FSlots = 0;
    std::int64_t FHead = 0; // physical index of slot 0
    int FLastIdx = -1;
    std::int64_t FInversions = 0; // adjacent stored pairs whose time goes backwards
};
