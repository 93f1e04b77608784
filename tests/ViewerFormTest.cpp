// The viewer window: start-up, the channel list and setup panel, time navigation, the marker.
#include "ViewerFixture.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/ColorBox.h"
#include "platform/Widgets/ComboBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/GroupBox.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/PBNumEdit.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/draw/Color.h"
#include "shared/MyRadioGroup.h"
#include "shared/TKymo_Demo_About_Unit.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace {

// The plain click selects the item first, and the double-click then acts on that selection. A null
// point, the default, means the widget's centre.
void DoubleClick(QWidget *w, QPoint at = QPoint())
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// A point on a row's blank part, right of its caption.
QPoint Blank(const QWidget *row)
{
    // Three pixels from the right edge, at half height. This is blank only while the caption is
    // shorter than the row.
    return {row->width() - 3, row->height() / 2};
}

// A shown window with a three-channel file loaded: Level, Flow and Rate.
class ViewerForm : public ViewerTest
{
protected:
    void Load()
    {
        form->show();
        Import(DataFile("three_channels.txt"));
        ASSERT_TRUE(errors.shown.empty());
    }
    // An item's index in the list is its channel's number.
    TRadioButton *Item(int i) const { return form->ChanSel->Buttons(i); }
};

TEST_F(ViewerForm, StateAfterStart)
{
    form->show();
    // Fatal, as the lines below reach into item 0.
    ASSERT_EQ(form->ChanSel->Count(), 1);
    EXPECT_EQ(form->ChanSel->Item(0), QStringLiteral("0 - Chan_0"));
    EXPECT_EQ(form->ChanSel->ItemIndex(), 0);
    EXPECT_EQ(Item(0)->FontColor(), clRed);
    EXPECT_FALSE(Item(0)->Bold());
    // The selected item is the sky blue one; the others have the button face colour.
    EXPECT_EQ(Item(0)->Color(), clSkyBlue);
    EXPECT_EQ(form->gbChanConf->title(), QStringLiteral(" Channel 0  "));
    EXPECT_EQ(form->pbsScaleMax->Text(), QStringLiteral("110.0"));
    EXPECT_EQ(form->pbsScaleMin->Text(), QStringLiteral("-10.0"));
    EXPECT_EQ(form->pbsLimMax->Text(), QStringLiteral("90.0"));
    EXPECT_EQ(form->pbsLimMin->Text(), QStringLiteral("10.0"));
    EXPECT_EQ(form->cbColor->Selected(), clRed);
    EXPECT_EQ(form->cbLineStyle->currentText(), QStringLiteral("psDash"));
    EXPECT_FALSE(form->cbEnabled->Checked() || form->cbLimEn->Checked()
                 || form->cbAdaptPlot->Checked());
    EXPECT_TRUE(form->ChannelSetup->Checked());
    // The same 205 is the width the panel gets back after it was collapsed.
    EXPECT_EQ(form->gbChanConf->Tag(), 205);
    EXPECT_EQ(form->scbDuration->Position(), 10);
    // 10000 is the bar's end position, where the window ends at the newest sample.
    EXPECT_EQ(form->scbRewind->Position(), 10000);
    EXPECT_EQ(form->StatusBar1->PanelText(4), QString());
    // Both are highest indexes, so 0 and 0 mean one channel with one slot, which agrees with the
    // single item in the list.
    EXPECT_EQ(form->Kymo1->DataDeep(), 0);
    EXPECT_EQ(form->Kymo1->NoOfChan(), 0);
}

