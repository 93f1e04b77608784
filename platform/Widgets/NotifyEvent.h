#pragma once
// The event type of the controls: a callback whose only argument is the control that raised it.

#include <QObject>

#include <functional>

using TNotifyEvent = std::function<void(QObject *Sender)>;

// Calls Event with Sender when it is assigned.
inline void RaiseEvent(const TNotifyEvent &Event, QObject *Sender)
{
    if (Event)
        Event(Sender);
}
