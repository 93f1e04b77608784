#include "platform/Widgets/MainMenu.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A widget that edits text, where plain keys (Backspace, Home, letters) are its own.
bool EditsText(const QObject *Widget)
{
    if (qobject_cast<const QLineEdit *>(Widget) || qobject_cast<const QAbstractSpinBox *>(Widget)
        || qobject_cast<const QTextEdit *>(Widget) || qobject_cast<const QPlainTextEdit *>(Widget))
        return true;
    const auto *combo = qobject_cast<const QComboBox *>(Widget);
    return combo && combo->isEditable();
}

} // namespace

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
    // A menu shortcut on a plain key (Home, Backspace) gives way to a focused text field, which
    // takes or leaves the key through its own override; Ctrl and Alt combinations stay the menu's.
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!(key->modifiers() & chords) && EditsText(watched))
        return false;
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