TEST_F(ViewerForm, LoadedChannelsSelectingAndDoubleClicking)
{
    Load();
    ASSERT_EQ(form->ChanSel->Count(), 3);
    // After a load channel 1 is the selected one, not channel 0. Tests that need another channel
    // select it themselves.
    EXPECT_EQ(form->ChanSel->ItemIndex(), 1);
    // Bold stands for an enabled channel, so a freshly loaded file has none enabled.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Item(i)->Bold() || Item(i)->Italic());

    QTest::mouseClick(Item(2), Qt::LeftButton);
    EXPECT_EQ(form->Kymo1->SelChan(), 2);
    EXPECT_EQ(form->gbChanConf->title(), QStringLiteral(" Channel 2  "));
    EXPECT_EQ(Item(2)->Color(), clSkyBlue);
    // The item selected before has to lose its highlight, or two would look selected.
    EXPECT_EQ(Item(1)->Color(), clBtnFace);
    EXPECT_EQ(form->edName->Text(), QStringLiteral("Rate"));
    // Rate holds 1, 9 and 3, and this display shows the largest value, not the scale.
    EXPECT_EQ(form->pbnScMax->Text(), QStringLiteral("9.0"));

    DoubleClick(Item(0));
    EXPECT_EQ(form->Kymo1->SelChan(), 0);
    EXPECT_TRUE(form->Kymo1->GetChanEnabled(0));
    // Bold tells that the channel is enabled, while italic appears when it is enabled by a
    // double-click.
    EXPECT_TRUE(Item(0)->Bold() && Item(0)->Italic());
    DoubleClick(Item(0));
    EXPECT_FALSE(form->Kymo1->GetChanEnabled(0));
    EXPECT_FALSE(Item(0)->Bold() || Item(0)->Italic());
    DoubleClick(form->ChanSel); // the group's own area toggles the selected channel too
    EXPECT_TRUE(form->Kymo1->GetChanEnabled(0));

    // The rebuild takes bold from the chart's enabled state, while italic isn't kept there and
    // goes.
    form->UpdateThe_ChanSel();
    EXPECT_TRUE(Item(0)->Bold() && !Item(0)->Italic()) << "a rebuilt list shows bold";
}

// Clicks right of an item's caption once selected nothing, and a double-click there switched the
// channel that was selected before.
TEST_F(ViewerForm, ClicksOnARowsBlankPartActOnItsChannel)
{
    Load();
    QTest::mouseClick(Item(2), Qt::LeftButton, {}, Blank(Item(2)));
    EXPECT_EQ(form->Kymo1->SelChan(), 2);
    EXPECT_EQ(form->gbChanConf->title(), QStringLiteral(" Channel 2  "));
    DoubleClick(Item(0), Blank(Item(0)));
    EXPECT_EQ(form->Kymo1->SelChan(), 0);
    EXPECT_TRUE(form->Kymo1->GetChanEnabled(0));
    // Channel 2 was selected until the double-click, so it would be the one switched if the click
    // hadn't moved the selection first.
    EXPECT_FALSE(form->Kymo1->GetChanEnabled(2));
    EXPECT_TRUE(Item(0)->Bold() && Item(0)->Italic());
}

TEST_F(ViewerForm, TypingANameRenamesTheChannelAndItsItem)
{
    Load();
    form->ChanSel->SetItemIndex(1);
    form->edName->setFocus();
    // Puts the cursor at the end with nothing marked, so Backspace takes only the last letter:
    // "Flow" becomes "Flo".
    form->edName->end(false);
    QTest::keyClick(form->edName, Qt::Key_Backspace);
    // The name is written with the keystroke itself; no Enter or loss of focus is needed.
    EXPECT_EQ(form->Kymo1->GetChanName(1), QStringLiteral("Flo"));
    EXPECT_EQ(form->ChanSel->Item(1), QStringLiteral("1 - Flo"));
}

TEST_F(ViewerForm, FillingThePanelChangesNoSetting)
{
    Load();
    // Each row ties an edit field to the chart's setter and getter for the same setting. The
    // values need three or four decimals, so a panel that wrote a shortened text back while being
    // filled, such as 20.4 for 20.402, would change the setting.
    const struct
    {
        TPBSuperSpin *TChannelSetup::*edit;
        void (TKymo::*set)(int, Single);
        Single (TKymo::*get)(int) const;
        Single value;
        const char *shown;
    } settings[] = {
        {&TChannelSetup::pbsScaleMax, &TKymo::SetChanScaleMax, &TKymo::GetChanScaleMax, 20.402f,
         "20.402"},
        {&TChannelSetup::pbsScaleMin, &TKymo::SetChanScaleMin, &TKymo::GetChanScaleMin, 0.005f,
         "0.005"},
        {&TChannelSetup::pbsLimMax, &TKymo::SetChanLimitMax, &TKymo::GetChanLimitMax, 1.8291f,
         "1.8291"},
        {&TChannelSetup::pbsLimMin, &TKymo::SetChanLimitMin, &TKymo::GetChanLimitMin, 1.1851f,
         "1.1851"},
    };
    // Channel 2 isn't selected yet, so the panel first meets these values when the selection below
    // fills it.
    for (const auto &s : settings)
        (form->Kymo1->*s.set)(2, s.value);
    form->ChanSel->SetItemIndex(2);
    for (const auto &s : settings) {
        SCOPED_TRACE(s.shown);
        // A unique_ptr has no ->* operator, hence get(). The members belong to TChannelSetup and
        // are reached through the form.
        EXPECT_EQ((form.get()->*s.edit)->Text(), QString::fromLatin1(s.shown));
        // Compared exactly, since even a change in the last digit would mean that filling the
        // panel wrote to the chart.
        EXPECT_EQ((form->Kymo1->*s.get)(2), s.value);
    }
}

