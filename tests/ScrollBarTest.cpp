/*
 * Drives TScrollBar both ways it can move: through its setters, as code does, and through Qt's
 * slider calls and actions, as a user does. The Bar fixture records the position at each OnChange,
 * and tests clear that record before a step to see that step's calls alone. Setters clamp a
 * position into the range but throw for a range that cannot hold the page. A drag ends a page
 * short of Max, and a handler's exception reaches the caller of a setter but the error box after a
 * user's move.
 */
#include "platform/Widgets/ScrollBar.h"
#include "QtPrinters.h"
#include "platform/app/Application.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// A bar like the viewer's duration bar, recording the position at every OnChange.
struct Bar
{
    Bar()
    {
        // The order is position, Min, Max. OnChange is set last, so this setup leaves no entry in
        // changes; it captures this, so a Bar must stay where it was made.
        b.SetParams(10, 10, 86399);
        b.SetPageSize(60);
        b.SetLargeChange(25);
        b.OnChange = [this](QObject *sender) {
            EXPECT_EQ(sender, &b);
            changes.push_back(b.Position());
        };
    }
    TScrollBar b;
    std::vector<int> changes;
};

TEST(ScrollBar, Defaults)
{
    TScrollBar b;
    EXPECT_EQ(b.Min(), 0);
    EXPECT_EQ(b.Max(), 100);
    EXPECT_EQ(b.Position(), 0);
    EXPECT_EQ(b.PageSize(), 0);
    EXPECT_EQ(b.LargeChange(), 1);
    EXPECT_EQ(b.SmallChange(), 1);
    EXPECT_EQ(b.orientation(), Qt::Horizontal);
}

// The steps share one bar, so each starts where the one before ended and their order matters. Max
// 3600 pulls the position down from 86399, raising Max again does not bring it back, and Min 4000
// then pushes it up from 3600. In the last step the page of 60 is still set, so position plus page
// would not fit an int.
TEST(ScrollBar, CodeClampsAndRaisesOnEveryStoredChange)
{
    struct Step
    {
        const char *Name;
        void (*Act)(TScrollBar &);
        int Position;
        bool Raised;
    };
    const Step steps[] = {
        {"position inside", [](TScrollBar &b) { b.SetPosition(5400); }, 5400, true},
        {"same position", [](TScrollBar &b) { b.SetPosition(5400); }, 5400, false},
        {"below Min clamps", [](TScrollBar &b) { b.SetPosition(-7); }, 10, true},
        {"beyond Max clamps", [](TScrollBar &b) { b.SetPosition(INT_MAX); }, 86399, true},
        {"beyond Max again", [](TScrollBar &b) { b.SetPosition(90000); }, 86399, false},
        {"Max below the position", [](TScrollBar &b) { b.SetMax(3600); }, 3600, true},
        {"Max above the position", [](TScrollBar &b) { b.SetMax(259197); }, 3600, false},
        {"Min above the position", [](TScrollBar &b) { b.SetMin(4000); }, 4000, true},
        {"position to the integer end", [](TScrollBar &b) { b.SetParams(INT_MAX, 10, INT_MAX); },
         INT_MAX, true},
    };
    Bar bar;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.Name);
        bar.changes.clear();
        s.Act(bar.b);
        EXPECT_EQ(bar.b.Position(), s.Position);
        EXPECT_EQ(bar.b.value(), s.Position) << "the thumb shows the position";
        EXPECT_EQ(bar.changes, s.Raised ? std::vector<int> {s.Position} : std::vector<int> {});
    }
}

TEST(ScrollBar, RefusesAMaxBelowMinOrPageSize)
{
    Bar bar;
    bar.b.SetPosition(100);
    // With Min 10 and a page of 60, 59 is above Min but smaller than the page, 9 is just below Min
    // and -1 is negative. A refused value must leave Max and the position as they were and raise
    // nothing.
    for (const int max : {59, 9, -1}) {
        bar.changes.clear();
        try {
            bar.b.SetMax(max);
            FAIL() << max << " accepted";
        } catch (const EInvalidOperation &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Scrollbar property out of range"));
        }
        EXPECT_EQ(bar.b.Max(), 86399);
        EXPECT_EQ(bar.b.Position(), 100);
        EXPECT_TRUE(bar.changes.empty());
    }
    EXPECT_NO_THROW(bar.b.SetMax(60));
    EXPECT_THROW(bar.b.SetPageSize(52), EInvalidOperation) << "Max - Min + 1 is 51";
}

TEST(ScrollBar, DraggingStopsAPageShortOfMaxWhileArrowsReachIt)
{
    Bar bar;
    bar.b.setSliderDown(true);
    bar.b.setSliderPosition(86399);
    // The last page starts at 86399 - 60 + 1 = 86340, where a drag stops.
    EXPECT_EQ(bar.b.Position(), 86340);
    EXPECT_EQ(bar.b.DragMax(), 86340);
    bar.b.setSliderPosition(5000);
    EXPECT_EQ(bar.b.Position(), 5000);
    bar.b.setSliderDown(false);
    // Letting the thumb go adds no third entry.
    EXPECT_EQ(bar.changes, (std::vector<int> {86340, 5000}));

    // One step below Max: the first arrow step reaches 86399, the second has nowhere to go and
    // must not raise OnChange.
    bar.b.SetPosition(86398);
    bar.changes.clear();
    bar.b.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.b.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.b.Position(), 86399);
    EXPECT_EQ(bar.changes, std::vector<int> {86399});
    bar.b.triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(bar.b.Position(), 86374) << "LargeChange 25";

    TScrollBar noPage; // PageSize 0: a drag reaches Max
    noPage.setSliderDown(true);
    noPage.setSliderPosition(100);
    EXPECT_EQ(noPage.Position(), 100);
}

TEST(ScrollBar, ErrorOfAUserMoveGoesToTheErrorBox)
{
    QStringList shown;
    SetErrorBoxHook([&](const QString &, const QString &text) { shown << text; });
    Bar bar;
    bar.b.OnChange = [](QObject *) { throw Exception(QStringLiteral("handler failed")); };
    // Qt does not support exceptions passing through its signal delivery, so the bar has to catch
    // this one itself.
    bar.b.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(shown, QStringList {QStringLiteral("handler failed.")});
    EXPECT_THROW(bar.b.SetPosition(500), Exception)
        << "a change made in code reports to its caller";
    // The hook refers to the local list, so it must be gone before the test returns.
    SetErrorBoxHook({});
}

} // namespace
