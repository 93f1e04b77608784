#pragma once
// The application services that event handlers rely on: the standard error box, the guard that
// keeps exceptions out of Qt's event loop, and processing pending events from inside a command.

#include <QString>

#include <functional>

// The program file's name without its extension, every letter after the first in lower case
// ("TKymo_Demo1" gives "Tkymo_demo1"): the caption of the error box.
QString ApplicationTitle();
// The same for any program file.
QString TitleOfProgramFile(const QString &Path);

// The text the error box shows for Message: Message with a full stop appended unless it ends
// in one (an empty message stays empty).
QString ErrorBoxText(const QString &Message);

// Shows the standard error box (error icon, ApplicationTitle() as caption, ErrorBoxText) and
// waits until the user closes it; while a hook is set, calls the hook instead.
void ShowErrorBox(const QString &Message);

// Replaces the box by Hook(Caption, Text) until it is reset with an empty function.
void SetErrorBoxHook(std::function<void(const QString &Caption, const QString &Message)> Hook);

// Shows the exception in flight in the error box; call only inside a catch block.
void HandleException() noexcept;

// Runs an event handler so that no exception leaves it: an error goes to the error box and the
// program goes on. Every entry from Qt's event loop into handler code runs under this guard.
template<typename Handler> void Guarded(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        HandleException();
    }
}

// Handles the window events that are waiting, then returns.
void ProcessMessages();