// Under a decimal comma: an exchange-rate log keeps its scale through selections, the
// displays show the extremes in full, and the user's own edit writes what was typed.
class ViewerCommaForm : public ViewerTest
{
protected:
    // The separator goes through the constructor because the base puts the settings in force
    // before it builds the form; by SetUp the form would exist already.
    ViewerCommaForm()
        : ViewerTest(u',')
    {
    }
};

TEST_F(ViewerCommaForm, ExchangeRatesKeepTheirScale)
{
    form->show();
    // Channels 0 and 1, so there is another channel to select and come back from.
    form->Kymo1->SetNoOfChan(1);
    form->Kymo1->SetDataDeep(10);
    // The value is also added to the day, so the times rise with the values and the samples arrive
    // in time order.
    for (Single v : {1.1851f, 1.5f, 1.8291f})
        form->Kymo1->AddValue(1, 45658 + static_cast<double>(v), v);
    form->Kymo1->SetChanScaleMax(1, 1.8474f);
    form->Kymo1->SetChanScaleMin(1, 1.1733f);
    // The chart was changed directly, so the list has to be rebuilt before channel 1 can be
    // selected in it.
    form->UpdateThe_ChanSel();
    // Going to channel 0 and back makes the panel fill anew from the chart.
    form->ChanSel->SetItemIndex(0);
    form->ChanSel->SetItemIndex(1);
    EXPECT_EQ(form->pbsScaleMax->Text(), QStringLiteral("1,8474"));
    EXPECT_EQ(form->pbsScaleMin->Text(), QStringLiteral("1,1733"));
    EXPECT_EQ(form->pbnScMax->Text(), QStringLiteral("1,8291"));
    EXPECT_EQ(form->pbnScMin->Text(), QStringLiteral("1,1851"));
    // The two selections filled the fields without writing to the chart, so the scale is still
    // exactly what was set.
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(1), 1.8474f);
    EXPECT_EQ(form->Kymo1->GetChanScaleMin(1), 1.1733f);

    // The spin field's inner line edit takes the keys, so the text arrives as a user types it.
    auto *typed = form->pbsScaleMin->findChild<QLineEdit *>();
    typed->setFocus();
    typed->selectAll();
    // The marked text is replaced key by key, passing through "0" and "0,0" on the way. What
    // counts is the value after the last key.
    QTest::keyClicks(typed, QStringLiteral("0,005"));
    EXPECT_EQ(form->Kymo1->GetChanScaleMin(1), 0.005f);
    // Leaving the channel and returning shows the typed value as stored in the chart, not text
    // left over in the field.
    form->ChanSel->SetItemIndex(0);
    form->ChanSel->SetItemIndex(1);
    EXPECT_EQ(form->pbsScaleMin->Text(), QStringLiteral("0,005"));
    EXPECT_EQ(form->Kymo1->GetChanScaleMin(1), 0.005f);

    // The largest value is raised by a tenth and the smallest lowered by a tenth: 1.8291 * 1.1 =
    // 2.01201 and 1.1851 * 0.9 = 1.06659.
    form->btnOptimizeScale->click();
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(1), 2.01201f);
    EXPECT_EQ(form->Kymo1->GetChanScaleMin(1), 1.06659f);
}

