#include "platform/Widgets/Edit.h"

#include "platform/Application.h"

TEdit::TEdit(QWidget *Parent)
    : QLineEdit(Parent)
{
    connect(this, &QLineEdit::textEdited, this,
            [this] { Guarded([this] { RaiseEvent(OnChange, this); }); });
}

void TEdit::SetText(const QString &Value)
{
    if (Value == text())
        return;
    setText(Value);
    RaiseEvent(OnChange, this);
}
