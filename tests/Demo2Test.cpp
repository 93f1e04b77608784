// The live demo's window driven as a user would: its controls, menu commands and timer ticks.
#include "LiveFixture.h"
#include "QtPrinters.h"
#include "demo2/TKymo_Demo2_Unit1.h"
#include "demo2/Timer.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/ColorBox.h"
#include "platform/Widgets/ComboBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/PBNumEdit.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/app/Application.h"
#include "platform/text/DateTime.h"
#include "platform/text/Regional.h"
#include "rsgen/RSGen.h"
#include "shared/MyRadioGroup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A duration in seconds as the window takes it, in days.
constexpr Extended Days(Extended seconds)
{
    // Tests compare the result with Duration() for exact equality, so the division stays in
    // Extended; a narrower type would round differently.
    return seconds / 86400;
}

// Error boxes are collected as text instead of being shown, and a message still in the list at the
// end fails the test. A test that provokes an error on purpose has to check it and clear the list
// itself.
class Demo2Test : public LiveFixture
{
protected:
    void SetUp() override
    {
        // Set before the window is shown, so that errors raised while it opens are collected too.
        SetErrorBoxHook([this](const QString &, const QString &message) { errors << message; });
        form.show(); // FormShow
    }

    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it is removed before the fixture is
        // destroyed.
        SetErrorBoxHook({});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }

    void ClickEntry(int chan) { form.ChanSel->Buttons(chan)->click(); }

    // The user picks an item of a drop-down list.
    static void Choose(QComboBox *list, int index)
    {
        list->setCurrentIndex(index);
        // Qt emits activated only when the user picks an item, not for setCurrentIndex, so the
        // signal is raised by hand to reach the handlers.
        emit list->activated(index);
    }

    // Takes one flag per expected entry, in channel order. Bold stands for an enabled channel, and
    // the names are read from the chart, so a list that lags behind the chart fails.
    void ExpectEntries(std::initializer_list<bool> bold)
    {
        // A wrong count leaves this helper at once, before the loop can ask for entries that do
        // not exist.
        ASSERT_EQ(form.ChanSel->Count(), static_cast<int>(bold.size()));
        int i = 0;
        for (bool b : bold) {
            EXPECT_EQ(form.ChanSel->Item(i),
                      QString::number(i) + QStringLiteral(" - ") + form.Kymo1->GetChanName(i));
            EXPECT_EQ(form.ChanSel->Buttons(i)->Bold(), b) << "entry " << i;
            ++i;
        }
    }

    // Messages in the order in which they were raised.
    QStringList errors;
};

// The window as the program starts it: the generators, sampling and the auto update run on their
// own timers (which this test does not wait for).
TEST(Demo2Start, GeneratorsSamplingAndAutoUpdateRunFromTheStart)
{
    TForm_Demo2 form;
    form.show();
    EXPECT_TRUE(form.RSGen1->RSGenEnabled());
    EXPECT_TRUE(form.cbOnLine->Checked());
    EXPECT_TRUE(form.timOnline->Enabled());
    EXPECT_EQ(form.timOnline->Interval(), 2000);
    // The field shows seconds and the timer holds milliseconds: 2000 ms reads as "2.0".
    EXPECT_EQ(form.pbOnLineTime->Text(), "2.0");
    EXPECT_TRUE(form.Timer1->Running());
    // 50 ms is also the step by which Sample() moves the clock when no other step is given: 40
    // samples make 2 s.
    EXPECT_EQ(form.Timer1->Interval(), 50);
}

TEST_F(Demo2Test, StartsWithFourEnabledChannelsAndRunningGenerators)
{
    ExpectEntries({true, true, true, true});
    EXPECT_EQ(form.ChanSel->ItemIndex(), 1);
    EXPECT_EQ(form.Kymo1->SelChan(), 1);
    EXPECT_EQ(form.pbsChannels->Text(), "4");

    // Like the chart's NoOfChan(), this is the highest index: 3 means four generators.
    EXPECT_EQ(form.RSGen1->RSNoOfChan(), 3);
    // Each of these constants is one more than the index of the channel that starts with it, so
    // cosine sits on channel 1 and triangle on channel 2.
    for (int i : {RSG_Sin, RSG_Cos, RSG_Triangle, RSG_Sawtooth})
        EXPECT_EQ(form.RSGen1->GetGenType(i - 1), i);

    // Five minutes as a day fraction times 86400 lies just under 300.
    EXPECT_EQ(form.sbDuration->Position(), 299);
    // The chart takes over the bar's whole seconds, so the window starts at exactly 299 s and not
    // at 300.
    EXPECT_EQ(form.Kymo1->Duration(), Days(299));

    EXPECT_EQ(form.gbChanConf->title(), " Channel 1  ");
    EXPECT_EQ(form.gbRsgSetup->title(), " RSG Setup, chan #1  ");
    EXPECT_EQ(form.cbRSG_Type->ItemIndex(), RSG_Cos);
    EXPECT_EQ(form.edName->Text(), "Chan_1");
    EXPECT_TRUE(form.SetupChannels1->Checked());
    EXPECT_TRUE(form.SetupRSgen1->Checked());
    // The tags hold the panels' full widths, to which the View commands return them after a
    // collapse.
    EXPECT_EQ(form.gbChanConf->Tag(), 205);
    EXPECT_EQ(form.gbRsgSetup->Tag(), 166);
}

