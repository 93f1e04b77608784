/*
 * Raises OnChange from textEdited for typing and from SetText for code; setText emits no
 * textEdited, so one change is not reported twice.
 */
#include "platform/Widgets/Edit.h"

#include "platform/app/Application.h"

#include <QFocusEvent>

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

void TEdit::SetProblem(const QString &Message)
{
    FMark.Set(this, Message);
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    // The base class goes first, so an OnExit handler runs after Qt's own focus handling.
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        Guarded([this] { RaiseEvent(OnExit, this); });
}
