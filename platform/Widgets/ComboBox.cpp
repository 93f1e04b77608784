/*
 * Forwards Qt's activated signal, which follows a user's choice but not setCurrentIndex, so
 * SetItemIndex stays silent.
 */
#include "platform/Widgets/ComboBox.h"

#include "platform/app/Application.h"

TComboBox::TComboBox(QWidget *Parent)
    : QComboBox(Parent)
{
    connect(this, &QComboBox::activated, this,
            [this] { Guarded([this] { RaiseEvent(OnChange, this); }); });
}

void TComboBox::SetItemIndex(int Value)
{
    setCurrentIndex(Value >= 0 && Value < count() ? Value : -1);
}