TEST_F(Demo2Test, SamplingStampsEveryChannelOnceWithOneTimeAndDrawsNothing)
{
    // Noted before sampling, so the comparison at the end shows that storing samples alone does
    // not redraw the chart.
    const int renders = form.Kymo1->RenderCount();
    Sample(3);
    for (int i = 0; i <= 3; ++i) {
        // Three samples have the indices 0 to 2. The newest one must carry the clock's present
        // time on each channel, and the value its generator still holds.
        ASSERT_EQ(form.Kymo1->GetChanLastIdx(i), 2);
        const TTrendSample s = form.Kymo1->GetChanSample(i, 2);
        EXPECT_EQ(s.Time, clock);
        EXPECT_EQ(s.Value, form.RSGen1->GetGenOutput(i));
    }
    EXPECT_EQ(form.Kymo1->RenderCount(), renders);
}

TEST_F(Demo2Test, ChannelCountKeepsGeneratorsAndListInStep)
{
    // The edit holds a count, while both NoOfChan() and RSNoOfChan() return the highest index: 6
    // channels give 5.
    form.pbsChannels->SetAsInteger(6);
    EXPECT_EQ(form.Kymo1->NoOfChan(), 5);
    EXPECT_EQ(form.RSGen1->RSNoOfChan(), 5);
    EXPECT_EQ(form.RSGen1->GetGenType(4), RSG_Square);
    EXPECT_EQ(form.RSGen1->GetGenType(5), RSG_Random);
    ExpectEntries({true, true, true, true, false, false}); // new channels start disabled
    EXPECT_EQ(form.ChanSel->ItemIndex(), 1);               // the chart re-selects channel 1

    // Channel 4 is selected first so that shrinking to three channels removes the selected one,
    // and the selection has to fall back to index 2.
    ClickEntry(4);
    form.pbsChannels->SetAsInteger(3);
    EXPECT_EQ(form.RSGen1->RSNoOfChan(), 2);
    ExpectEntries({true, true, true});
    EXPECT_EQ(form.ChanSel->ItemIndex(), 2); // beyond the last channel: the last one
    EXPECT_EQ(form.Kymo1->SelChan(), 2);
    EXPECT_EQ(form.gbRsgSetup->title(), " RSG Setup, chan #2  ");
}

// Typing a count changes the channels only once the edit is committed: the digits on the way
// would delete channels with their data, or size thousands of them.
TEST_F(Demo2Test, TypedChannelCountAppliesWhenCommitted)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form)); // so that the focus can leave the edit
    auto *edit = form.pbsChannels->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    // Replaces the whole text but does not commit it; the caller does that with Return or by
    // moving the focus.
    const auto type = [&](const QString &text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    // The name and the five samples are there to be lost: were the "1" of "10" applied at once,
    // channel 3 would be deleted, and growing to ten channels would not bring its data back.
    form.Kymo1->SetChanName(3, QStringLiteral("Level"));
    Sample(5);

    type(QStringLiteral("10"));
    EXPECT_EQ(form.Kymo1->NoOfChan(), 3) << "nothing applied while typing";
    EXPECT_EQ(form.Kymo1->GetChanName(3), "Level");
    EXPECT_EQ(form.Kymo1->GetChanLastIdx(3), 4);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form.Kymo1->NoOfChan(), 9);
    EXPECT_EQ(form.RSGen1->RSNoOfChan(), 9);
    EXPECT_EQ(form.ChanSel->Count(), 10);
    EXPECT_EQ(form.Kymo1->GetChanName(3), "Level");
    EXPECT_EQ(form.Kymo1->GetChanLastIdx(3), 4);

    // The rows run in order on the same window, and the third depends on the second: "-" returns
    // to the last count, which is 0 because "-3" was just raised to it.
    const struct
    {
        const char *name;
        const char *typed;
        const char *shown;
        int count;
    } commits[] = {
        {"beyond the range: its top", "99999", "50", 50},
        {"below the range: its bottom", "-3", "0", 0},
        {"no number: back to the last count", "-", "0", 0},
        {"in range", "7", "7", 7},
    };
    for (const auto &c : commits) {
        SCOPED_TRACE(c.name);
        type(QString::fromLatin1(c.typed));
        form.edName->setFocus(); // the focus leaves
        EXPECT_EQ(form.pbsChannels->Text(), c.shown);
        // A count of 50 gives the highest index 49, and a count of 0 gives -1.
        EXPECT_EQ(form.Kymo1->NoOfChan(), c.count - 1);
    }

    // A spin step applies at once, from what was typed.
    type(QStringLiteral("2"));
    // The 2 is typed but not committed, and the last committed count is 7. Reaching 3 shows that
    // the step starts from the text and not from the old count.
    form.pbsChannels->stepBy(1);
    EXPECT_EQ(form.Kymo1->NoOfChan(), 2);
    EXPECT_EQ(form.pbsChannels->Text(), "3");
}

