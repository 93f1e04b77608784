/*
 * Keeps two bounded stacks of windows. A step either way pops the newest window of one stack and
 * puts the current one on the other, so callers pass the window shown at that moment.
 */
#include "chart/core/ZoomHistory.h"

void ZoomHistory::Push(const TTimeWindow &Left)
{
    PushBounded(FBack, Left);
    FForward.clear();
}

std::optional<TTimeWindow> ZoomHistory::Back(const TTimeWindow &Current)
{
    return Move(FBack, FForward, Current);
}

std::optional<TTimeWindow> ZoomHistory::Forward(const TTimeWindow &Current)
{
    return Move(FForward, FBack, Current);
}

void ZoomHistory::Clear()
{
    FBack.clear();
    FForward.clear();
}

void ZoomHistory::PushBounded(std::deque<TTimeWindow> &Stack, const TTimeWindow &W)
{
    Stack.push_back(W);
    if (Stack.size() > Capacity)
        Stack.pop_front();
}

std::optional<TTimeWindow> ZoomHistory::Move(std::deque<TTimeWindow> &From,
                                             std::deque<TTimeWindow> &To,
                                             const TTimeWindow &Current)
{
    // Returning before the push leaves both stacks untouched when there is nowhere to go.
    if (From.empty())
        return std::nullopt;
    const TTimeWindow w = From.back();
    From.pop_back();
    PushBounded(To, Current);
    return w;
}