TEST_F(ViewerForm, OptimizeScaling)
{
    Load();
    form->ChanSel->SetItemIndex(0); // Level runs from 2 to 50
    ASSERT_EQ(form->pbnScMax->Text(), QStringLiteral("50.0"));
    ASSERT_EQ(form->pbnScMin->Text(), QStringLiteral("2.0"));
    form->btnOptimizeScale->click();
    EXPECT_EQ(form->pbsScaleMax->Text(), QStringLiteral("55.0"));
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(0), 55.0f);
    // A tenth below the smallest value: 2 * 0.9 = 1.8.
    EXPECT_EQ(form->Kymo1->GetChanScaleMin(0), 1.8f);

    // The button works from these two displays, not from the samples, so zeroing them is enough to
    // set up the case without data.
    form->pbnScMax->SetValue(0);
    form->pbnScMin->SetValue(0);
    form->btnOptimizeScaleClick(form->btnOptimizeScale);
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(0), 55.0f) << "both displays at 0: nothing happens";
}

TEST_F(ViewerForm, ChannelsMenuSwitchesColoursAndFitsTheValuesToTheWindow)
{
    Load(); // Level 2, 50, 20 / Flow 10, -10, 5 / Rate 1, 9, 3 at days 45658, 45659, 45661
    const QList<QAction *> items = form->Channels1->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Enable all"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Disable all"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("Distinct colours"));
    EXPECT_EQ(items[4]->text(), QStringLiteral("Fit values to window"));
    form->DistinctColours1->trigger();
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(form->Kymo1->GetChanColor(c), TKymo::PaletteColor(c)) << c;
        // The middle of a 10 by 10 swatch, clear of a border at its edge.
        EXPECT_EQ(Item(c)->icon().pixmap(10).toImage().pixel(5, 5),
                  ToQColor(TKymo::PaletteColor(c)).rgb())
            << "the list's swatch of channel " << c;
    }
    // No item is selected anew here, so the menu command itself has to refresh the colour box.
    EXPECT_EQ(form->cbColor->Selected(), TKymo::PaletteColor(form->ChanSel->ItemIndex()))
        << "the panel follows";
    form->EnableAll1->trigger();
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(form->Kymo1->GetChanEnabled(c)) << c;
        EXPECT_TRUE(Item(c)->Bold()) << "the list follows";
    }
    // Fitting skips disabled channels, which is why the scale read here must come out unchanged at
    // the end.
    form->Kymo1->SetChanEnabled(2, false); // Rate keeps its scale
    const Single rateMax = form->Kymo1->GetChanScaleMax(2);
    // Leaves out the first row, so Level's 2 and Flow's 10 must not count: Level then runs from 20
    // to 50 and Flow from -10 to 5.
    form->Kymo1->SetWindow(45659, 45661); // the last two rows
    form->ChanSel->SetItemIndex(0);
    form->FitValues1->trigger();
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(0), 50.75f); // 20 .. 50, widened by 0.75 each side
    EXPECT_EQ(form->Kymo1->GetChanScaleMin(0), 19.25f);
    // The margin is 2.5 % of the range on each side: 15 * 0.025 = 0.375, giving 5.375 and -10.375.
    // For Level it is 30 * 0.025 = 0.75.
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(1), 5.375f); // -10 .. 5
    EXPECT_EQ(form->Kymo1->GetChanScaleMin(1), -10.375f);
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(2), rateMax);
    EXPECT_EQ(form->pbsScaleMax->Text(), QStringLiteral("50.75")) << "the panel follows";
    form->DisableAll1->trigger();
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(form->Kymo1->GetChanEnabled(c)) << c;
        EXPECT_FALSE(Item(c)->Bold());
    }
}

