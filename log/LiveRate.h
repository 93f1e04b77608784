#pragma once
// The rows a live source stored: how many came with each wake and how many during the last
// second, for a status line.

#include <cstdint>
#include <deque>
#include <utility>

class TLiveRate
{
public:
    // Total rows stored by NowMs (milliseconds on a steady clock, never decreasing): answers the
    // rows since the last call.
    std::int64_t Count(std::int64_t Total, std::int64_t NowMs);
    // The rows counted during the second up to NowMs: in (NowMs - 1000, NowMs].
    std::int64_t PerSecond(std::int64_t NowMs) const;
    std::int64_t Total() const { return FTotal; }

private:
    void Forget(std::int64_t NowMs);

    std::int64_t FTotal = 0;
    std::deque<std::pair<std::int64_t, std::int64_t>> FCounts; // (ms, rows) of the last second
};
