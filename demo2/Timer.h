#pragma once
// A timer that raises OnTimer every Interval milliseconds while it is enabled, on the
// user-interface thread. An Interval of 0 or less never fires (a zero-interval QTimer would fire
// on every turn of the event loop). Changing Interval or Enabled starts the count afresh.

#include "platform/Widgets/NotifyEvent.h"

#include <QObject>

class QTimer;

class TTimer : public QObject
{
    Q_OBJECT

public:
    // Enabled, Interval 1000.
    explicit TTimer(QObject *Owner = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int Interval() const { return FInterval; }
    void SetInterval(int Value);

    // Whether ticks are being delivered: enabled with a positive interval.
    bool Running() const;

    // Runs under the application's guard, so an error goes to the error box.
    TNotifyEvent OnTimer;

private:
    void UpdateTimer();

    QTimer *FTimer;
    bool FEnabled = true;
    int FInterval = 1000;
};
