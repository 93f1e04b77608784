/*
 * Turns a running total into differences per call, queued by time and summed over the last second.
 */
#include "log/LiveRate.h"

namespace {

constexpr std::int64_t WindowMs = 1000;

} // namespace

std::int64_t TLiveRate::Count(std::int64_t Total, std::int64_t NowMs)
{
    const std::int64_t count = Total - FTotal;
    FTotal = Total;
    Forget(NowMs);
    if (count != 0) {
        // One entry per millisecond at most, however often the source wakes.
        if (!FCounts.empty() && FCounts.back().first == NowMs)
            FCounts.back().second += count;
        else
            FCounts.emplace_back(NowMs, count);
    }
    return count;
}

std::int64_t TLiveRate::PerSecond(std::int64_t NowMs) const
{
    std::int64_t rows = 0;
    // Entries may have aged since the last Count, and nothing is dropped here, so each time is
    // checked.
    for (const auto &[ms, count] : FCounts)
        if (ms > NowMs - WindowMs && ms <= NowMs)
            rows += count;
    return rows;
}

void TLiveRate::Forget(std::int64_t NowMs)
{
    // Stopping at the first younger entry relies on times in order: at 5000, 4000 goes and 4001
    // stays.
    while (!FCounts.empty() && FCounts.front().first <= NowMs - WindowMs)
        FCounts.pop_front();
}
