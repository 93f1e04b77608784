/*
 * Places a window on its screen once and opens the About box.
 */
#include "shared/DemoStart.h"

#include <QScreen>
#include <QWidget>

void CentreOnScreenOnce(QWidget *Window, bool &Centred)
{
    const QScreen *desktop = Window->screen();
    if (!desktop || Centred)
        return;
    // Subtracting half the window's size turns the screen's centre into a top-left corner.
    Window->move(desktop->availableGeometry().center() - Window->rect().center());
    Centred = true;
}

void ShowAboutBox(QWidget *Owner, TForm_About *&Box)
{
    if (!Box)
        Box = new TForm_About(Owner);
    Box->ShowModal();
}
