#pragma once
// "Fit all" and "Zoom back" in the View menu of both programs: the chart's whole data, and the
// window the chart showed before the last change. A window inherits it beside its Qt base class,
// so that the two commands and their handlers are the window's own public members.

class QMenu;
class QObject;
class QWidget;
class TKymo;
class TMenuItem;

class TZoomCommands
{
public:
    TZoomCommands(const TZoomCommands &) = delete;
    TZoomCommands &operator=(const TZoomCommands &) = delete;

    void FitAll1Click(QObject *Sender);
    void ZoomBack1Click(QObject *Sender);

    // ---- components ----
    TMenuItem *FitAll1 = nullptr;
    TMenuItem *ZoomBack1 = nullptr;

protected:
    TZoomCommands() = default;
    ~TZoomCommands() = default;

    // Both commands at the end of View, owned by Window, whose shortcuts (Home, Backspace) also
    // work while the menus are closed.
    void CreateZoomCommands(QMenu *View, QWidget *Window);
    // Their events, acting on Chart.
    void AssignZoomCommandEvents(TKymo *Chart);

private:
    TKymo *FChart = nullptr;
};
