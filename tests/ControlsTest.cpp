// Events of the controls for changes made in code and by the user.
#include "QtPrinters.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/ColorBox.h"
#include "platform/Widgets/ComboBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/MainMenu.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/ProgressBar.h"
#include "platform/Widgets/RadioGroup.h"
#include "platform/Widgets/StatusBar.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A set to the same text raises nothing, so of the two calls with "Flow" just the first is seen.
// The handler reads the text while it runs, which also proves that the new text is already in
// place when the event comes.
TEST(Edit, OnChangeFollowsTextChanges)
{
    TEdit edit;
    QStringList seen;
    edit.OnChange = [&](QObject *) { seen << edit.Text(); };
    edit.SetText(QStringLiteral("Flow"));
    edit.SetText(QStringLiteral("Flow"));
    EXPECT_EQ(edit.cursorPosition(), 0) << "a text set in code shows from its start";
    // SetText leaves the cursor at 0, where Backspace would delete nothing. From the end it takes
    // the "w" and leaves "Flo".
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(seen, (QStringList {QStringLiteral("Flow"), QStringLiteral("Flo")}));
}

// The event follows a change of state, whoever makes it. A new box is unchecked, so
// SetChecked(false) changes nothing and stays silent.
TEST(CheckBox, OnClickFollowsStateChanges)
{
    TCheckBox box(QStringLiteral("Enabled"));
    int clicks = 0;
    box.OnClick = [&](QObject *) { ++clicks; };
    box.SetChecked(false);
    EXPECT_EQ(clicks, 0);
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    // click() turns the checked box off and must count once, from 1 to 2. A handler run for both
    // the toggle and the click would give 3.
    box.click();
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 2);
}

TEST(ComboAndColorBox, CodeRaisesNothingTheUserRaisesOnChange)
{
    TComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    TColorBox colors;
    int changes = 0;
    // Both controls share one counter, so a single check of 0 covers all the calls made in code,
    // and the final 2 is one event from each.
    combo.OnChange = colors.OnChange = [&](QObject *) { ++changes; };
    combo.SetItemIndex(1);
    // The list has the indexes 0 and 1. An index past its end clears the selection instead of
    // being clamped, unlike in TRadioGroup.
    combo.SetItemIndex(7);
    EXPECT_EQ(combo.ItemIndex(), -1);
    colors.SetSelected(clBlue);
    EXPECT_EQ(colors.Selected(), clBlue);
    EXPECT_EQ(changes, 0);
    // QComboBox emits activated when the user picks an item, so emitting it here stands for that
    // choice without opening a popup.
    emit combo.activated(0);
    emit colors.activated(9);
    EXPECT_EQ(colors.Selected(), clBlue) << "the signal alone selects nothing";
    EXPECT_EQ(changes, 2);
}

TEST(ColorBox, StandardColoursAndACustomOne)
{
    TColorBox colors;
    EXPECT_EQ(colors.count(), 16);
    EXPECT_EQ(colors.itemText(9), QStringLiteral("Red"));
    colors.SetSelected(clRed);
    EXPECT_EQ(colors.currentIndex(), 9);
    // This colour is not among the 16 standard ones, so it is added as item 17 and selected.
    // Setting it again must find that item, or the list would grow with each call.
    colors.SetSelected(clSkyBlue);
    EXPECT_EQ(colors.count(), 17);
    EXPECT_EQ(colors.Selected(), clSkyBlue);
    colors.SetSelected(clSkyBlue);
    EXPECT_EQ(colors.count(), 17) << "added once";
}

