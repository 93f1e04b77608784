// The live demo with the chart's navigation: the View menu's new entries, marker B's readout,
// the duration bar following the keys, and the edits keeping their keys.
#include "KymoProbe.h"
#include "LiveFixture.h"
#include "demo2/TKymo_Demo2_Unit1.h"
#include "demo2/Timer.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/MainMenu.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/app/Application.h"
#include "platform/text/DateTime.h"
#include "rsgen/RSGen.h"
#include "shared/MyRadioGroup.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Demo2Navigation : public LiveFixture
{
protected:
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        // Focus changes and key presses in the tests below take effect only in an active window,
        // so a window that never becomes active stops the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.cbOnLine->SetChecked(false); // the window stays where the test puts it
        Sample(400);                      // 20 s of samples
        form.Kymo1->SetEndTime(form.Kymo1->GetLastTime());
    }
};

TEST_F(Demo2Navigation, FitAllZoomBackAndTheDurationBar)
{
    EXPECT_TRUE(form.Kymo1->OffScaleMarks());
    EXPECT_TRUE(form.View1->actions().contains(form.FitAll1));
    EXPECT_TRUE(form.View1->actions().contains(form.ZoomBack1));
    EXPECT_EQ(form.sbDuration->Position(), 299);
    const Extended window = form.Kymo1->Duration();
    form.FitAll1->trigger(); // 19.95 s of data: the bar shows 19 s, the chart keeps them all
    EXPECT_EQ(form.sbDuration->Position(), 19);
    // 400 samples 50 ms apart span 399 steps, 19.95 s. If the bar's 19 were written back to the
    // chart, the start would no longer be the first sample's time.
    EXPECT_EQ(form.Kymo1->StartTime(), static_cast<Extended>(form.Kymo1->GetFirstTime()));
    EXPECT_EQ(form.Kymo1->EndTime(), static_cast<Extended>(form.Kymo1->GetLastTime()));
    form.ZoomBack1->trigger();
    EXPECT_EQ(form.sbDuration->Position(), 299);
    EXPECT_EQ(form.Kymo1->Duration(), window);
    form.Kymo1->setFocus();
    QTest::keyClick(form.Kymo1, Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(form.sbDuration->Position(), 149);
    // Half of 299 s is 149.5 s: the bar drops the fraction and shows 149, while the chart keeps
    // the half second.
    EXPECT_EQ(form.Kymo1->Duration(), window / 2) << "not rounded to the bar's seconds";
}

TEST_F(Demo2Navigation, AWheelNotchKeepsItsWindowAndTheTimeUnderThePointer)
{
    constexpr Extended Second = 1.0L / 86400;
    TKymo &k = *form.Kymo1;
    form.sbDuration->SetPosition(12);
    k.SetEndTime(k.GetLastTime());
    const QPoint at(200, 100);
    const TChartLayout &layout = KymoTestAccess::Layout(k);
    // The time at x = 200 has to be read before the event, because the zoom changes the start, end
    // and duration that the conversion uses.
    const auto under = layout.XToTime({k.StartTime(), k.EndTime(), k.Duration()}, at.x());
    const QPointF p(at);
    // An angle delta of 120 is one notch of a usual wheel. It shrinks the 12 s window to four
    // fifths, 9.6 s, which the bar shows as 9.
    QWheelEvent wheel(p, k.mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&k, &wheel);
    EXPECT_NEAR(static_cast<double>(k.Duration() / Second), 9.6, 1e-6);
    EXPECT_EQ(form.sbDuration->Position(), 9);
    const auto now = layout.XToTime({k.StartTime(), k.EndTime(), k.Duration()}, at.x());
    // The two times are in days, so the difference is divided by one second; it may be at most
    // 0.05 s, the spacing of the samples.
    EXPECT_NEAR(static_cast<double>((*now - *under) / Second), 0, 0.05);
}

TEST_F(Demo2Navigation, TheChannelsMenuReachesEveryChannel)
{
    ASSERT_TRUE(form.MainMenu1->actions().contains(form.Channels1->menuAction()));
    form.EnableAll1->trigger();
    // NoOfChan() is the highest channel index and not a count, so the loop includes it.
    for (int c = 0; c <= form.Kymo1->NoOfChan(); ++c)
        EXPECT_TRUE(form.Kymo1->GetChanEnabled(c)) << c;
    form.Kymo1->SetWindow(form.Kymo1->GetFirstTime(), form.Kymo1->GetLastTime());
    form.FitValues1->trigger();
    const auto range
        = form.Kymo1->GetChanValueRange(0, form.Kymo1->StartTime(), form.Kymo1->EndTime());
    ASSERT_TRUE(range);
    EXPECT_GT(form.Kymo1->GetChanScaleMax(0), range->first);
    EXPECT_LT(form.Kymo1->GetChanScaleMin(0), range->second);
    form.DisableAll1->trigger();
    for (int c = 0; c <= form.Kymo1->NoOfChan(); ++c)
        EXPECT_FALSE(form.Kymo1->GetChanEnabled(c)) << c;
}

TEST_F(Demo2Navigation, EditsKeepBackspaceAndHome)
{
    form.Kymo1->setFocus();
    QTest::keyClick(form.Kymo1, Qt::Key_Minus);
    // Counted after the chart has had its own key, so the comparison at the end covers only the
    // keys typed into the edit.
    const std::size_t entries = KymoTestAccess::History(*form.Kymo1).BackCount();
    form.edName->setFocus();
    form.edName->SetText(QStringLiteral("Sine"));
    // With the cursor behind the fourth letter, Backspace takes the "e" and Home then moves to 0.
    // Both results show that the edit handled the keys itself.
    form.edName->setCursorPosition(4);
    QTest::keyClick(form.edName, Qt::Key_Backspace);
    QTest::keyClick(form.edName, Qt::Key_Home);
    EXPECT_EQ(form.edName->Text(), QStringLiteral("Sin"));
    EXPECT_EQ(form.edName->cursorPosition(), 0);
    EXPECT_EQ(KymoTestAccess::History(*form.Kymo1).BackCount(), entries);
}

TEST_F(Demo2Navigation, MarkerBReadout)
{
    form.ChanSel->Buttons(2)->click();
    // The lists hold one value per channel, and entry 2 picks 3.5 for marker A and 1.25 for B. The
    // delta is B minus A, hence -2.25 and a positive second.
    form.Kymo1ChangedMarkers(form.Kymo1, clock - 1.0 / 86400, clock, {1, 2, 3.5f, 4},
                             {1, 2, 1.25f, 4});
    EXPECT_EQ(form.edTimeB->Text(), DateTimeToStr(clock));
    EXPECT_EQ(form.edDeltaTime->Text().left(8), QStringLiteral("00:00:01"));
    EXPECT_EQ(form.edDeltaValue->Text(), QStringLiteral("-2.25"));
}

} // namespace