TEST_F(ViewerForm, LanesAxesAndLegendAreTogglesOfTheViewMenuOffAtStart)
{
    // Each row pairs a menu item with a way to ask the chart whether the feature is on, so the
    // tick and the drawing are checked separately. The lambdas capture nothing and so convert to
    // plain function pointers.
    const struct
    {
        TMenuItem *Item;
        bool (*Shown)(const TKymo &);
        const char *Caption;
    } cases[] = {
        {form->Lanes1, [](const TKymo &k) { return k.Lanes(); }, "Lanes"},
        {form->Axes1, [](const TKymo &k) { return k.ValueAxes() == vaEnabled; },
         "Axes for all channels"},
        {form->Legend1, [](const TKymo &k) { return k.Legend(); }, "Legend"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_TRUE(form->Visa1->actions().contains(c.Item));
        EXPECT_EQ(c.Item->text(), QString::fromLatin1(c.Caption));
        EXPECT_FALSE(c.Item->Checked());
        EXPECT_FALSE(c.Shown(*form->Kymo1));
        c.Item->trigger();
        EXPECT_TRUE(c.Item->Checked());
        EXPECT_TRUE(c.Shown(*form->Kymo1));
        // The second trigger takes the feature back, so the next case starts from an untouched
        // chart.
        c.Item->trigger();
        EXPECT_FALSE(c.Shown(*form->Kymo1));
    }
}

TEST_F(ViewerForm, ChartScaleChangeRefreshesThePanel)
{
    Load();
    form->Kymo1->SetChanScaleMax(1, 70);
    form->Kymo1->SetChanScaleMin(1, -30);
    // The handler is called directly with the channel, as after a change of scale made in the
    // chart. Channel 1 is the selected one after a load, so the panel shows it.
    form->Kymo1ChangedChanScale(form->Kymo1, 1);
    EXPECT_EQ(form->pbsScaleMax->Text(), QStringLiteral("70.0"));
    EXPECT_EQ(form->pbsScaleMin->Text(), QStringLiteral("-30.0"));
}

TEST_F(ViewerForm, ChannelSetupCollapsesAndRestoresThePanel)
{
    form->show();
    // Lets the layout settle, so that the width read next is the final one and can be compared
    // after the restore.
    QApplication::processEvents();
    const int chartWidth = form->Kymo1->width();
    form->ChannelSetup->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->ChannelSetup->Checked());
    // The panel is collapsed to no width, and the chart takes the space it frees.
    EXPECT_EQ(form->gbChanConf->width(), 0);
    EXPECT_GT(form->Kymo1->width(), chartWidth);
    // The fields in the collapsed panel aren't disabled.
    EXPECT_TRUE(form->edName->isEnabled());
    form->ChannelSetup->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(form->ChannelSetup->Checked());
    // The old width comes back exactly, and with it the chart's.
    EXPECT_EQ(form->gbChanConf->width(), 205);
    EXPECT_EQ(form->Kymo1->width(), chartWidth);
}

class ViewerShortcuts : public ViewerForm
{
protected:
    void SetUp() override
    {
        form->show();
        form->activateWindow();
        // Shortcuts and keyboard focus need an active window, and activation is up to the window
        // system, so it has to be waited for.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
};

TEST_F(ViewerShortcuts, F1OpensTheAboutBox)
{
    bool aboutShown = false;
    // The about box is modal, so the key click below returns only after it closes. The timer is
    // set beforehand and fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        // The cast gives null when no window is modal or another one is, and aboutShown then stays
        // false.
        if (auto *about = qobject_cast<TForm_About *>(QApplication::activeModalWidget())) {
            aboutShown = about->isVisible();
            // Without this click the box would stay open and the test would hang in the key click.
            about->btnClose->click();
        }
    });
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_TRUE(aboutShown);
}