TEST_F(Demo2Test, CtrlXCutsInAFieldAndQuitsElsewhere)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Two plain edits and the inner line edits of two number fields. The inner edit is the widget
    // that has the focus, so the key goes there.
    const std::initializer_list<QLineEdit *> fields {form.edDescr, form.edTime,
                                                     form.pbsChannels->findChild<QLineEdit *>(),
                                                     form.psbMax->findChild<QLineEdit *>()};
    for (QLineEdit *field : fields) {
        SCOPED_TRACE(field->text().toStdString());
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        // The quit command would hide the window, so its visibility tells whether the field or the
        // menu took the key.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(field->text(), QString()) << "cut";
    }
    // The emptied count edit lost the focus when the loop went on to the next field, which is a
    // commit; the chart still keeps its four channels.
    EXPECT_EQ(form.Kymo1->NoOfChan(), 3) << "a cut count is no count: nothing applied";

    ASSERT_NE(form.ChanSel->Buttons(0), nullptr);
    // A radio button has no use for Ctrl+X, so the key reaches the window's quit command.
    form.ChanSel->Buttons(0)->setFocus();
    QTest::keyClick(form.ChanSel->Buttons(0), Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

// Typing "%.1f" passes through patterns that cannot format yet: they are marked in the field,
// not applied, and no error box interrupts the typing.
TEST_F(Demo2Test, UnitPatternIsMarkedWhileItCannotFormat)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.edUnit->setFocus();
    // The field's normal tip and colour are noted before typing, because the mark replaces both
    // and has to give them back.
    const QString ownTip = form.edUnit->toolTip();
    const QColor ownColour = form.edUnit->palette().color(QPalette::Text);
    // The mark has three signs that must agree: a problem text, red letters and a tip other than
    // the field's own.
    const auto expectMarked = [&](bool marked) {
        EXPECT_EQ(form.edUnit->Problem().isEmpty(), !marked);
        EXPECT_EQ(form.edUnit->palette().color(QPalette::Text) == QColor(Qt::red), marked);
        EXPECT_EQ(form.edUnit->toolTip() == ownTip, !marked);
    };
    // The field passes through "%", "%." and "%.1", none of which can format a number yet.
    for (const char *typed : {"%", ".", "1"}) {
        SCOPED_TRACE(typed);
        QTest::keyClicks(form.edUnit, QString::fromLatin1(typed));
        expectMarked(true);
        EXPECT_EQ(form.Kymo1->GetChanUnit(1), QString()) << "the last valid unit stays";
        // Drawing uses the unit the channel holds, so an unfinished pattern that had reached the
        // channel would show up here as an error.
        form.Kymo1->Redraw();
        EXPECT_TRUE(errors.isEmpty());
    }
    EXPECT_EQ(form.edUnit->toolTip(), form.edUnit->Problem());
    QTest::keyClicks(form.edUnit, QStringLiteral("f"));
    expectMarked(false);
    EXPECT_EQ(form.edUnit->palette().color(QPalette::Text), ownColour);
    EXPECT_EQ(form.Kymo1->GetChanUnit(1), "%.1f");

    // The field now reads "%.1f%", whose last percent sign starts a second, unfinished pattern.
    // The channel stays at "%.1f".
    QTest::keyClicks(form.edUnit, QStringLiteral("%"));
    expectMarked(true);
    EXPECT_EQ(form.Kymo1->GetChanUnit(1), "%.1f");
    EXPECT_TRUE(errors.isEmpty());
    form.edName->setFocus(); // leaving with a pattern that still does not format
    EXPECT_EQ(errors.size(), 1);
    // The one message was expected; left in the list, it would fail the test in TearDown.
    errors.clear();

    ClickEntry(2); // another channel's valid unit takes the mark away
    expectMarked(false);
    // Selecting the channel again fills the field from the unit it holds, so the rejected "%.1f%"
    // is gone.
    ClickEntry(1);
    EXPECT_EQ(form.edUnit->Text(), "%.1f");
    EXPECT_EQ(form.Kymo1->GetChanUnit(1), "%.1f");
}

