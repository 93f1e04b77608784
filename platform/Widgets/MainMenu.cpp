/*
 * Decides, ahead of Qt's shortcut handling, whether a key goes to the focused widget or to the
 * menu. Qt first sends the widget a ShortcutOverride: accepting it turns the key into an ordinary
 * key press there, and leaving it unaccepted lets the shortcut fire. The filter sorts these events
 * by window, then by kind of widget, then by key, and returns false wherever the widget should
 * answer for itself.
 */
#include "platform/Widgets/MainMenu.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <array>

namespace {

constexpr std::array EditingKeys {
    QKeySequence::Cut,
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::SelectAll,
    QKeySequence::Delete,
    QKeySequence::Backspace,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteCompleteLine,
    QKeySequence::MoveToNextChar,
    QKeySequence::MoveToPreviousChar,
    QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,
    QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToEndOfLine,
    QKeySequence::SelectNextChar,
    QKeySequence::SelectPreviousChar,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,
};

} // namespace

TMainMenu::TMainMenu(QWidget *Window)
    : QMenuBar(Window)
    , FWindow(Window)
{
    // Installed on the application because the events go to the focused widget, not to this bar.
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
    // The application-wide filter also sees keys pressed in other windows, such as dialogs; those
    // are left alone.
    if (static_cast<QWidget *>(watched)->window() != FWindow)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool field = IsTextField(static_cast<QWidget *>(watched));
    if (field && IsEditingKey(*key)) {
        // Accepting the override hands the key to the field, even to a read-only one.
        event->accept();
        return true;
    }
    // Any other plain key (no Ctrl or Alt) is the field's too; chords stay the menu's.
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift is not among the chords, so Shift+A in a field is still typing.
    if (field && !(key->modifiers() & chords))
        return false;
    // Ctrl+X in a text field has returned above as Cut; pressed in a list it gets here, and if an
    // enabled item has that shortcut the list never sees the override.
    const QKeySequence keys(key->keyCombination());
    // Swallowing the override without accepting it lets the shortcut fire instead.
    return IsMenuShortcut(keys);
}

bool TMainMenu::IsEditingKey(const QKeyEvent &Key)
{
    return std::any_of(EditingKeys.begin(), EditingKeys.end(),
                       [&](QKeySequence::StandardKey k) { return Key.matches(k); });
}

bool TMainMenu::IsTextField(const QWidget *Widget)
{
    // A combo box counts as a field only while its text can be typed into; a plain drop-down list
    // leaves its keys to the menu.
    if (const auto *list = qobject_cast<const QComboBox *>(Widget))
        return list->isEditable();
    return qobject_cast<const QLineEdit *>(Widget) || qobject_cast<const QAbstractSpinBox *>(Widget)
        || qobject_cast<const QTextEdit *>(Widget) || qobject_cast<const QPlainTextEdit *>(Widget);
}

bool TMainMenu::IsMenuShortcut(const QKeySequence &keys) const
{
    for (const QAction *menu : actions()) {
        if (!menu->menu())
            continue;
        // Compares the direct items of each top-level menu, without descending into submenus.
        for (const QAction *item : menu->menu()->actions())
            if (item->isEnabled() && item->shortcut() == keys)
                return true;
    }
    return false;
}
