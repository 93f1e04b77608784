// The channel list's published double-click, the About box and the data's time span.
#include "QtPrinters.h"
#include "chart/Kymo.h"
#include "shared/DataSpan.h"
#include "shared/DemoStart.h"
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

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

TEST(MyRadioGroup, DoubleClickOnTheGroupsOwnAreaRaisesItsOnDblClick)
{
    TMyRadioGroup group(QStringLiteral("  Channel Selection  "));
    group.resize(144, 200);
    group.AddItem(QStringLiteral("0 - Chan_0"));
    QStringList log;
    group.OnDblClick = [&](QObject *sender) { log << (sender == &group ? "group" : "other"); };
    group.Buttons(0)->OnDblClick = [&](QObject *) { log << QStringLiteral("item"); };
    group.show();
    // The point lies near the bottom of the 200 pixel high group, below its single button, so the
    // group itself gets the event. The second double-click hits the button and must not reach the
    // group's handler too: the log holds one entry for each.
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
    // QDesktopServices calls this by its name, so it has to be a slot of a Q_OBJECT class; the moc
    // file included at the end supplies the code for that.
    void Open(const QUrl &url) { urls << url; }
};

TEST(About, FixedOnTopWithoutTitleButtonsAndTheTexts)
{
    TForm_About about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About TKymo ..."));
    EXPECT_EQ(about.size(), QSize(407, 167));
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags
                 & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                    | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(about.Label1->text().startsWith(
        QStringLiteral("This program is using the component \"TKymo\" from Orvanta.")));
    EXPECT_EQ(about.btnClose->text(), QStringLiteral("... Close ..."));
    EXPECT_EQ(about.btnConnectHomePage->text(), TForm_About::HomePage());
    EXPECT_FALSE(TForm_About::HomePage().contains(u':')) << "shown without a scheme";
    EXPECT_FALSE(TForm_About::HomePage().contains(QStringLiteral("example")))
        << "no placeholder address";
}

// Without an address the text still pointed to a home page that the box did not show.
TEST(About, HomePageButtonAndTheSentenceOnItOnlyWithAnAddress)
{
    // The address is static and shared by every box in the process, so it is kept here and put
    // back at the end for the tests that run later.
    const QString built = TForm_About::HomePage();
    const struct
    {
        QString Address;
        QString Text;
    } cases[] = {
        {QString(), QStringLiteral("This program is using the component \"TKymo\" from Orvanta.")},
        {QStringLiteral("home.invalid/kymo"),
         QStringLiteral("This program is using the component \"TKymo\" from Orvanta. More "
                        "information about this, and other, component can be found on our "
                        "homepage")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Address.toStdString());
        // Set before the box is made, which then shows it on the button and in the text.
        TForm_About::SetHomePage(c.Address);
        TForm_About about;
        // A child of a window that is not shown counts as invisible in Qt, so without this the
        // button would look hidden in both cases.
        about.show();
        EXPECT_EQ(about.btnConnectHomePage->isVisible(), !c.Address.isEmpty());
        EXPECT_EQ(about.btnConnectHomePage->text(), c.Address);
        EXPECT_EQ(about.Label1->text(), c.Text);
    }
    TForm_About::SetHomePage(built);
}

TEST(About, HomePageButtonLeavesItOpenCloseEndsWithOne)
{
    UrlCatcher catcher;
    // While this handler is registered, opening an https address calls catcher.Open and no browser
    // starts.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    const QString built = TForm_About::HomePage();
    TForm_About::SetHomePage(QStringLiteral("home.invalid/kymo"));
    TForm_About about;
    // ShowModal blocks until the box is closed, so the clicks are queued first and run inside its
    // event loop. The home page button must leave the box open; the close button then ends it.
    QTimer::singleShot(0, [&] {
        about.btnConnectHomePage->click();
        EXPECT_TRUE(about.isVisible());
        about.btnClose->click();
    });
    EXPECT_EQ(about.ShowModal(), 1);
    EXPECT_FALSE(about.isVisible());
    // Done before the ASSERT, which may leave the test: the handler must not outlive catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("https://home.invalid/kymo")));
    TForm_About::SetHomePage(built);
}

