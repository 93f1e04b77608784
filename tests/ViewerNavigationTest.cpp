// The viewer with the chart's navigation: the View menu's "Fit all" and "Zoom back", the keys
// that a focused text field keeps, marker B's readout and the bars following the wheel.
#include "KymoProbe.h"
#include "ViewerFixture.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

class ViewerNavigation : public ViewerTest
{
protected:
    ViewerNavigation()
        : ViewerTest(u',')
    {
    }
    QTemporaryDir dir;
    void SetUp() override
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        Import(DataFile("three_channels.txt")); // 45658 .. 45661, channel 1 (Flow) selected
        ASSERT_TRUE(errors.shown.empty());
        for (int c = 0; c <= form->Kymo1->NoOfChan(); ++c)
            form->Kymo1->SetChanEnabled(c, true);
    }
};

TEST_F(ViewerNavigation, ViewMenuOffersFitAllAndZoomBack)
{
    const QList<QAction *> items = form->Visa1->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0], form->ChannelSetup); // the existing entry keeps its place
    EXPECT_EQ(form->FitAll1->text(), QStringLiteral("Fit all"));
    EXPECT_EQ(form->FitAll1->shortcut(), QKeySequence(Qt::Key_Home));
    EXPECT_EQ(form->ZoomBack1->text(), QStringLiteral("Zoom back"));
    EXPECT_EQ(form->ZoomBack1->shortcut(), QKeySequence(Qt::Key_Backspace));
    EXPECT_TRUE(form->Kymo1->OffScaleMarks());
}

TEST_F(ViewerNavigation, HomeAndBackspaceFromTheChartReachTheBars)
{
    form->scbDuration->SetPosition(3600); // one hour, ending at the last sample
    const Extended hour = form->Kymo1->Duration();
    form->Kymo1->setFocus();
    QTest::keyClick(form->Kymo1, Qt::Key_Home);
    EXPECT_EQ(form->Kymo1->EndTime(), 45661.0L);
    // The duration bar follows through the chart's event (clamped to its maximum, 3 x 86399 s)
    // and leaves the window as Fit all made it: the data's three days.
    EXPECT_EQ(form->Kymo1->Duration(), 3);
    EXPECT_EQ(form->scbDuration->Position(), form->scbDuration->Max());
    EXPECT_EQ(form->StatusBar1->PanelText(4), QStringLiteral("Duration : 3 dag, 00:00:00"));
    QTest::keyClick(form->Kymo1, Qt::Key_Backspace);
    EXPECT_EQ(form->Kymo1->Duration(), hour);
    EXPECT_EQ(form->scbDuration->Position(), 3600);
}

TEST_F(ViewerNavigation, ATextFieldKeepsItsEditingKeys)
{
    form->scbDuration->SetPosition(3600);
    const TTimeWindow before {form->Kymo1->StartTime(), form->Kymo1->EndTime(),
                              form->Kymo1->Duration()};
    form->Kymo1->setFocus();
    QTest::keyClick(form->Kymo1, Qt::Key_Minus); // one entry in the history
    form->edName->setFocus();
    form->edName->SetText(QStringLiteral("Flow"));
    form->edName->setCursorPosition(4);
    QTest::keyClick(form->edName, Qt::Key_Backspace);
    EXPECT_EQ(form->edName->Text(), QStringLiteral("Flo"));
    QTest::keyClick(form->edName, Qt::Key_Home);
    EXPECT_EQ(form->edName->cursorPosition(), 0);
    EXPECT_EQ(KymoTestAccess::History(*form->Kymo1).BackCount(),
              1u); // neither went back nor fitted
    EXPECT_EQ(form->Kymo1->Duration(), 2 * before.Duration);
    form->FitAll1->trigger(); // the menu command itself still works
    EXPECT_EQ(form->Kymo1->EndTime(), 45661.0L);
    EXPECT_EQ(form->scbDuration->Position(), form->scbDuration->Max());
}