TEST_F(Demo2Test, ChannelPanelShowsWholeCaptionsAndAWholeTimePoint)
{
    // Lets pending layout work run, so that the widths measured below are the final ones.
    QApplication::processEvents();
    for (const QLabel *caption : form.gbChanConf->findChildren<QLabel *>()) {
        SCOPED_TRACE(caption->text().toStdString());
        // A label narrower than its size hint would cut its text off.
        EXPECT_GE(caption->width(), caption->sizeHint().width());
    }
    // Day, month, hour, minute and second all have two digits here, which gives a long text for
    // the field to hold. A date is a number of whole days and a time a fraction of one, so the sum
    // is the moment.
    const TDateTime late = *TryEncodeDate(2026, 12, 28) + *TryEncodeTime(23, 59, 59, 0);
    form.Kymo1ChangedMarker(form.Kymo1, late, {1, 2, 3, 4});
    const QString shown = form.edTime->Text();
    const int room = form.edTime->width() - 8; // frame and text margins
    EXPECT_LE(form.edTime->fontMetrics().horizontalAdvance(shown), room) << shown.toStdString();
}

// With no channel the auto update put the window's end on day 0: the axis ran backwards over
// 30 Dec 1899 and the marker read that day.
TEST_F(Demo2Test, ZeroChannelsShowTheLastDurationBeforeNowRunningForward)
{
    form.pbsChannels->SetAsInteger(0);
    // Two rounds, because one could pass with an end that was set once: the clock moves on by 2 s
    // each time, and the window has to follow it although nothing is stored.
    for (int tick = 0; tick < 2; ++tick) {
        Sample(40); // 2 s
        form.timOnlineTimer(form.timOnline);
        EXPECT_EQ(form.Kymo1->EndTime(), clock) << "tick " << tick;
        EXPECT_EQ(form.Kymo1->StartTime(), clock - form.Kymo1->Duration());
    }
    // Press and release at the same point make a click, which sets the marker. Its time has to
    // fall on the clock's day.
    form.Kymo1->ChartMouseDown(mbLeft, {}, 300, 100);
    form.Kymo1->ChartMouseUp(mbLeft, {}, 300, 100);
    EXPECT_TRUE(form.edTime->Text().startsWith(DateToStr(clock)))
        << form.edTime->Text().toStdString();

    form.pbsChannels->SetAsInteger(2); // channels again, not sampled yet: still now
    Sample(0);
    form.timOnlineTimer(form.timOnline);
    EXPECT_EQ(form.Kymo1->EndTime(), clock);
    // With the first stored sample the end follows the data again and no longer the clock.
    Sample(1);
    form.timOnlineTimer(form.timOnline);
    EXPECT_EQ(form.Kymo1->EndTime(), form.Kymo1->GetLastTime());
}

TEST_F(Demo2Test, ZeroChannelsSampleNothingAndKeepTheGenerators)
{
    form.pbsChannels->SetAsInteger(0);
    // Without channels the highest index is -1, so a loop from 0 up to it does not run at all.
    EXPECT_EQ(form.Kymo1->NoOfChan(), -1);
    // The generators do not follow the chart down to zero; they keep their last number until a
    // count of at least one is set.
    EXPECT_EQ(form.RSGen1->RSNoOfChan(), 3);
    EXPECT_EQ(form.ChanSel->Count(), 0);
    EXPECT_EQ(form.ChanSel->ItemIndex(), -1);
    Sample(2);
    // The last time is 0 while there is no data, so it must not be taken for a real moment.
    EXPECT_EQ(form.Kymo1->GetLastTime(), 0);
    // No entry is selected and the value list is empty. The handler has to leave the value blank
    // and not index the list with -1.
    form.Kymo1ChangedMarker(form.Kymo1, clock, {});
    EXPECT_EQ(form.edValue->Text(), "");

    form.pbsChannels->SetAsInteger(2);
    EXPECT_EQ(form.RSGen1->RSNoOfChan(), 1);
    EXPECT_EQ(form.ChanSel->Count(), 2);
    EXPECT_EQ(form.ChanSel->ItemIndex(), 1);
}

TEST_F(Demo2Test, AutoUpdateSwitchesTimerAndItsSettings)
{
    form.cbOnLine->SetChecked(false);
    EXPECT_FALSE(form.timOnline->Running());
    EXPECT_FALSE(form.pbOnLineTime->isEnabled());
    // The label is greyed together with the field it stands beside.
    EXPECT_FALSE(form.Label18->isEnabled());
    form.cbOnLine->SetChecked(true);
    EXPECT_TRUE(form.timOnline->Running());
    EXPECT_TRUE(form.pbOnLineTime->isEnabled());
    EXPECT_TRUE(form.Label18->isEnabled());

    // 0.7 and 3.3 have no exact binary form, so their product with 1000 can fall just short of a
    // whole number. The interval still has to be 700 and 3300 ms, not one less.
    const struct
    {
        Extended seconds;
        int ms;
    } cases[] = {{0.5L, 500}, {10, 10000}, {0.7L, 700}, {3.3L, 3300}};
    for (const auto &c : cases) {
        form.pbOnLineTime->SetValue(c.seconds);
        EXPECT_EQ(form.timOnline->Interval(), c.ms) << static_cast<double>(c.seconds);
    }
}

