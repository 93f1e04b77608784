// The channel list's published double-click and the About box.
#include "QtPrinters.h"
#include "shared/MyRadioGroup.h"
#include "shared/TKymo_Demo_About_Unit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The group and its item each have a handler of their own, and each double-click must reach just
// one of them.
TEST(MyRadioGroup, DoubleClickOnTheGroupsOwnAreaRaisesItsOnDblClick)
{
    TMyRadioGroup group(QStringLiteral("  Channel Selection  "));
    group.resize(144, 200);
    group.AddItem(QStringLiteral("0 - Chan_0"));
    QStringList log;
    group.OnDblClick = [&](QObject *sender) { log << (sender == &group ? "group" : "other"); };
    group.Buttons(0)->OnDblClick = [&](QObject *) { log << QStringLiteral("item"); };
    group.show();
    // The group is 200 high with a single item, so a point at height 180 hits its bare area and
    // not the button.
    QTest::mouseDClick(&group, Qt::LeftButton, {}, QPoint(70, 180));
    QTest::mouseDClick(group.Buttons(0), Qt::LeftButton);
    EXPECT_EQ(log, (QStringList {QStringLiteral("group"), QStringLiteral("item")}));
}

// Takes the web addresses that would go to the browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // Qt calls this slot by its name, given as text when the handler is registered. Renaming it or
    // changing its argument would still compile, but no address would arrive.
    void Open(const QUrl &url) { urls << url; }
};

TEST(About, FixedOnTopWithoutTitleButtonsAndTheTexts)
{
    TForm_About about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About TKymo ..."));
    EXPECT_EQ(about.size(), QSize(407, 167));
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    // One test for all four flags: the result is zero only if none of them is set.
    EXPECT_FALSE(flags
                 & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                    | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(about.Label1->text(),
              QStringLiteral("This program is using the component \"TKymo\" from Orvanta. More "
                             "information about this, and other, component can be found on our "
                             "homepage"));
    EXPECT_EQ(about.btnClose->text(), QStringLiteral("... Close ..."));
    EXPECT_EQ(about.btnConnectHomePage->text(), TForm_About::HomePage());
    EXPECT_FALSE(TForm_About::HomePage().contains(u':')) << "shown without a scheme";
    EXPECT_FALSE(TForm_About::HomePage().contains(QStringLiteral("example")))
        << "no placeholder address";
}

TEST(About, HomePageButtonOnlyWithAnAddress)
{
    // The address is shared by the whole program, so it is saved here and put back at the end for
    // the tests that follow.
    const QString built = TForm_About::HomePage();
    for (const QString &address : {QString(), QStringLiteral("home.invalid/kymo")}) {
        // Set before the form is built, so that each form starts out with the address under test.
        TForm_About::SetHomePage(address);
        TForm_About about;
        about.show();
        // A child counts as visible only when its window is shown, which is why show comes first.
        EXPECT_EQ(about.btnConnectHomePage->isVisible(), !address.isEmpty());
        EXPECT_EQ(about.btnConnectHomePage->text(), address);
    }
    TForm_About::SetHomePage(built);
}

TEST(About, HomePageButtonLeavesItOpenCloseEndsWithOne)
{
    UrlCatcher catcher;
    // From here on https addresses go to the catcher, so the click opens no browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    const QString built = TForm_About::HomePage();
    TForm_About::SetHomePage(QStringLiteral("home.invalid/kymo"));
    TForm_About about;
    // ShowModal does not return until the form is closed, so the clicks are queued beforehand and
    // run inside its event loop. The close at the end is what lets the test go on.
    QTimer::singleShot(0, [&] {
        about.btnConnectHomePage->click();
        EXPECT_TRUE(about.isVisible());
        about.btnClose->click();
    });
    EXPECT_EQ(about.ShowModal(), 1);
    EXPECT_FALSE(about.isVisible());
    // Removed before the assertion below, which may leave the test early, so that Qt does not keep
    // a handler that is about to be destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1);
    // The form adds the scheme when it opens the page, as the stored address has none.
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("https://home.invalid/kymo")));
    TForm_About::SetHomePage(built);
}

} // namespace

#include "SharedWidgetsTest.moc"
