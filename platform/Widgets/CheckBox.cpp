/*
 * Raises OnClick by two paths that do not overlap: Qt's clicked signal for the user, and
 * SetChecked itself, because setChecked emits no clicked.
 */
#include "platform/Widgets/CheckBox.h"

#include "platform/app/Application.h"

TCheckBox::TCheckBox(const QString &Caption, QWidget *Parent)
    : QCheckBox(Caption, Parent)
{
    connect(this, &QAbstractButton::clicked, this,
            [this] { Guarded([this] { RaiseEvent(OnClick, this); }); });
}

void TCheckBox::SetChecked(bool Value)
{
    if (Value == isChecked())
        return;
    setChecked(Value);
    RaiseEvent(OnClick, this);
}
