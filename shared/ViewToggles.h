#pragma once
// How the chart shows its channels, switched from the View menu of both programs: a lane for
// each, a value axis for each beside one plot, and the legend. Each item is a toggle with a
// check mark, off at start. A window inherits it beside its Qt base class, so that the items and
// their handlers are the window's own public members.

class QMenu;
class QObject;
class QWidget;
class TKymo;
class TMenuItem;

class TViewToggles
{
public:
    TViewToggles(const TViewToggles &) = delete;
    TViewToggles &operator=(const TViewToggles &) = delete;

    void Lanes1Click(QObject *Sender);
    void Axes1Click(QObject *Sender);
    void Legend1Click(QObject *Sender);

    // ---- components ----
    TMenuItem *Lanes1 = nullptr;
    TMenuItem *Axes1 = nullptr;
    TMenuItem *Legend1 = nullptr;

protected:
    TViewToggles() = default;
    ~TViewToggles() = default;

    // The toggles at the end of View, owned by Window.
    void CreateViewToggles(QMenu *View, QWidget *Window);
    // Their events, acting on Chart.
    void AssignViewToggleEvents(TKymo *Chart);

private:
    TKymo *FChart = nullptr;
};
