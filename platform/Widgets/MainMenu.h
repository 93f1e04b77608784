#pragma once
// A window's menu bar whose shortcuts take precedence over the keys that a focused edit would
// otherwise keep for itself (Ctrl+X is the menu's command, not the edit's cut). Shortcuts on
// plain keys (Home, Backspace) are the exception: there the focused text field wins.

#include <QMenuBar>

class QMenu;

class TMainMenu : public QMenuBar
{
    Q_OBJECT

public:
    explicit TMainMenu(QWidget *Window);
    ~TMainMenu() override;

    // A new top-level menu at the end of the bar.
    QMenu *AddMenu(const QString &Caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool IsMenuShortcut(const QKeySequence &keys) const;

    QWidget *FWindow;
};
