#pragma once
// The windows a user left, to go back to and forward again: a bounded history like a browser's.
// Pushing a window the user leaves forgets the forward side; going back hands out the previous
// window and keeps the current one for going forward. The oldest entries go beyond Capacity.

#include "chart/core/WindowMath.h"

#include <cstddef>
#include <deque>
#include <optional>

class ZoomHistory
{
public:
    static constexpr std::size_t Capacity = 128;

    // The window the user is leaving; the forward side is forgotten.
    void Push(const TTimeWindow &Left);
    // The window before Current, Current kept for Forward; nullopt when there is none.
    std::optional<TTimeWindow> Back(const TTimeWindow &Current);
    // The window Back left, Current kept for Back; nullopt when there is none.
    std::optional<TTimeWindow> Forward(const TTimeWindow &Current);
    void Clear();

    std::size_t BackCount() const { return FBack.size(); }
    std::size_t ForwardCount() const { return FForward.size(); }

private:
    static void PushBounded(std::deque<TTimeWindow> &Stack, const TTimeWindow &W);
    static std::optional<TTimeWindow> Move(std::deque<TTimeWindow> &From,
                                           std::deque<TTimeWindow> &To, const TTimeWindow &Current);

    std::deque<TTimeWindow> FBack;    // newest at the back
    std::deque<TTimeWindow> FForward; // newest at the back
};
