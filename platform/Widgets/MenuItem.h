#pragma once
// A menu command with a caption, a shortcut and a check mark that only code sets: choosing the
// item raises OnClick and leaves the check mark to the handler.

#include "platform/Widgets/NotifyEvent.h"

#include <QAction>
#include <QKeySequence>

class TMenuItem : public QAction
{
    Q_OBJECT

public:
    TMenuItem(const QString &Caption, const QKeySequence &ShortCut, QObject *Parent);

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);

    TNotifyEvent OnClick;

private:
    bool FChecked = false;
};
