/*
 * Wraps a QTimer whose timeout raises OnTimer inside Guarded; the constructor and both setters go
 * through UpdateTimer, the one place that starts or stops it.
 */
#include "demo2/Timer.h"

#include "platform/app/Application.h"

#include <QTimer>

TTimer::TTimer(QObject *Owner)
    : QObject(Owner)
    , FTimer(new QTimer(this))
{
    connect(FTimer, &QTimer::timeout, this,
            [this] { Guarded([this] { RaiseEvent(OnTimer, this); }); });
    UpdateTimer();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(int Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    UpdateTimer();
}

bool TTimer::Running() const
{
    return FTimer->isActive();
}

void TTimer::UpdateTimer()
{
    // Stopped first, so a disabled timer or an interval of 0 stays silent.
    FTimer->stop();
    if (FEnabled && FInterval > 0)
        FTimer->start(FInterval);
}