TEST_F(Demo2Test, AutoUpdateShowsTheNewestSampleAtTheRightEdge)
{
    Sample(40);
    // 40 samples span 1.95 s, far less than the 299 s window, so moving this bar has no effect on
    // the chart. The next tick sets the bar to its maximum again.
    form.sbEndTime->SetPosition(20); // less data than a window: the chart stays
    form.timOnlineTimer(form.timOnline);
    EXPECT_EQ(form.Kymo1->EndTime(), clock);
    EXPECT_EQ(form.Kymo1->Duration(), Days(299));
    EXPECT_EQ(form.sbEndTime->Position(), form.sbEndTime->Max());
}

TEST_F(Demo2Test, EndBarMovesTheWindowOnlyOverMoreThanOneWindowOfData)
{
    Sample(10);
    // Ten samples fill only a small part of the window, so there is nothing to scroll through and
    // the end has to stay.
    const Extended end = form.Kymo1->EndTime();
    form.sbEndTime->SetPosition(30);
    EXPECT_EQ(form.Kymo1->EndTime(), end);

    // The second argument is the step in milliseconds.
    Sample(400, 1000); // one sample a second: 400 s, more than the 299 s window
    const TDateTime first = form.Kymo1->GetFirstTime();
    const TDateTime last = form.Kymo1->GetLastTime();
    form.sbEndTime->SetPosition(0);
    // Position 0 puts the window's start at the first sample, compared with a tolerance because
    // day fractions round. Position 100 gives the last sample's time exactly.
    EXPECT_NEAR(static_cast<double>(form.Kymo1->StartTime()), first, MilliSecond);
    form.sbEndTime->SetPosition(100);
    EXPECT_EQ(form.Kymo1->EndTime(), last);
}

TEST_F(Demo2Test, ZoomMovesTheDurationBarToWholeSecondsWithinItsRange)
{
    // A fraction is cut off, 12.7 to 12, and a zoom below the bar's range is raised to its lowest
    // position, 3 to 5.
    const struct
    {
        Extended zoomed;
        int position;
    } cases[] = {{12.7L, 12}, {3, 5}};
    for (const auto &c : cases) {
        form.Kymo1->SetDuration(Days(c.zoomed));
        form.Kymo1ChangedTimeScale(form.Kymo1);
        EXPECT_EQ(form.sbDuration->Position(), c.position);
        // The bar's position goes back into the chart, so the window itself ends up at 12 s and
        // not at 12.7 s.
        EXPECT_EQ(form.Kymo1->Duration(), Days(c.position));
    }
}

TEST_F(Demo2Test, SelectingAnEntryFillsBothPanels)
{
    ClickEntry(2);
    EXPECT_EQ(form.Kymo1->SelChan(), 2);
    EXPECT_TRUE(form.Kymo1->IsChanSelected(2));
    EXPECT_EQ(form.gbChanConf->title(), " Channel 2  ");
    EXPECT_EQ(form.gbRsgSetup->title(), " RSG Setup, chan #2  ");
    EXPECT_EQ(form.edName->Text(), "Chan_2");
    // The number in the text is the highest channel index, 3 for four channels.
    EXPECT_EQ(form.edDescr->Text(), "Description Channel_2. Max Channels : 3");
    EXPECT_EQ(form.pbsScaleMax->Text(), "110.0");
    EXPECT_EQ(form.pbsLimMin->Text(), "10.0");
    EXPECT_TRUE(form.cbEnabled->Checked());
    EXPECT_EQ(form.cbRSG_Type->ItemIndex(), RSG_Triangle);
    EXPECT_EQ(form.psbTimeBase->Text(), "20.0");
    EXPECT_EQ(form.psbMax->Text(), "100.0");
    EXPECT_EQ(form.psbMin->Text(), "0.0");
    EXPECT_TRUE(form.cbRsgEnabled->Checked());
}

// Under a decimal comma a typed point was taken for a thousands separator (de_DE) or dropped
// (fi_FI): ScaleMax 20.5 gave 205.
TEST_F(Demo2Test, TypedScaleMaxNeverChangesMagnitude)
{
    // The field applies each keystroke that leaves a valid number. For "20.5" under a decimal
    // comma, "20" is applied first; the point then makes the text invalid, so the channel stays at
    // 20 and the field is marked. In "1.000,5" the point groups thousands correctly, which gives
    // 1000.5.
    const struct
    {
        const char *Name;
        QLocale Locale;
        const char *Typed;
        Single ScaleMax; // what the channel holds afterwards
        bool Marked;
    } cases[] = {
        {"de_DE point", QLocale(QLocale::German, QLocale::Germany), "20.5", 20, true},
        {"de_DE grouped", QLocale(QLocale::German, QLocale::Germany), "1.000,5", 1000.5f, false},
        {"fi_FI point", QLocale(QLocale::Finnish, QLocale::Finland), "20.5", 20, true},
        {"fi_FI comma", QLocale(QLocale::Finnish, QLocale::Finland), "20,5", 20.5f, false},
        {"en_US point", QLocale(QLocale::English, QLocale::UnitedStates), "20.5", 20.5f, false},
        {"en_US grouped", QLocale(QLocale::English, QLocale::UnitedStates), "1,000.5", 1000.5f,
         false},
    };
    auto *edit = form.pbsScaleMax->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const ScopedRegional regional(TRegionalSettings::FromLocale(c.Locale));
        // Going to channel 1 and back refills the panel under the new separators and clears the
        // mark left by the case before.
        ClickEntry(1);
        ClickEntry(2);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.Typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.Typed));
        EXPECT_EQ(form.Kymo1->GetChanScaleMax(2), c.ScaleMax);
        EXPECT_EQ(form.pbsScaleMax->Problem().isEmpty(), !c.Marked);
    }
}

