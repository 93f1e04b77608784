#include "chart/core/SampleBuffer.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cstring>

std::uint64_t SampleBuffer::BytesFor(std::int64_t slotCount)
{
    return slotCount <= 0
        ? 0
        : static_cast<std::uint64_t>(slotCount) * (sizeof(TDateTime) + sizeof(Single))
            + MinMaxSummary::BytesFor(slotCount);
}

SampleBuffer::SampleBuffer(std::int64_t slotCount)
{
    if (slotCount <= 0)
        return;
    const auto n = static_cast<std::uint64_t>(slotCount);
    if (n > SIZE_MAX / sizeof(TDateTime))
        throw EOutOfMemory();
    FTimes = ZeroedBlock(n * sizeof(TDateTime));
    FValues = ZeroedBlock(n * sizeof(Single));
    FSummary = MinMaxSummary(slotCount);
    FSlots = slotCount;
}

void SampleBuffer::Clear()
{
    FTimes.Zero();
    FValues.Zero();
    FSummary.Clear();
    FWrite = 0;
    FLaps = 0;
    FKnownTo = 0;
    FDisorder = -1;
}

SampleBuffer SampleBuffer::Resized(std::int64_t slotCount) const
{
    SampleBuffer copy(slotCount);
    const std::int64_t dropped = std::max<std::int64_t>(0, FSlots - copy.FSlots);
    // Slots above LastIdx are zero, so only stored samples need copying.
    std::int64_t to = dropped;
    ForEachRun(dropped, LastIdx() + 1, [&](const TDateTime *t, const Single *v, std::int64_t n) {
        std::memcpy(copy.Times() + (to - dropped), t,
                    static_cast<std::size_t>(n) * sizeof(TDateTime));
        std::memcpy(copy.Values() + (to - dropped), v,
                    static_cast<std::size_t>(n) * sizeof(Single));
        to += n;
    });
    // The copy's samples count as appended to it: its first question looks at them all.
    copy.FWrite = std::max<std::int64_t>(0, LastIdx() + 1 - dropped);
    return copy;
}

void SampleBuffer::CatchUpTo(std::int64_t serial) const
{
    SummariseAppended(serial);
    OrderAppended(serial);
    FKnownTo = serial;
}

// A block's figures are taken once its last slot has been written; the block being written is
// never wholly inside a range of stored samples, so its stale figures are never read.
void SampleBuffer::SummariseAppended(std::int64_t serial) const
{
    const std::int64_t appended = serial - FKnownTo;
    if (appended >= FSlots) { // every slot written since: every block afresh
        FSummary.Rebuild(Values(), FSlots);
        return;
    }
    // The appends wrote physical [first, first + appended), wrapping at FSlots.
    const std::int64_t next = FWrite == FSlots ? 0 : FWrite;
    const std::int64_t first = next >= appended ? next - appended : next - appended + FSlots;
    const auto blockOf
        = [](std::int64_t physical) { return physical >> MinMaxSummary::BlockShift; };
    if (first + appended <= FSlots) {
        FSummary.TakeCompleted(Values(), blockOf(first), blockOf(first + appended));
        return;
    }
    FSummary.TakeCompleted(Values(), blockOf(first), blockOf(FSlots));
    FSummary.TakeCompleted(Values(), 0, blockOf(first + appended - FSlots));
}

// Only pairs whose newer sample was appended since the last question are new; of them the newest
// out of order is the one to keep.
void SampleBuffer::OrderAppended(std::int64_t serial) const
{
    const std::int64_t oldest = serial - (LastIdx() + 1); // serial of slot 0
    const std::int64_t from = std::max(FKnownTo, oldest + 1);
    for (std::int64_t k = serial - 1; k >= from; --k) {
        if (!(TimeAt(k - oldest) >= TimeAt(k - 1 - oldest))) {
            FDisorder = k - 1;
            return;
        }
    }
}

std::optional<std::pair<TDateTime, TDateTime>> SampleBuffer::FiniteTimeSpan() const
{
    const int last = LastIdx();
    if (last < 0)
        return std::nullopt;
    const TDateTime first = TimeAt(0), newest = TimeAt(last);
    if (TimesNonDecreasing() && std::isfinite(first) && std::isfinite(newest))
        return std::pair {first, newest};
    std::optional<std::pair<TDateTime, TDateTime>> span;
    for (int k = 0; k <= last; ++k) {
        const TDateTime t = TimeAt(k);
        if (!std::isfinite(t))
            continue;
        if (!span)
            span.emplace(t, t);
        span->first = std::min(span->first, t);
        span->second = std::max(span->second, t);
    }
    return span;
}
