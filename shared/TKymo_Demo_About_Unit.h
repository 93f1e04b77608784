#pragma once
// The About box of both programs: a fixed dialog above all other windows, without title-bar
// buttons, naming the chart component and offering its home page.

#include <QDialog>

class QLabel;
class QPushButton;

class TForm_About : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_About(QWidget *Parent = nullptr);

    // The home page address without a scheme, as the button shows it. Set at build time
    // (KYMO_HOME_PAGE); a program may change it before the box is made. Without one the box
    // has no home-page button, and its text does not point to one.
    static QString HomePage();
    static void SetHomePage(const QString &Address);

    // Shows the box until it is closed; the close button ends it with 1.
    int ShowModal();

    // Opens the home page in the user's web browser; the box stays open. A failure to open
    // it is not reported.
    void btnConnectHomePageClick(QObject *Sender);

    QLabel *Label1;
    QPushButton *btnConnectHomePage;
    QPushButton *btnClose;
};
