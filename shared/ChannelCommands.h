#pragma once
// The Channels menu of both programs: every channel on or off at once, colours that tell the
// channels apart, and each enabled channel's value scale fitted to what the window shows. A window
// inherits it beside its Qt base class, so that the commands and their handlers are the window's
// own public members.

#include <functional>

class QMenu;
class QObject;
class QWidget;
class TKymo;
class TMainMenu;
class TMenuItem;

// Each enabled channel of Chart with a sample in its window gets WindowFitScale of the window's
// extremes, through the chart's setters, in one render; the others keep their scales.
void FitEnabledScalesToWindow(TKymo &Chart);

class TChannelCommands
{
public:
    TChannelCommands(const TChannelCommands &) = delete;
    TChannelCommands &operator=(const TChannelCommands &) = delete;

    void EnableAll1Click(QObject *Sender);
    void DisableAll1Click(QObject *Sender);
    // Every channel its colour of the chart's palette.
    void DistinctColours1Click(QObject *Sender);
    // FitEnabledScalesToWindow.
    void FitValues1Click(QObject *Sender);

    // ---- components ----
    QMenu *Channels1 = nullptr;
    TMenuItem *EnableAll1 = nullptr;
    TMenuItem *DisableAll1 = nullptr;
    TMenuItem *DistinctColours1 = nullptr;
    TMenuItem *FitValues1 = nullptr;

protected:
    TChannelCommands() = default;
    ~TChannelCommands() = default;

    // The menu "&Channels" at the end of Menu, its items owned by Window.
    void CreateChannelCommands(TMainMenu *Menu, QWidget *Window);
    // Their events, acting on Chart; Changed then shows the channels' new state in the window.
    void AssignChannelCommandEvents(TKymo *Chart, std::function<void()> Changed);

private:
    void EnableAll(bool Value);

    TKymo *FChart = nullptr;
    std::function<void()> FChanged;
};
