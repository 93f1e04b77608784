#pragma once
// The programs' screenshot mode: "--screenshot OUT.png" shows the window (on Qt's offscreen
// platform unless a platform was chosen), waits until it has drawn what it should show, saves
// the window's picture and ends the program: exit code 0 when the picture was written and no
// error was reported, else 1. An error meanwhile goes to stderr instead of the error box.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The file named after "--screenshot" in Arguments, or empty.
QString ScreenshotFile(const QStringList &Arguments);

// Arguments without "--screenshot" and its file.
QStringList WithoutScreenshot(const QStringList &Arguments);

// Before the application starts: the offscreen platform for a screenshot run when no platform
// was chosen, so that it needs no display.
void PrepareScreenshotPlatform(int argc, char **argv);

// Once Ready answers true and at least SettleMs have passed since the call, saves Window's
// picture to File and quits the event loop. Until then the error box's hook writes each message
// to stderr ("Caption: text") and makes the exit code 1; then the hook is reset.
void ScheduleScreenshot(QWidget *Window, const QString &File, std::function<bool()> Ready,
                        int SettleMs);
