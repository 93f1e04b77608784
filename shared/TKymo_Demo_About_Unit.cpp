/*
 * Builds the About box at fixed pixel positions and runs it modally. The home page lives in one
 * string shared by all boxes: the constructor copies it into the label and the button, whereas a
 * click reads it afresh. SetHomePage therefore has to run before a box is constructed for its text
 * to follow.
 */
#include "shared/TKymo_Demo_About_Unit.h"

#include "platform/app/Application.h"
#include "shared/FormParts.h"

#include <QDesktopServices>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#ifndef KYMO_HOME_PAGE
#define KYMO_HOME_PAGE ""
#endif

namespace {

QString &HomePageSetting()
{
    // A local static is initialised at the first call, so the address is ready even for a caller
    // running during static initialisation. The returned reference is what SetHomePage writes
    // through.
    static QString address = QStringLiteral(KYMO_HOME_PAGE);
    return address;
}

} // namespace

TForm_About::TForm_About(QWidget *Parent)
    : QDialog(Parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , Label1(new QLabel(this))
    , btnConnectHomePage(new QPushButton(this))
    , btnClose(new QPushButton(QStringLiteral("... Close ..."), this))
{
    setWindowTitle(QStringLiteral("About TKymo ..."));
    setFixedSize(407, 167);
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

    Label1->setGeometry(16, 16, 374, 48);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(PixelFont(QStringLiteral("Tahoma"), 13));
    // The sentence pointing to the home page only where the box offers one.
    const QString component
        = QStringLiteral("This program is using the component \"TKymo\" from Orvanta.");
    Label1->setText(HomePage().isEmpty() ? component
                                         : component
                            + QStringLiteral(" More information about this, and other, "
                                             "component can be found on our homepage"));

    QFont link = PixelFont(QStringLiteral("Courier New"), 13);
    link.setUnderline(true);
    btnConnectHomePage->setGeometry(80, 80, 233, 25);
    btnConnectHomePage->setFont(link);
    btnConnectHomePage->setStyleSheet(QStringLiteral("color: red;"));
    btnConnectHomePage->setText(HomePage());
    // No address, no button: a placeholder would send the user nowhere.
    btnConnectHomePage->setVisible(!HomePage().isEmpty());
    // Guarded turns an exception from the handler into an error box instead of letting it pass
    // through Qt's event loop.
    connect(btnConnectHomePage, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnConnectHomePageClick(btnConnectHomePage); }); });

    btnClose->setGeometry(320, 132, 75, 25);
    // ShowModal returns this 1; closing with Escape gives QDialog's 0 instead.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(1); });
}

QString TForm_About::HomePage()
{
    return HomePageSetting();
}

void TForm_About::SetHomePage(const QString &Address)
{
    HomePageSetting() = Address;
}

int TForm_About::ShowModal()
{
    if (const QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    return exec();
}

void TForm_About::btnConnectHomePageClick(QObject *)
{
    // The scheme is put in front unconditionally, so the stored address must not carry one.
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://") + HomePage()));
}
