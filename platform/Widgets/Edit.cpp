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
    setCursorPosition(0); // a text set in code shows from its start
    RaiseEvent(OnChange, this);
}
