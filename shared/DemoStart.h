#pragma once
// How both programs start: the application, the main window with the About box the program
// owns, and the window's place on the screen.

#include "platform/app/Application.h"
#include "shared/Screenshot.h"
#include "shared/TKymo_Demo_About_Unit.h"

#include <QApplication>
#include <QShowEvent>

#include <functional>

class QWidget;

// Moves Window to the middle of its screen's free area unless Centred says this was done.
void CentreOnScreenOnce(QWidget *Window, bool &Centred);

// What a window does when the program shows it (Event), not the window system: the first time it
// moves to the middle of its screen; then its FormShow runs under the guard.
template<typename Form> void ShownByProgram(Form *Window, const QShowEvent *Event, bool &Centred)
{
    if (Event->spontaneous())
        return;
    CentreOnScreenOnce(Window, Centred);
    Guarded([Window] { Window->FormShow(Window); });
}

// Shows the About box Box modally, made for Owner on first use when the program gave none.
void ShowAboutBox(QWidget *Owner, TForm_About *&Box);

// Runs the program's main window Form until it closes. Shown runs once the window is shown.
// With "--screenshot OUT.png" the window's picture is saved once Ready answers true and
// SettleMs have passed, and the program ends (Screenshot.h).
template<typename Form>
int RunDemo(int argc, char **argv, const std::function<void(Form &)> &Shown = {},
            const std::function<bool(Form &)> &Ready = {}, int SettleMs = 500)
{
    PrepareScreenshotPlatform(argc, argv);
    QApplication app(argc, argv);
    Form form;
    TForm_About about(&form);
    form.Form_About = &about;
    // Before the window is shown, so that an error from its first handlers fails the run too.
    if (const QString shot = ScreenshotFile(QApplication::arguments()); !shot.isEmpty())
        ScheduleScreenshot(
            &form, shot, [&form, Ready] { return !Ready || Ready(form); }, SettleMs);
    form.show();
    if (Shown)
        Shown(form);
    return QApplication::exec();
}