// ShowAboutBox fills the caller's pointer on the first call and shows the same box again on the
// second. The queued lambda reads box only once the modal loop runs, when the pointer is already
// set. As a child of owner, the box is deleted along with it.
TEST(About, ShowAboutBoxMakesTheBoxOnceForItsOwner)
{
    QWidget owner;
    TForm_About *box = nullptr;
    std::vector<TForm_About *> shown;
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, [&] {
            shown.push_back(box);
            box->btnClose->click();
        });
        ShowAboutBox(&owner, box);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent(), &owner);
    EXPECT_EQ(shown, (std::vector<TForm_About *> {box, box}));
}

// First and Last are the smallest and largest time over the channels, whatever the order of the
// values: {3, 2, 1} gives 1 and 3. InOrder tells whether times within a channel never go back;
// equal neighbours are allowed.
TEST(DataSpan, FirstAndLastTimeOfTheData)
{
    const struct
    {
        const char *Name;
        std::vector<TDateTime> Chan0, Chan1;
        TDataSpan Expected;
    } cases[] = {
        {"in order", {1, 2, 3}, {}, {1, 3, true}},
        {"another channel starts earlier and ends later", {2, 3}, {1, 4}, {1, 4, true}},
        {"repeated times are in order", {1, 1, 2}, {}, {1, 2, true}},
        {"decreasing: by value", {3, 2, 1}, {}, {1, 3, false}},
        {"back to an earlier time: by value", {1, 2, 1}, {}, {1, 2, false}},
        {"a later time in the middle", {1, 5, 2}, {}, {1, 5, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TKymo chart;
        // With 1 set here the chart still takes values for channels 0 and 1, as the second case
        // shows: its 1 and 4 come from channel 1.
        chart.SetNoOfChan(1);
        chart.SetDataDeep(9);
        for (TDateTime t : c.Chan0)
            chart.AddValue(0, t, 0);
        for (TDateTime t : c.Chan1)
            chart.AddValue(1, t, 0);
        const TDataSpan span = DataSpan(chart);
        EXPECT_EQ(span.First, c.Expected.First);
        EXPECT_EQ(span.Last, c.Expected.Last);
        EXPECT_EQ(span.InOrder, c.Expected.InOrder);
    }
}

// The window's end runs from First + Duration at bar 0 to Last at bar Max. For data from 10 to 20
// and a window of 2 that is 12 to 20, so bar 50 of 100 gives 12 + 8 * 50 / 100 = 16. Data no
// longer than one window leaves nothing to scroll and gives no end, as does a NaN time, for which
// every ordered comparison is false.
TEST(DataSpan, WindowEndFollowsTheBarOverMoreThanOneWindow)
{
    constexpr TDateTime NaN = std::numeric_limits<TDateTime>::quiet_NaN();
    const struct
    {
        const char *Name;
        TDataSpan Span;
        Extended Duration;
        int Position, Max;
        std::optional<Extended> End;
    } cases[] = {
        {"bar at its end: the last time", {10, 20, true}, 2, 100, 100, 20},
        {"bar at 0: one window after the first time", {10, 20, true}, 2, 0, 100, 12},
        {"bar half way", {10, 20, true}, 2, 50, 100, 16},
        {"a quarter of ten thousand", {10, 20, true}, 2, 2500, 10000, 14},
        {"exactly one window of data", {10, 20, true}, 10, 0, 100, std::nullopt},
        {"less than one window", {10, 20, true}, 11, 100, 100, std::nullopt},
        {"no data: first after last", {20, 10, true}, 0, 100, 100, std::nullopt},
        {"NaN time", {NaN, 20, true}, 2, 100, 100, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WindowEndAt(c.Span, c.Duration, c.Position, c.Max), c.End);
        // And back: the bar that follows a window there stands where it was.
        const std::optional<int> back
            = BarPositionForEnd(c.Span, c.Duration, c.End.value_or(20), c.Max);
        EXPECT_EQ(back, c.End ? std::optional<int>(c.Position) : std::nullopt);
    }
    // An end of 25 would put the bar at (25 - 12) / 8 * 100, about 162, and an end of 5 would put
    // it below 0; both are held at the bar's ends.
    EXPECT_EQ(BarPositionForEnd({10, 20, true}, 2, 25, 100), 100) << "kept within the bar";
    EXPECT_EQ(BarPositionForEnd({10, 20, true}, 2, 5, 100), 0);
}

} // namespace

#include "SharedWidgetsTest.moc"
