#pragma once
// A window's menu bar whose shortcuts take precedence over the keys that a focused control would
// otherwise keep for itself, except in a text or numeric field: there the standard editing keys
// and plain keys (Home, Backspace) are the field's, so Ctrl+X cuts, and the menu's Ctrl+X works
// wherever no field has the focus.

#include <QMenuBar>

class QKeyEvent;
class QMenu;

class TMainMenu : public QMenuBar
{
    Q_OBJECT

public:
    explicit TMainMenu(QWidget *Window);
    ~TMainMenu() override;

    // A new top-level menu at the end of the bar.
    QMenu *AddMenu(const QString &Caption);

    // Whether Key is one of the platform's standard editing keys (cut, copy, paste, undo, redo,
    // select all, deleting, moving and selecting by character, word and line).
    static bool IsEditingKey(const QKeyEvent &Key);
    // Whether Widget is a field the user types text or numbers into.
    static bool IsTextField(const QWidget *Widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool IsMenuShortcut(const QKeySequence &keys) const;

    QWidget *FWindow;
};
