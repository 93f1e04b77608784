#pragma once
// A check box whose OnClick follows every change of its state: the user's click, or Checked set
// in code to the other state.

#include "platform/Widgets/NotifyEvent.h"

#include <QCheckBox>

class TCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TCheckBox(const QString &Caption, QWidget *Parent = nullptr);

    bool Checked() const { return isChecked(); }
    // Raises OnClick when the state changes.
    void SetChecked(bool Value);

    TNotifyEvent OnClick;
};
