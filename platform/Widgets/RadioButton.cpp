#include "platform/Widgets/RadioButton.h"

#include "platform/app/Application.h"
#include "platform/draw/Color.h"

#include <QMouseEvent>

TRadioButton::TRadioButton(const QString &Caption, QWidget *Parent)
    : QRadioButton(Caption, Parent)
{
    setAutoExclusive(false);
    setAutoFillBackground(true);
}

void TRadioButton::SetFontColor(TColor Value)
{
    FFontColor = Value;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(Value));
    p.setColor(QPalette::ButtonText, ToQColor(Value));
    setPalette(p);
}

void TRadioButton::SetFontStyle(bool Bold, bool Italic)
{
    QFont f = font();
    f.setBold(Bold);
    f.setItalic(Italic);
    setFont(f);
}

void TRadioButton::SetColor(TColor Value)
{
    FColor = Value;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(Value));
    p.setColor(QPalette::Button, ToQColor(Value));
    setPalette(p);
}

bool TRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void TRadioButton::nextCheckState()
{
    // A click only reports itself; the group decides which button shows the check mark.
}

void TRadioButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    QRadioButton::mouseDoubleClickEvent(event); // the second press, as a single click has it
    event->accept();
    // A double-click whose first press landed on a neighbouring row still acts on this item:
    // it is selected before its OnDblClick.
    if (!isChecked())
        emit clicked(false);
    Guarded([this] { RaiseEvent(OnDblClick, this); });
}
