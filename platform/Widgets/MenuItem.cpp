#include "platform/Widgets/MenuItem.h"

#include "platform/app/Application.h"

TMenuItem::TMenuItem(const QString &Caption, const QKeySequence &ShortCut, QObject *Parent)
    : QAction(Caption, Parent)
{
    setShortcut(ShortCut);
    connect(this, &QAction::triggered, this, [this] {
        setChecked(FChecked); // Qt toggles a checkable action by itself; the handler decides
        Guarded([this] { RaiseEvent(OnClick, this); });
    });
}

void TMenuItem::SetChecked(bool Value)
{
    FChecked = Value;
    setCheckable(true);
    setChecked(Value);
}