TEST_F(ViewerShortcuts, CtrlXCutsInAFieldAndClosesElsewhere)
{
    form->edName->setFocus();
    form->edName->selectAll();
    QTest::keyClick(form->edName, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->edName->Text(), QString()) << "cut";
    // The cut counts as an edit, so the empty name reaches the chart too.
    EXPECT_EQ(form->Kymo1->GetChanName(0), QString());

    // The number fields hold a line edit of their own, which must get the key before the window
    // does, just as the name field does.
    auto *number = form->pbsLimMax->findChild<QLineEdit *>();
    number->setFocus();
    number->selectAll();
    QTest::keyClick(number, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pbsLimMax->Text(), QString());

    // A list item has no text to cut, so the same keys now close the window.
    Item(0)->setFocus();
    QTest::keyClick(Item(0), Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ViewerForm, DurationBarText)
{
    // Whole days are split off only when there are some: 90061 = 86400 + 3661 seconds, which is
    // one day and 01:01:01.
    const std::pair<int, const char *> cases[] = {
        {5400, "Duration : 01:30:00"},
        {86399, "Duration : 23:59:59"},
        {10, "Duration : 00:00:10"},
        {90061, "Duration : 1 dag, 01:01:01"},
    };
    // The longest case needs more than a day, and a position beyond the maximum would be cut back
    // to it.
    form->scbDuration->SetMax(259197);
    for (const auto &[position, text] : cases) {
        form->scbDuration->SetPosition(position);
        EXPECT_EQ(form->StatusBar1->PanelText(4), QString::fromLatin1(text));
        // The bar counts seconds and the chart days. The long double divisor keeps the quotient
        // equal to the chart's own value.
        EXPECT_EQ(form->Kymo1->Duration(), position / 86400.0L);
    }
    form->scbDuration->SetPosition(5400);
    // 5400 / 86400 is 1/16, which binary fractions hold exactly, so this value doesn't depend on
    // rounding.
    EXPECT_EQ(form->Kymo1->Duration(), 0.0625L);
}

// A five-year log opens with the whole span; clicks beside the thumb and the arrows then step
// by parts of the duration shown instead of by 25 and 1 seconds.
TEST_F(ViewerForm, DurationBarStepsScaleWithTheDuration)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("five_years.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        out << "Time;Rate\n";
        // 1825 rows, one a day, span 1824 days.
        for (int day = 0; day <= 1824; ++day)
            out << 43466 + day << ";" << day % 7 << "\n";
    }
    form->show();
    Import(path);
    ASSERT_TRUE(errors.shown.empty());
    // The bar counts 86399 seconds for each day of the span: 157,591,776 here, which still fits an
    // int.
    const int whole = 1824 * 86399;
    ASSERT_EQ(form->scbDuration->Position(), whole);
    // The steps run in this order, each from where the last one ended: 157,591,776 halves to
    // 78,795,888, and a tenth less, 7,879,588, leaves 70,916,300.
    const struct
    {
        const char *Name;
        QAbstractSlider::SliderAction Action;
        int Position;
    } steps[] = {
        {"page down halves", QAbstractSlider::SliderPageStepSub, whole - whole / 2},
        {"arrow down takes a tenth", QAbstractSlider::SliderSingleStepSub,
         (whole - whole / 2) - (whole - whole / 2) / 10},
    };
    for (const auto &step : steps) {
        // Read before the action, because the step sizes are set anew from each new position: half
        // of it for a click beside the thumb, a tenth for an arrow.
        const int before = form->scbDuration->Position();
        EXPECT_EQ(form->scbDuration->LargeChange(), before / 2) << step.Name;
        EXPECT_EQ(form->scbDuration->SmallChange(), before / 10) << step.Name;
        form->scbDuration->triggerAction(step.Action);
        EXPECT_EQ(form->scbDuration->Position(), step.Position) << step.Name;
        EXPECT_EQ(form->Kymo1->Duration(), step.Position / 86400.0L) << step.Name;
    }
    // At the shortest duration both steps are still at least a second.
    form->scbDuration->SetPosition(10);
    // Half of 10 and a tenth of 10. The position doesn't go below 10, so the small step can't
    // become 0.
    EXPECT_EQ(form->scbDuration->LargeChange(), 5);
    EXPECT_EQ(form->scbDuration->SmallChange(), 1);
    form->scbDuration->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form->scbDuration->Position(), 11);
}

TEST_F(ViewerForm, EndTimeBarMapsOntoWindowEnds)
{
    Load();                                // 45658 to 45661
    form->scbDuration->SetPosition(43200); // half a day
    const Extended d = 0.5L;
    // The bar maps 0 to 10000 evenly onto window ends from the first sample plus the duration,
    // 45658.5, up to the last sample, 45661. Halfway is 45661 - 0.5 * 2.5 = 45659.75. At 0 the
    // window thus begins at the first sample and not before it.
    const std::pair<int, Extended> cases[] = {
        {10000, 45661.0L},
        {0, 45658.0L + d},
        {5000, 45661.0L - 0.5L * (45661.0L - (45658.0L + d))},
    };
    for (const auto &[position, end] : cases) {
        form->scbRewind->SetPosition(position);
        EXPECT_EQ(form->Kymo1->EndTime(), end) << position;
        EXPECT_EQ(form->Kymo1->Duration(), d);
    }
}

TEST_F(ViewerForm, EndTimeBarDoesNothingWithDataShorterThanTheWindow)
{
    Import(DataFile("three_rows.txt")); // half a day
    // The window is made a second short of a day, longer than the half day of data, so there is no
    // range of ends for the bar to run through.
    form->scbDuration->SetMax(86399);
    form->scbDuration->SetPosition(86399);
    const Extended end = form->Kymo1->EndTime();
    form->scbRewind->SetPosition(0);
    EXPECT_EQ(form->Kymo1->EndTime(), end);
}

