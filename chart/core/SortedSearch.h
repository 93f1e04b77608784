#pragma once
// Search over a range whose predicate is false up to some index and true from there on (sample
// times that never decrease, tested against a bound).

#include <cstdint>

// The first index in [Lo, Hi) for which IsPast(index) holds, or Hi. Gallops out from Lo, then
// bisects: O(log d) tests for an answer d places away, so a scan that moves a short way each time
// costs little more than a step.
template<typename Pred> std::int64_t GallopFirst(std::int64_t Lo, std::int64_t Hi, Pred IsPast)
{
    if (Lo >= Hi || IsPast(Lo))
        return Lo;
    std::int64_t before = Lo; // IsPast(before) is false
    std::int64_t stride = 1;
    std::int64_t bound = Hi; // IsPast(bound) is true, or bound is Hi
    while (stride < Hi - before) {
        const std::int64_t probe = before + stride;
        if (IsPast(probe)) {
            bound = probe;
            break;
        }
        before = probe;
        stride *= 2;
    }
    std::int64_t lo = before + 1;
    while (lo < bound) {
        const std::int64_t mid = lo + (bound - lo) / 2;
        if (IsPast(mid))
            bound = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// As GallopFirst, but starting at Guess: an answer close to the guess, on either side of it, costs
// a few tests however far it lies from Lo. Scans whose steps repeat (columns of evenly spaced
// samples) guess the next answer from the last step.
template<typename Pred>
std::int64_t GallopFirstNear(std::int64_t Lo, std::int64_t Hi, std::int64_t Guess, Pred IsPast)
{
    if (Guess <= Lo || Guess >= Hi)
        return GallopFirst(Lo, Hi, IsPast);
    if (!IsPast(Guess))
        return GallopFirst(Guess + 1, Hi, IsPast);
    // The answer lies in [Lo, Guess]: gallop back from the guess, then bisect.
    std::int64_t past = Guess;    // IsPast(past) is true
    std::int64_t before = Lo - 1; // IsPast(before) is false, or before is below Lo
    for (std::int64_t stride = 1; stride <= past - Lo; stride *= 2) {
        const std::int64_t probe = past - stride;
        if (!IsPast(probe)) {
            before = probe;
            break;
        }
        past = probe;
    }
    std::int64_t lo = before + 1;
    while (lo < past) {
        const std::int64_t mid = lo + (past - lo) / 2;
        if (IsPast(mid))
            past = mid;
        else
            lo = mid + 1;
    }
    return lo;
}