TEST_F(Demo2Test, DoubleClickOnAnEntryTogglesItsChannel)
{
    ClickEntry(2);
    TRadioButton *entry = form.ChanSel->Buttons(2);
    // The channel starts enabled, so the first double click turns it off and the second on again.
    // Chart, check box and bold entry have to agree each time.
    for (bool enabled : {false, true}) {
        RaiseEvent(entry->OnDblClick, entry);
        EXPECT_EQ(form.Kymo1->GetChanEnabled(2), enabled);
        EXPECT_EQ(form.cbEnabled->Checked(), enabled);
        EXPECT_EQ(entry->Bold(), enabled);
    }
}

TEST_F(Demo2Test, RenamingFollowsEveryKeystroke)
{
    ClickEntry(2);
    form.edName->setFocus();
    form.edName->selectAll();
    const QString name = QStringLiteral("Flow");
    for (int i = 0; i < name.size(); ++i) {
        // The first key replaces the selected old name; after that the chart and the list read
        // "F", "Fl", "Flo" and "Flow" in turn.
        QTest::keyClick(form.edName, name.at(i).toLatin1());
        const QString typed = name.left(i + 1);
        EXPECT_EQ(form.Kymo1->GetChanName(2), typed);
        EXPECT_EQ(form.ChanSel->Item(2), "2 - " + typed);
    }
}

TEST_F(Demo2Test, ChannelPanelWritesEachControlBack)
{
    ClickEntry(2);
    // The item is looked up by the colour value stored with it, so its position in the list does
    // not matter.
    Choose(form.cbColor, form.cbColor->findData(static_cast<int>(clBlue)));
    EXPECT_EQ(form.Kymo1->GetChanColor(2), clBlue);
    EXPECT_EQ(form.ChanSel->Buttons(2)->FontColor(), clBlue);

    // The pen style serves as the list index, so the items have to stand in the order of the style
    // values.
    Choose(form.cbLineStyle, psDot);
    EXPECT_EQ(form.Kymo1->GetChanLineStyle(2), psDot);
    form.edDescr->SetText(QStringLiteral("Pressure"));
    EXPECT_EQ(form.Kymo1->GetChanDescr(2), "Pressure");
    form.edUnit->SetText(QStringLiteral("%.0f"));
    EXPECT_EQ(form.Kymo1->GetChanUnit(2), "%.0f");
    form.pbsLimMax->SetValue(95.04L);
    // The field rounds a value set this way to one decimal, so 95.04 reaches the channel as 95.0.
    EXPECT_EQ(form.Kymo1->GetChanLimitMax(2), 95.0f);
    form.cbLimEn->SetChecked(true);
    EXPECT_TRUE(form.Kymo1->GetChanLimitEnabled(2));
    form.cbAdaptPlot->SetChecked(true); // shows the flag only
    EXPECT_FALSE(form.Kymo1->GetChanAdaptive(2));
}

TEST_F(Demo2Test, FillingThePanelsChangesNoSetting)
{
    // These values have more decimals than the one the fields usually show. Were filling the panel
    // to count as an edit, 123.456 would come back to the channel as 123.5.
    form.Kymo1->SetChanScaleMax(2, 123.456f);
    form.Kymo1->SetChanScaleMin(2, 0.004f);
    form.Kymo1->SetChanLimitMax(2, 1.1851f);
    form.RSGen1->SetGenTimeBase(2, 7.26f);
    form.RSGen1->SetGenMax(2, 87.66f);
    form.RSGen1->SetGenMin(2, -0.005f);
    ClickEntry(2);
    EXPECT_EQ(form.pbsScaleMax->Text(), "123.456");
    EXPECT_EQ(form.pbsScaleMin->Text(), "0.004");
    EXPECT_EQ(form.pbsLimMax->Text(), "1.1851");
    EXPECT_EQ(form.pbsLimMin->Text(), "10.0");
    EXPECT_EQ(form.psbTimeBase->Text(), "7.26");
    EXPECT_EQ(form.Kymo1->GetChanScaleMax(2), 123.456f);
    EXPECT_EQ(form.Kymo1->GetChanScaleMin(2), 0.004f);
    EXPECT_EQ(form.Kymo1->GetChanLimitMax(2), 1.1851f);
    EXPECT_EQ(form.RSGen1->GetGenTimeBase(2), 7.26f);
    EXPECT_EQ(form.RSGen1->GetGenMax(2), 87.66f);
    EXPECT_EQ(form.RSGen1->GetGenMin(2), -0.005f);

    // A time base outside the edit's range is shown, not clamped into the generator.
    form.RSGen1->SetGenTimeBase(1, 200);
    ClickEntry(1);
    // The field accepts a value beyond its range when the panel is filled, because clamping it
    // would write a different time base back to the generator.
    EXPECT_EQ(form.psbTimeBase->Text(), "200.0");
    EXPECT_EQ(form.RSGen1->GetGenTimeBase(1), 200.0f);
}