// What the user's double-click delivers: a click, then the double-click and its release (at
// the widget's centre unless a point is given).
void DoubleClick(QWidget *w, QPoint at = QPoint())
{
    // This first click selects the item, so the double-click reaches a button that is already
    // checked. The expected order of events, click before double-click, rests on this.
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// A group of three items whose events are logged in order.
struct Group
{
    // The handlers keep a pointer to this object, so a Group must stay where it was built and must
    // not be copied or moved.
    Group()
    {
        for (const char *item : {"0 - A", "1 - B", "2 - C"})
            g.AddItem(QString::fromLatin1(item));
        // The index is read when the event fires, so "click 2" in the log also shows that the
        // group had updated ItemIndex before it raised the event.
        g.OnClick = [this](QObject *) { log << QStringLiteral("click %1").arg(g.ItemIndex()); };
        // The buttons exist once their items are added, so this loop has to come after the one
        // above. Each handler takes its own copy of i, as the loop variable is gone when it runs.
        for (int i = 0; i < g.Count(); ++i)
            g.Buttons(i)->OnDblClick
                = [this, i](QObject *) { log << QStringLiteral("dbl %1").arg(i); };
    }
    TRadioGroup g {QStringLiteral("Channels")};
    QStringList log;
};

TEST(RadioGroup, ItemIndexInCodeClampsAndRaisesOnAChangeToAnItem)
{
    // Each step holds the index set, the index expected and the event expected, with nullptr for
    // none. The steps share one group, so each starts from the state the last one left: 9 is
    // clamped to 2, the last of three items, and -5 clears the selection without an event.
    const std::tuple<int, int, const char *> steps[] = {
        {1, 1, "click 1"}, {1, 1, nullptr}, {9, 2, "click 2"}, {-5, -1, nullptr}, {0, 0, "click 0"},
    };
    Group group;
    for (const auto &[set, index, event] : steps) {
        group.log.clear();
        group.g.SetItemIndex(set);
        EXPECT_EQ(group.g.ItemIndex(), index) << set;
        EXPECT_EQ(group.log, event ? QStringList {QString::fromLatin1(event)} : QStringList {})
            << set;
        // The buttons must agree with ItemIndex. With an index of -1 this demands that no button
        // is checked.
        for (int i = 0; i < group.g.Count(); ++i)
            EXPECT_EQ(group.g.Buttons(i)->isChecked(), i == index);
    }
}

TEST(RadioGroup, ClicksAndDoubleClicks)
{
    Group group;
    group.g.show();
    QTest::mouseClick(group.g.Buttons(1), Qt::LeftButton);
    QTest::mouseClick(group.g.Buttons(1), Qt::LeftButton);
    EXPECT_EQ(group.log, QStringList {QStringLiteral("click 1")})
        << "the selected item raises nothing";
    group.log.clear();
    // Item 1 is selected here, so the first click moves the selection to item 2 and logs it. The
    // double-click then adds its own event and no second click.
    DoubleClick(group.g.Buttons(2));
    EXPECT_EQ(group.log, (QStringList {QStringLiteral("click 2"), QStringLiteral("dbl 2")}));
    EXPECT_TRUE(group.g.Buttons(2)->isChecked());
    EXPECT_FALSE(group.g.Buttons(1)->isChecked());
}

// A row's blank part, right of its short caption, once belonged to the group: a click there
// selected nothing and a double-click there went to the item already selected.
TEST(RadioGroup, TheRowsWholeWidthBelongsToItsItem)
{
    Group group;
    group.g.resize(144, 200);
    group.g.show();
    group.g.SetItemIndex(0);
    TRadioButton *row = group.g.Buttons(1);
    // The test needs a blank part to click on. Were the row just as wide as its caption, the point
    // below would hit the caption and the test would prove nothing.
    ASSERT_GT(row->width(), row->sizeHint().width() + 20) << "the row spans the group";
    const QPoint blank(row->width() - 3, row->height() / 2);
    group.log.clear();
    QTest::mouseClick(row, Qt::LeftButton, {}, blank);
    EXPECT_EQ(group.log, QStringList {QStringLiteral("click 1")});
    EXPECT_EQ(group.g.ItemIndex(), 1);
    group.log.clear();
    TRadioButton *other = group.g.Buttons(2);
    // The point is taken from this row's own size: 3 pixels inside its right edge, at half its
    // height.
    DoubleClick(other, QPoint(other->width() - 3, other->height() / 2));
    EXPECT_EQ(group.log, (QStringList {QStringLiteral("click 2"), QStringLiteral("dbl 2")}));
    EXPECT_EQ(group.g.ItemIndex(), 2);
    // The first press on a neighbouring row: the double-click still selects its own item first.
    group.log.clear();
    // No click comes first here. Item 2 is selected, so the double-click event has to select item
    // 0 by itself before it raises its own event.
    QTest::mouseDClick(group.g.Buttons(0), Qt::LeftButton, {}, blank);
    QTest::mouseRelease(group.g.Buttons(0), Qt::LeftButton, {}, blank);
    EXPECT_EQ(group.log, (QStringList {QStringLiteral("click 0"), QStringLiteral("dbl 0")}));
}

TEST(RadioGroup, ItemsAndButtons)
{
    Group group;
    group.g.SetItemIndex(2);
    // The selection above has logged a click. Clearing it lets the later check for an empty log
    // cover SetItem, the font and colour calls and ClearItems.
    group.log.clear();
    TRadioButton *button = group.g.Buttons(1);
    group.g.SetItem(1, QStringLiteral("1 - Flo"));
    // Changing the text keeps the button object, so handlers, fonts and colours set on it are not
    // lost.
    EXPECT_EQ(group.g.Buttons(1), button);
    EXPECT_EQ(button->text(), QStringLiteral("1 - Flo"));
    button->SetFontColor(clRed);
    button->SetFontStyle(true, true);
    button->SetColor(clSkyBlue);
    EXPECT_EQ(button->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(button->Bold() && button->Italic());
    EXPECT_EQ(button->palette().color(QPalette::Window), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(group.g.Buttons(3), nullptr);
    EXPECT_EQ(group.g.Buttons(-1), nullptr);
    // Item 2 is still selected here. Emptying the list resets the index to -1 and raises no event.
    group.g.ClearItems();
    EXPECT_EQ(group.g.Count(), 0);
    EXPECT_EQ(group.g.ItemIndex(), -1);
    EXPECT_TRUE(group.log.isEmpty());
    group.g.SetItemIndex(0);
    EXPECT_EQ(group.g.ItemIndex(), -1) << "an empty list stays unselected";
}

TEST(RadioGroup, ManyItemsAddedAtOnceAreShownInOrderAfterOneLayout)
{
    TRadioGroup g {QStringLiteral("Channels")};
    g.show();
    g.AddItem(QStringLiteral("first"));
    QStringList texts;
    for (int i = 0; i < 300; ++i)
        texts << QString::number(i);
    g.AddItems(texts);
    // "first" and 300 added texts make 301 items. The last index is therefore 300, and it holds
    // the text "299".
    g.SetItemIndex(300);
    // Qt posts layout requests as events, so positions are valid after these have been processed.
    QApplication::processEvents();
    ASSERT_EQ(g.Count(), 301);
    EXPECT_EQ(g.Item(300), QStringLiteral("299"));
    EXPECT_TRUE(g.Buttons(300)->isVisible());
    EXPECT_TRUE(g.Buttons(300)->isChecked());
    EXPECT_GT(g.Buttons(300)->y(), g.Buttons(299)->y()) << "laid out below the one before";
    g.ClearItems();
    // The second round catches a layout that was put off for the first batch and never started
    // again: the new button has to lie at the very top of the contents.
    g.AddItems({QStringLiteral("again")});
    QApplication::processEvents();
    EXPECT_EQ(g.Buttons(0)->y(), g.Buttons(0)->parentWidget()->layout()->contentsRect().y())
        << "the layout runs again after the list was emptied";
}

TEST(StatusBar, NumberedPanels)
{
    TStatusBar bar;
    bar.SetPanelWidths({150, 150, 150, 200, 150, 200});
    // The spy is set up after the widths, so it counts text changes alone. Of the three calls
    // below one counts: the second repeats the text, and panel 6 does not exist, as six panels
    // have the indexes 0 to 5.
    QSignalSpy spy(&bar, &TStatusBar::PanelTextChanged);
    bar.SetPanelText(3, QStringLiteral("Have scanned 100 rows ..."));
    bar.SetPanelText(3, QStringLiteral("Have scanned 100 rows ..."));
    bar.SetPanelText(6, QStringLiteral("nowhere"));
    EXPECT_EQ(bar.PanelCount(), 6);
    EXPECT_EQ(bar.PanelWidth(3), 200);
    EXPECT_EQ(bar.PanelText(3), QStringLiteral("Have scanned 100 rows ..."));
    EXPECT_EQ(bar.PanelText(6), QString());
    EXPECT_EQ(spy.count(), 1);
}

TEST(StatusBar, PanelWidthsFitTheBarAndTheTexts)
{
    const std::vector<int> own = {150, 150, 150, 200, 150, 200}; // 1000 pixels
    // In the narrower case the texts need 758 of 879 pixels, which leaves 121. The panels lack
    // 142, 50, 50, 0, 50 and 0 of their own widths, 292 in all. The first gets 142 * 121 / 292 =
    // 58 and becomes 66, those lacking 50 get 20 each, and the 3 pixels lost in rounding down go
    // to the last, 200 to 203. The sum is again 879.
    const struct
    {
        const char *Name;
        std::vector<int> Needed;
        int Available;
        std::vector<int> Shown;
    } cases[] = {
        {"room for all: own widths, the last takes the rest",
         {8, 8, 8, 8, 8, 8},
         1100,
         {150, 150, 150, 200, 150, 300}},
        {"a text wider than its panel widens it",
         {8, 8, 8, 300, 8, 8},
         1100,
         {150, 150, 150, 300, 150, 200}},
        {"narrower bar: texts first, the rest as each lacks its own width",
         {8, 100, 100, 250, 100, 200},
         879,
         {66, 120, 120, 250, 120, 203}},
        {"narrower than the texts: in proportion",
         {100, 100, 100, 100, 100, 100},
         300,
         {50, 50, 50, 50, 50, 50}},
        {"no room at all", {8, 8, 8, 8, 8, 8}, 0, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FitPanelWidths(own, c.Needed, c.Available), c.Shown);
    }
    EXPECT_TRUE(FitPanelWidths({}, {}, 100).empty());
}

TEST(ProgressBar, PositionStaysInRange)
{
    TProgressBar bar;
    bar.SetMax(31);
    bar.SetPosition(40);
    EXPECT_EQ(bar.Position(), 31);
    // Lowering the maximum has to pull the position down with it, from 31 to 0. With an empty
    // range a step then has nowhere to go.
    bar.SetMax(0);
    EXPECT_EQ(bar.Position(), 0);
    bar.SetStep(1);
    bar.StepIt();
    EXPECT_EQ(bar.Position(), 0);
}

// A window with a menu command on Ctrl+X, an edit that cuts on the same key and a button.
struct MenuWindow
{
    // The window owns the menu, the item and the column with its two children through Qt's parent
    // links, so the raw pointers need no delete. The click handler holds a pointer to this object,
    // which must not be copied.
    MenuWindow()
    {
        menu = new TMainMenu(&window);
        window.setMenuBar(menu);
        item = new TMenuItem(QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), &window);
        menu->AddMenu(QStringLiteral("&File"))->addAction(item);
        // The window gets the action as well as the menu, since Qt looks up a shortcut through the
        // widgets an action was added to.
        window.addAction(item);
        auto *column = new QWidget(&window);
        auto *layout = new QVBoxLayout(column);
        layout->addWidget(edit = new TEdit(column));
        layout->addWidget(other = new QPushButton(QStringLiteral("other"), column));
        window.setCentralWidget(column);
        item->OnClick = [this](QObject *) { ++clicks; };
    }
    QMainWindow window;
    TMainMenu *menu;
    TMenuItem *item;
    TEdit *edit;
    QPushButton *other;
    int clicks = 0;
};

TEST(MenuItem, CheckMarkIsTheHandlers)
{
    MenuWindow w;
    w.item->SetChecked(true);
    // A checkable QAction flips its mark when triggered. Here the mark must still be set
    // afterwards, so changing it is left to OnClick, which in this window merely counts.
    w.item->trigger();
    EXPECT_EQ(w.clicks, 1);
    EXPECT_TRUE(w.item->Checked());
    EXPECT_TRUE(w.item->isChecked()) << "choosing the item leaves the check mark alone";
}

// Ctrl+X cuts in a text field, read-only or not, and is the menu's command everywhere else.
TEST(MenuItem, EditingKeysGoToTheFocusedFieldOtherKeysToTheMenu)
{
    MenuWindow w;
    w.window.show();
    w.window.activateWindow();
    // Focus and shortcuts work in an active window alone. Without one the key checks below would
    // say nothing, so the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));

    w.edit->SetText(QStringLiteral("text"));
    w.edit->setFocus();
    w.edit->selectAll();
    // In Qt a focused widget may claim a key before shortcuts are tried. The field must do so
    // here, or the menu's command would run and the text would stay.
    QTest::keyClick(w.edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.clicks, 0);
    EXPECT_EQ(w.edit->Text(), QString()) << "cut";
    QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.edit->Text(), QStringLiteral("text")) << "undone";

    // The undo has brought the text back, so the unchanged text below shows that nothing was cut,
    // while the count of 0 shows that the key did not fall through to the menu.
    w.edit->setReadOnly(true);
    w.edit->selectAll();
    QTest::keyClick(w.edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.clicks, 0) << "a read-only field keeps the key too";
    EXPECT_EQ(w.edit->Text(), QStringLiteral("text"));

    // The same key on a widget that does not edit text reaches the menu, which proves that the
    // shortcut worked all along.
    w.other->setFocus();
    QTest::keyClick(w.other, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.clicks, 1);
}

} // namespace
