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
    FHead = 0;
    FLastIdx = -1;
    FInversions = 0;
}

SampleBuffer SampleBuffer::Resized(std::int64_t slotCount) const
{
    SampleBuffer copy(slotCount);
    const std::int64_t dropped = std::max<std::int64_t>(0, FSlots - copy.FSlots);
    // Slots above LastIdx are zero, so only stored samples need copying.
    std::int64_t to = dropped;
    ForEachRun(dropped, FLastIdx + 1, [&](const TDateTime *t, const Single *v, std::int64_t n) {
        std::memcpy(copy.Times() + (to - dropped), t,
                    static_cast<std::size_t>(n) * sizeof(TDateTime));
        std::memcpy(copy.Values() + (to - dropped), v,
                    static_cast<std::size_t>(n) * sizeof(Single));
        to += n;
    });
    copy.FSummary.Rebuild(copy.Values(), to - dropped);
    copy.FLastIdx = static_cast<int>(std::max<std::int64_t>(-1, FLastIdx - dropped));
    for (std::int64_t k = 1; k <= copy.FLastIdx; ++k)
        copy.FInversions += Inverted(copy.TimeAt(k - 1), copy.TimeAt(k));
    return copy;
}
