// The live demo with the chart's navigation: the View menu's new entries, marker B's readout,
// the duration bar following the keys, and the edits keeping their keys.
#include "KymoProbe.h"
#include "LiveFixture.h"
#include "demo2/TKymo_Demo2_Unit1.h"
#include "demo2/Timer.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/app/Application.h"
#include "platform/text/DateTime.h"
#include "rsgen/RSGen.h"
#include "shared/MyRadioGroup.h"

#include <QMenu>
#include <QTest>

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
    form.FitAll1->trigger(); // 19.95 s of data: the bar shows 19 s and the chart follows it
    EXPECT_EQ(form.sbDuration->Position(), 19);
    EXPECT_EQ(form.Kymo1->EndTime(), static_cast<Extended>(form.Kymo1->GetLastTime()));
    form.ZoomBack1->trigger();
    EXPECT_EQ(form.sbDuration->Position(), 299);
    form.Kymo1->setFocus();
    QTest::keyClick(form.Kymo1, Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(form.sbDuration->Position(), 149);
}

TEST_F(Demo2Navigation, EditsKeepBackspaceAndHome)
{
    form.Kymo1->setFocus();
    QTest::keyClick(form.Kymo1, Qt::Key_Minus);
    const std::size_t entries = KymoTestAccess::History(*form.Kymo1).BackCount();
    form.edName->setFocus();
    form.edName->SetText(QStringLiteral("Sine"));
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
    form.Kymo1ChangedMarkers(form.Kymo1, clock - 1.0 / 86400, clock, {1, 2, 3.5f, 4},
                             {1, 2, 1.25f, 4});
    EXPECT_EQ(form.edTimeB->Text(), DateTimeToStr(clock));
    EXPECT_EQ(form.edDeltaTime->Text().left(8), QStringLiteral("00:00:01"));
    EXPECT_EQ(form.edDeltaValue->Text(), QStringLiteral("-2.25"));
}

} // namespace