TEST_F(ViewerForm, ChartZoomsMoveTheDurationBar)
{
    Load();
    // Parts of a second are cut off, not rounded, so 12.7 gives 12. A zoom below the bar's least
    // position of 10 is brought up to it.
    const std::pair<Extended, int> cases[] = {{12.7L, 12}, {5, 10}}; // chart seconds, bar
    for (const auto &[seconds, bar] : cases) {
        // Starts each case from a position that neither result equals, so the bar has to move.
        form->scbDuration->SetPosition(3600);
        form->Kymo1->SetDuration(seconds / 86400); // what the zoom leaves
        form->Kymo1ChangedTimeScale(form->Kymo1);
        EXPECT_EQ(form->scbDuration->Position(), bar) << seconds;
        // The chart takes over the bar's whole seconds, so the two agree again after a zoom.
        EXPECT_EQ(form->Kymo1->Duration(), bar / 86400.0L) << seconds;
    }
}

TEST_F(ViewerForm, PanAfterADurationOf23SecondsGives22)
{
    Load();
    form->scbDuration->SetPosition(23);
    form->Kymo1->SetEndTime(form->Kymo1->EndTime() - 0.25L); // what the pan leaves
    form->Kymo1ChangedTimeScale(form->Kymo1);
    EXPECT_EQ(form->scbDuration->Position(), 22);
    // The chart's duration is set from the bar and not the other way round, so both end at the
    // same whole second.
    EXPECT_EQ(form->Kymo1->Duration(), 22 / 86400.0L);
}

TEST_F(ViewerForm, PanLeavesTheEndBarUntilItMovesAgain)
{
    Load();
    form->scbDuration->SetPosition(43200);
    form->scbRewind->SetPosition(5000);
    const Extended mapped = form->Kymo1->EndTime();
    // Moves the window without the bar, so the bar's position and the window's end no longer
    // match.
    form->Kymo1->SetEndTime(mapped - 0.25L);
    form->Kymo1ChangedTimeScale(form->Kymo1);
    EXPECT_EQ(form->scbRewind->Position(), 5000);
    // Half a day is an exact binary fraction, so reading it back from the chart gives the same
    // 43200.
    EXPECT_EQ(form->scbDuration->Position(), 43200);
    // Setting 5000 while the bar is at 5000 would be no change and have no effect, so it moves
    // away by one and returns.
    form->scbRewind->SetPosition(5001);
    form->scbRewind->SetPosition(5000);
    // The end is worked out from the position alone, so the earlier pan leaves no trace in it.
    EXPECT_EQ(form->Kymo1->EndTime(), mapped);
}

TEST(ViewerMarker, ReadoutUnderADecimalComma)
{
    // In force before the form is built, as the separator and date formats come from here.
    const ScopedRegional regional(ViewerRegional(u','));
    TForm1 form;
    // Channels 0 to 2, one for each of the three values passed to the handler below.
    form.Kymo1->SetNoOfChan(2);
    form.Kymo1->SetSelectedChan(1);
    struct Case
    {
        TDateTime Time;
        Single Value;
        const char *TimeText;
        const char *ValueText;
    };
    // Values show two decimals. A time at midnight shows the date alone, as in the second case,
    // while one second past it brings the time back.
    const Case cases[] = {
        {45658.5, 12.25f, "01.01.2025 12:00:00", "12,25"},
        {45658.0, -3, "01.01.2025", "-3,00"},
        {45659.0 + 1 / 86400.0, 234.5f, "02.01.2025 00:00:01", "234,50"},
    };
    for (const Case &c : cases) {
        // Only the middle value belongs to the selected channel 1. Reading another channel would
        // show 0 or 7.
        form.Kymo1ChangedMarker(form.Kymo1, c.Time, {0, c.Value, 7});
        EXPECT_EQ(form.Edit1->Text(), QString::fromLatin1(c.TimeText));
        EXPECT_EQ(form.Edit2->Text(), QString::fromLatin1(c.ValueText));
    }
    // The count is a highest index, so -1 leaves no channel at all, and the empty value list has
    // nothing to read.
    form.Kymo1->SetNoOfChan(-1);
    form.Kymo1ChangedMarker(form.Kymo1, 45658.0, {});
    EXPECT_EQ(form.Edit2->Text(), QString()) << "no channel, no value";
}

} // namespace
