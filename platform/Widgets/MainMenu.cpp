#include "platform/Widgets/MainMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

TMainMenu::TMainMenu(QWidget *Window)
    : QMenuBar(Window)
    , FWindow(Window)
{
    qApp->installEventFilter(this);
}

TMainMenu::~TMainMenu()
{
    qApp->removeEventFilter(this);
}

QMenu *TMainMenu::AddMenu(const QString &Caption)
{
    return addMenu(Caption);
}

bool TMainMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget *>(watched)->window() != FWindow)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence keys(key->keyCombination());
    // Swallowing the override without accepting it lets the shortcut fire instead.
    return IsMenuShortcut(keys);
}

bool TMainMenu::IsMenuShortcut(const QKeySequence &keys) const
{
    for (const QAction *menu : actions()) {
        if (!menu->menu())
            continue;
        for (const QAction *item : menu->menu()->actions())
            if (item->isEnabled() && item->shortcut() == keys)
                return true;
    }
    return false;
}