TEST_F(Demo2Test, GeneratorPanelWritesEachControlBack)
{
    ClickEntry(2);
    // The generator type is also its index in the list, so the items have to keep the order of the
    // constants.
    Choose(form.cbRSG_Type, RSG_Disabled);
    EXPECT_EQ(form.RSGen1->GetGenType(2), RSG_Disabled);
    form.psbTimeBase->SetValue(0.5L);
    EXPECT_EQ(form.RSGen1->GetGenTimeBase(2), 0.5f);
    form.psbMax->SetValue(50);
    EXPECT_EQ(form.RSGen1->GetGenMax(2), 50.0f);
    form.psbMin->SetValue(-5);
    EXPECT_EQ(form.RSGen1->GetGenMin(2), -5.0f);
    // The generator starts enabled, so one click turns it off.
    form.cbRsgEnabled->click();
    EXPECT_FALSE(form.RSGen1->GetGenEnabled(2));
    EXPECT_EQ(form.RSGen1->GetGenType(1), RSG_Cos); // the other generators keep theirs
}

TEST_F(Demo2Test, OptimizeScalingStretchesTheStoredRange)
{
    // The maximum goes up and the minimum down by a tenth of its own size: 20 to 80 becomes 18 to
    // 88. With negative data the tenth is taken without its sign, so -10 rises to -9 and -50 falls
    // to -55; multiplying by 1.1 would give -11 and cut the data off.
    const struct
    {
        const char *name;
        Single low, high;
        Single scaleMax, scaleMin;
    } cases[] = {
        {"0 to 100", 0, 100, 110, 0},
        {"20 to 80", 20, 80, 88, 18},
        {"-50 to -10 widens away from the data", -50, -10, -9, -55},
        {"zeros change nothing", 0, 0, 110, -10},
        {"exchange rates", 1.1851f, 1.8291f, 2.01201f, 1.06659f},
        {"small sensor values", 0.001f, 0.004f, 0.0044f, 0.0009f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the default scale of -10 to 110 and without the earlier values.
        // The row of zeros relies on this, as it expects that scale unchanged.
        form.Kymo1->InitChannels(2);
        // The middle value comes last, so a scale taken from the newest value instead of the
        // stored range would fail.
        for (Single v : {c.low, c.high, (c.low + c.high) / 2})
            form.Kymo1->AddValue(2, clock, v);
        ClickEntry(2);
        form.btnOptimizeScale->click();
        EXPECT_EQ(form.Kymo1->GetChanScaleMax(2), c.scaleMax);
        EXPECT_EQ(form.Kymo1->GetChanScaleMin(2), c.scaleMin);
        // Leaves channel 2 so that the next round's click selects it afresh.
        ClickEntry(1);
    }
}

TEST_F(Demo2Test, MarkerShowsTimeAndTheListedChannelsValue)
{
    ClickEntry(2);
    form.Kymo1ChangedMarker(form.Kymo1, clock, {1, 2, 12.5f, 4});
    EXPECT_EQ(form.edTime->Text(), DateTimeToStr(clock));
    EXPECT_EQ(form.edValue->Text(), "12.5");
    const ScopedRegional comma(
        TRegionalSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany)));
    // As a Single this value has about seven reliable digits, so the text stops at 78,13885 and
    // uses the German decimal comma.
    form.Kymo1ChangedMarker(form.Kymo1, clock, {1, 2, 78.1388473510742f, 4});
    EXPECT_EQ(form.edValue->Text(), "78,13885") << "no float noise";
    // The difference is rounded in the same way: 78.13885 less 0.1 gives 78,03885.
    form.Kymo1ChangedMarkers(form.Kymo1, clock - 1.0 / 86400, clock, {1, 2, 0.1f, 4},
                             {1, 2, 78.1388473510742f, 4});
    EXPECT_EQ(form.edDeltaValue->Text(), "78,03885");
}