TEST_F(ViewerNavigation, MarkerBShowsItsTimeAndTheDifferences)
{
    form->Kymo1->SetEndTime(45661.0L);
    form->scbDuration->SetPosition(86399);
    // Marker A on the first day, B two days later (values of Flow: 10 then -10 then 5).
    form->Kymo1ChangedMarker(form->Kymo1, 45658.5, {2, 10, 1, 0});
    form->Kymo1ChangedMarkers(form->Kymo1, 45658.5, 45660.75, {2, 10, 1, 0}, {50, -10, 9, 0});
    EXPECT_EQ(form->edTimeB->Text(), QStringLiteral("03.01.2025 18:00:00"));
    EXPECT_EQ(form->edDeltaTime->Text(), QStringLiteral("2 d 06:00:00,000"));
    EXPECT_EQ(form->edDeltaValue->Text(), QStringLiteral("-20,00"));
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("01.01.2025 12:00:00")); // A's stay
    // B placed before A: its time, no differences.
    form->Kymo1ChangedMarkers(form->Kymo1, std::nan(""), 45660.0, {}, {50, -10, 9, 0});
    EXPECT_EQ(form->edTimeB->Text(), QStringLiteral("03.01.2025"));
    EXPECT_EQ(form->edDeltaTime->Text(), QString());
    EXPECT_EQ(form->edDeltaValue->Text(), QString());

    // Through the mouse: A, then Ctrl+drag for B.
    QTest::mouseClick(form->Kymo1, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseClick(form->Kymo1, Qt::LeftButton, Qt::ControlModifier, QPoint(200, 100));
    EXPECT_FALSE(form->edTimeB->Text().isEmpty());
    EXPECT_FALSE(form->edDeltaTime->Text().startsWith(u'-'));
    EXPECT_FALSE(form->edDeltaValue->Text().isEmpty());
}

// The wheel, the keys and Fit all keep the window they make, the bars only follow; a zoom band
// and a pan drag go through the duration bar, which rounds to whole seconds (at least 10).
TEST_F(ViewerNavigation, GesturesKeepTheirWindowDragsGoThroughTheBar)
{
    constexpr Extended Second = 1.0L / 86400;
    TKymo &k = *form->Kymo1;
    const QPoint at(200, 100);
    const auto wheelIn = [&] {
        const QPointF p(at);
        QWheelEvent wheel(p, k.mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&k, &wheel);
    };
    const auto band = [&] { // from the plot's left edge over 127/240 of it: 12.7 s of 24 s
        const int left = k.MarginLeft();
        const int width = k.PlotWidth();
        k.ChartMouseDown(mbLeft, TShiftState {ssShift}, left, 100);
        k.ChartMouseMove(TShiftState {ssShift}, left + width * 127 / 240, 100);
        k.ChartMouseUp(mbLeft, TShiftState {ssShift}, left + width * 127 / 240, 100);
    };
    const struct
    {
        const char *Name;
        int From; // the window's duration before, in seconds
        std::function<void()> Gesture;
        Extended Seconds; // the window's duration after it
        int Bar;
        const char *Panel;
    } cases[] = {
        {"a wheel notch in", 12, wheelIn, 9.6L, 10, "Duration : 00:00:09,600"},
        {"a zoom band over 12.7 s", 24, band, 12, 12, "Duration : 00:00:12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        form->scbDuration->SetPosition(c.From);
        ASSERT_EQ(k.Duration(), c.From * Second);
        k.SetEndTime(45660);
        const auto under
            = KymoTestAccess::Layout(k).XToTime({k.StartTime(), k.EndTime(), k.Duration()}, at.x());
        c.Gesture();
        EXPECT_NEAR(static_cast<double>(k.Duration() / Second), static_cast<double>(c.Seconds),
                    1e-6);
        EXPECT_EQ(form->scbDuration->Position(), c.Bar);
        EXPECT_EQ(form->StatusBar1->PanelText(4), QString::fromLatin1(c.Panel));
        if (c.Seconds == 9.6L) { // the time under the pointer stays under it
            const auto now = KymoTestAccess::Layout(k).XToTime(
                {k.StartTime(), k.EndTime(), k.Duration()}, at.x());
            EXPECT_NEAR(static_cast<double>(*now - *under) / static_cast<double>(Second), 0, 0.05);
        }
    }
}

TEST_F(ViewerNavigation, FitAllShowsTheDataToTheMillisecond)
{
    Import(WriteFile(dir, "Time;A\n45658,5;1\n45658,50023090277;2\n")); // 19.95 s
    form->Kymo1->SetChanEnabled(0, true);
    form->scbDuration->SetPosition(30); // the bar runs from 10 to 60 s
    form->FitAll1->trigger();
    EXPECT_EQ(form->Kymo1->StartTime(), Extended {45658.5});
    EXPECT_EQ(form->Kymo1->EndTime(), Extended {45658.50023090277});
    EXPECT_EQ(form->scbDuration->Position(), 19);
    EXPECT_EQ(form->StatusBar1->PanelText(4), QStringLiteral("Duration : 00:00:19"));
}

TEST_F(ViewerNavigation, TheDurationBarFollowsTheWheel)
{
    form->scbDuration->SetPosition(3600);
    const QPointF at(200, 100);
    QWheelEvent wheel(at, form->Kymo1->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->Kymo1, &wheel);
    EXPECT_EQ(form->scbDuration->Position(), 4500); // 1.25 hours
}

} // namespace
