// Both programs' windows on a small screen (1024 x 700) with as many channels as their lists
// take, and the viewer's status texts at the window's own size.
#include "ErrorBoxRecorder.h"
#include "QtPrinters.h"
#include "demo1/TKymo_Demo1_Unit1.h"
#include "demo2/TKymo_Demo2_Unit1.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/text/Regional.h"
#include "shared/MyRadioGroup.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>

namespace {

// A window's frame and title bar on a usual desktop: 887 x 592 outside for 879 x 558 inside.
constexpr QSize Screen {1024, 700};
// Widget sizes leave the frame out, so this is added before comparing with Screen. That leaves
// 1016 x 666 for a window's own contents.
constexpr QSize Frame {8, 34};

// Checks both the least size the user could shrink the window to and the height it really opens
// at. The window is shown and pending events run first, so that layouts are settled when the sizes
// are read.
void ExpectFitsTheScreen(QMainWindow &window)
{
    window.show();
    QApplication::processEvents();
    // Takes the larger of the layout's need and the explicitly set minimum, separately for width
    // and height, so neither can hide the other.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    EXPECT_LE(least.width() + Frame.width(), Screen.width());
    EXPECT_LE(least.height() + Frame.height(), Screen.height());
    EXPECT_LE(window.height() + Frame.height(), Screen.height()) << "the window did not grow";
}

// The list scrolls, and its last entry can be scrolled into view.
void ExpectScrollingList(TMyRadioGroup *list)
{
    // QScrollArea puts its widget inside a viewport, so the area is the list's grandparent. The
    // check for null ends only this helper, not the calling test.
    auto *area = qobject_cast<QScrollArea *>(list->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // Qt's default margin of 50 pixels is added around the button, so showing the last one should
    // carry the bar right to its maximum.
    area->ensureWidgetVisible(list->Buttons(list->Count() - 1));
    EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
}

// Imports a generated text file: a heading with Time and Channel 0 to Channel 49, then three rows
// for the days 45658 to 45660. Channel i holds i * row, so the first row is all zeros and the last
// value of the third is 98.
TEST(WindowFit, ViewerWithFiftyChannels)
{
    const ErrorBoxRecorder errors;
    TForm1 form;
    std::string bytes = "Time";
    for (int i = 0; i < 50; ++i)
        bytes += ";Channel " + std::to_string(i);
    bytes += '\n';
    for (int row = 0; row < 3; ++row) {
        bytes += std::to_string(45658 + row);
        for (int i = 0; i < 50; ++i)
            bytes += ';' + std::to_string(i * row);
        bytes += '\n';
    }
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fifty.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Closing flushes the buffered bytes, so the import reads the complete file.
    file.close();
    form.ImportFile(path);
    ASSERT_TRUE(errors.shown.empty());
    ASSERT_EQ(form.ChanSel->Count(), 50);
    ExpectFitsTheScreen(form);
    ExpectScrollingList(form.ChanSel);
}

// The channel list has to follow the spin box at once: its count is checked before any events are
// processed.
TEST(WindowFit, LiveDemoWithFiftyChannels)
{
    const ErrorBoxRecorder errors;
    TForm_Demo2 form;
    form.pbsChannels->SetAsInteger(50);
    ASSERT_EQ(form.ChanSel->Count(), 50);
    ExpectFitsTheScreen(form);
    ExpectScrollingList(form.ChanSel);
    EXPECT_TRUE(errors.shown.empty());
}

// Whether hovering over the middle of a panel shows a tool tip, and which.
QString ToolTipOver(TStatusBar &bar, int panel)
{
    // The panel's left edge is the sum of the shown widths before it; for panel 2 these are the
    // widths of panels 0 and 1.
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += bar.ShownWidth(i);
    const QPoint pos(left + bar.ShownWidth(panel) / 2, bar.height() / 2);
    // Sending the event directly avoids the hover delay and the need for a real mouse position. No
    // visible tip gives an empty string.
    QHelpEvent help(QEvent::ToolTip, pos, bar.mapToGlobal(pos));
    QApplication::sendEvent(&bar, &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

// Each set of texts must fit its panels without a tool tip, since a tip is taken as the sign of a
// shortened text. Panel 0 keeps its own text but is checked as well.
TEST(WindowFit, ViewerStatusTextsReadWholeAtTheStoredSize)
{
    TForm1 form;
    form.show();
    QApplication::processEvents();
    TStatusBar &bar = *form.StatusBar1;
    // Panels 1 to 5 as logs leave them, with the longest numbers they reach.
    const struct
    {
        const char *Name;
        QStringList Texts;
    } cases[] = {
        {"five years of exchange rates",
         {QStringLiteral("File Closed ..."), QStringLiteral("No of fields :0"),
          QStringLiteral(" Have read in 62497 records of 62497 rows ..."),
          QStringLiteral("Duration : 1826 dag, 23:59:59"),
          QStringLiteral(" Scanned time 1826 day(s), 23:59:59")}},
        {"2,000 channels being read",
         {QStringLiteral("Readning file ..."), QStringLiteral("No of fields :1999"),
          QStringLiteral(" Have read 10000 rows of 100000"),
          QStringLiteral("Duration : 1826 dag, 23:59:59"),
          QStringLiteral(" Scanned time 1826 day(s), 23:59:59")}},
        {"times out of order",
         {QStringLiteral("File Closed ..."), QStringLiteral("No of fields :4"),
          QStringLiteral(" Have read in 1462 records of 1462 rows ..."),
          QStringLiteral("Duration : 1460 dag, 23:59:59"),
          QStringLiteral(" Scanned time 1460 day(s), 00:00:00, unordered")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        for (int i = 1; i <= 5; ++i)
            bar.SetPanelText(i, c.Texts[i - 1]);
        int total = 0;
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            total += bar.ShownWidth(i);
            EXPECT_EQ(ToolTipOver(bar, i), QString()) << "nothing is cut short";
        }
        // The six panels together fill the bar exactly, with no gap and nothing pushed past its
        // right edge.
        EXPECT_EQ(total, bar.width());
    }
    // The long texts must not have widened the window to make room for themselves.
    EXPECT_EQ(form.width(), 879);

    form.resize(500, form.height()); // narrower than the texts: cut short, whole as a tool tip
    QApplication::processEvents();
    // The bar still holds the texts of the last case, so panel 5 is compared with that case's
    // fifth text.
    EXPECT_EQ(ToolTipOver(bar, 5), cases[2].Texts[4]);
}

} // namespace