TEST_F(Demo2Test, MouseOnTheChartReachesTheReadoutTheDurationBarAndThePanel)
{
    Sample(200);
    form.timOnlineTimer(form.timOnline);
    // Sends the chart the three calls of a real drag in their order. Equal start and end points
    // make it a plain click.
    const auto drag = [&](TMouseButton button, TShiftState shift, int x1, int y1, int x2, int y2) {
        form.Kymo1->ChartMouseDown(button, shift, x1, y1);
        form.Kymo1->ChartMouseMove(shift, x2, y2);
        form.Kymo1->ChartMouseUp(button, shift, x2, y2);
    };

    drag(mbLeft, {}, 300, 100, 300, 100);
    EXPECT_FALSE(form.edTime->Text().isEmpty());
    EXPECT_FALSE(form.edValue->Text().isEmpty());

    // Shift with the left button zooms to the dragged span. The limits 5 and 299 show that the
    // window shrank without being held at the bar's lowest position.
    drag(mbLeft, {ssShift}, 100, 100, 200, 100);
    const int seconds = form.sbDuration->Position();
    EXPECT_GT(seconds, 5);
    EXPECT_LT(seconds, 299);
    EXPECT_EQ(form.Kymo1->Duration(), Days(seconds));

    // The panel follows the scale drag and shows the dragged scale in full.
    drag(mbRight, {}, 300, 100, 300, 133);
    const Single scaleMax = form.Kymo1->GetChanScaleMax(1);
    EXPECT_NE(scaleMax, 110.0f);
    // The field's value is converted back to Single and has to match exactly; a field showing
    // fewer digits than the scale has would fail.
    EXPECT_EQ(static_cast<Single>(form.pbsScaleMax->Value()), scaleMax);
    EXPECT_EQ(static_cast<Single>(form.pbsScaleMin->Value()), form.Kymo1->GetChanScaleMin(1));
}

TEST_F(Demo2Test, SetupPanelsCollapseAndComeBackAtTheirWidth)
{
    form.SetupChannels1->trigger();
    EXPECT_FALSE(form.SetupChannels1->Checked());
    EXPECT_EQ(form.gbChanConf->width(), 0);
    EXPECT_FALSE(form.gbChanConf->isEnabled());
    form.SetupRSgen1->trigger();
    EXPECT_EQ(form.gbRsgSetup->width(), 0);
    // Only the channel panel is disabled while collapsed; the generator panel just loses its
    // width.
    EXPECT_TRUE(form.gbRsgSetup->isEnabled());

    form.SetupChannels1->trigger();
    form.SetupRSgen1->trigger();
    EXPECT_TRUE(form.SetupChannels1->Checked());
    EXPECT_EQ(form.gbChanConf->width(), 205);
    EXPECT_TRUE(form.gbChanConf->isEnabled());
    EXPECT_EQ(form.gbRsgSetup->width(), 166);
}

TEST_F(Demo2Test, AListRebuildThatFailsDoesNotBlockTheNextOne)
{
    // Set on the chart directly, so the list still shows the old name until it is rebuilt.
    form.Kymo1->SetChanName(3, QStringLiteral("Level"));
    // A rebuild selects an entry, which calls OnClick, so this handler breaks the rebuild off
    // halfway.
    form.ChanSel->OnClick = [](QObject *) { throw EConvertError(QStringLiteral("bad")); };
    EXPECT_THROW(form.UpdateChanSel(), EConvertError);
    form.ChanSel->OnClick = [this](QObject *s) { form.ChanSelClick(s); };
    // Were the rebuild to leave itself marked as running after the exception, this call would do
    // nothing and entry 3 would keep its old name.
    form.UpdateChanSel();
    EXPECT_EQ(form.ChanSel->Item(3), "3 - Level");
}

TEST(Timer, TicksOnlyWhileEnabledWithAPositiveIntervalAndReportsErrors)
{
    QStringList errors;
    SetErrorBoxHook([&](const QString &, const QString &message) { errors << message; });
    TTimer timer;
    int ticks = 0;
    // The tick is counted before the throw, so the wait below ends even though every tick fails.
    // The exception has to end in the error box and not escape into Qt's event loop.
    timer.OnTimer = [&](QObject *) {
        ++ticks;
        throw EConvertError(QStringLiteral("tick failed"));
    };
    // A plain QTimer with interval 0 fires whenever the event loop is idle; here 0 means that the
    // timer stands still.
    timer.SetInterval(0);
    EXPECT_FALSE(timer.Running());
    QTest::qWait(20);
    EXPECT_EQ(ticks, 0);

    timer.SetInterval(1);
    EXPECT_TRUE(timer.Running());
    // However late the machine lets the tick come: the deadline only bounds a failing run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 60000));
    // The box adds the full stop to the message. Only the first entry is checked, since several 1
    // ms ticks may have come, and value(0) gives an empty string if there is none.
    EXPECT_EQ(errors.value(0), "tick failed.");

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Running());
    // The hook refers to the local list, so it is removed before the list goes out of scope.
    SetErrorBoxHook({});
}

} // namespace
