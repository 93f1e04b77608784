// The viewer's import of files that are valid but unusual (short, negative, constant, foreign
// names, huge values, times out of order, growing while read) and of files that are no logs at
// all (a FIFO, a device, over-long lines).
#include "ViewerFixture.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"
#include "shared/MyRadioGroup.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cfloat>
#include <string>
#include <utility>

#include <sys/stat.h>

namespace {

// Gives each test a folder for its own files, so a log can be written down as bytes and imported
// in one call. Panel reads the status bar, where the tests look for the outcome: panel 1 tells the
// file's state, panel 3 the rows read and panel 5 the time scanned. The errors the import shows
// are collected by the shared fixture.
class ViewerUnusualFile : public ViewerTest
{
protected:
    void ImportBytes(const std::string &bytes) { Import(WriteFile(dir, bytes)); }
    QString Panel(int i) const { return form->StatusBar1->PanelText(i); }

    QTemporaryDir dir;
};

TEST_F(ViewerUnusualFile, ALogUnderAMinuteOpensOverItsWholeSpan)
{
    Import(DataFile("short_span.txt")); // 25 seconds
    EXPECT_TRUE(errors.shown.empty()) << errors.Texts().join(u'|').toStdString();
    const TKymo &k = *form->Kymo1;
    EXPECT_EQ(form->scbDuration->Max(), 60) << "the least maximum the bar takes: its page size";
    EXPECT_EQ(form->scbDuration->Position(), 60);
    EXPECT_EQ(k.StartTime(), 45658.0L);
    // The file's time is stored as a double, so the expected value is a double widened to
    // Extended. The duration below is the difference from that stored number and not 0.0003
    // itself. It stays at the file's own span although the bar stands at 60.
    EXPECT_EQ(k.EndTime(), static_cast<Extended>(45658.0003));
    EXPECT_EQ(k.Duration(), static_cast<Extended>(45658.0003) - 45658);
    EXPECT_EQ(Panel(1), QStringLiteral("File Closed ..."));
    EXPECT_EQ(Panel(3), QStringLiteral(" Have read in 3 records of 3 rows ..."));
    // 0.0003 of a day is 25.92 seconds, and the panel drops the fraction.
    EXPECT_EQ(Panel(5), QStringLiteral(" Scanned time 0 day(s), 00:00:25"));
    EXPECT_EQ(form->ChanSel->Item(0), QStringLiteral("0 - A")) << "the list is rebuilt";
}

TEST_F(ViewerUnusualFile, ScalesShowNegativeAndConstantChannels)
{
    // Channel 1 is selected after the import; the others keep what the import set.
    ImportBytes("Time;Neg;Level;Sine;Zero;Five\n"
                "1;-20;5;-1;0;5\n"
                "2;-10;6;1;0;5\n"
                "3;-15;7;0;0;5\n");
    ASSERT_TRUE(errors.shown.empty()) << errors.Texts().join(u'|').toStdString();
    // The import leaves a margin of 1% of each end's own size, outwards: the maximum of -10 gives
    // -10 + 0.1 = -9.9 and the minimum of -20 gives -20 - 0.2 = -20.2. A constant 5 gets 4.95 to
    // 5.05. For a channel of zeros that margin would be nothing, so it gets -1 to 1.
    const struct
    {
        int Chan;
        Single Max, Min;
    } cases[] = {{0, -9.9f, -20.2f}, {2, 1.01f, -1.01f}, {3, 1, -1}, {4, 5.05f, 4.95f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(form->Kymo1->GetChanName(c.Chan).toStdString());
        EXPECT_EQ(form->Kymo1->GetChanScaleMax(c.Chan), c.Max);
        EXPECT_EQ(form->Kymo1->GetChanScaleMin(c.Chan), c.Min);
    }

    form->ChanSel->SetItemIndex(0); // -20 … -10
    // The button uses a margin of 10%: -10 + 1 = -9 and -20 - 2 = -22.
    form->btnOptimizeScaleClick(form->btnOptimizeScale);
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(0), -9.0f);
    EXPECT_EQ(form->Kymo1->GetChanScaleMin(0), -22.0f);
}

// With the 1% margin, 3.4e38 would become about 3.43e38. That is above FLT_MAX, about 3.403e38,
// and would overflow to infinity, so the scale ends at the largest finite value instead.
TEST_F(ViewerUnusualFile, ValuesAtTheEdgeOfTheFloatRangeGetClampedScales)
{
    ImportBytes("Time;Huge;Level;Tiny\n1;3.4e38;1;-3.4e38\n2;1;2;-1\n");
    EXPECT_TRUE(errors.shown.empty()) << errors.Texts().join(u'|').toStdString();
    EXPECT_EQ(form->Kymo1->GetChanScaleMax(0), FLT_MAX);
    EXPECT_EQ(form->Kymo1->GetChanScaleMin(2), -FLT_MAX);
    EXPECT_EQ(form->Kymo1->Duration(), 1.0L);
}

TEST_F(ViewerUnusualFile, NamesInWindows1252OrUtf8WithByteOrderMark)
{
    // The first text is split after \xB0 because a hex escape takes in every hex digit that
    // follows, and the C of the unit is one. A lone \xB0 is not valid UTF-8, whereas the second
    // text spells the same signs in two bytes each.
    const std::pair<const char *, std::string> cases[] = {
        {"Windows-1252",
         "Time;Temp \xB0"
         "C;Rain \xB5m\n1;2;3\n2;3;4\n"},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBFTime;Temp \xC2\xB0"
         "C;Rain \xC2\xB5m\n1;2;3\n2;3;4\n"},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        ImportBytes(bytes);
        EXPECT_EQ(form->Kymo1->GetChanName(0), QStringLiteral("Temp °C"));
        EXPECT_EQ(form->Kymo1->GetChanName(1), QStringLiteral("Rain µm"));
        EXPECT_EQ(form->ChanSel->Item(0), QStringLiteral("0 - Temp °C"));
    }
    EXPECT_TRUE(errors.shown.empty()) << errors.Texts().join(u'|').toStdString();
}

TEST_F(ViewerUnusualFile, TimesOutOfOrderStillGetAWindowAndAWord)
{
    // The window runs from the least to the greatest time, not from the first row to the last: the
    // times 1, 2, 1 give 1 to 2. Equal times in a row still count as ordered. The last case is the
    // longest span given in days, 2958466 + 693593 = 3652059; the one before it goes beyond that
    // and gets words instead.
    const struct
    {
        const char *Name;
        std::string Bytes;
        Extended Start, End;
        const char *Scanned;
    } cases[] = {
        {"decreasing", "Time;A\n3;1\n2;2\n1;3\n", 1, 3,
         " Scanned time 2 day(s), 00:00:00, unordered"},
        {"back to the first time", "Time;A\n1;1\n2;2\n1;3\n", 1, 2,
         " Scanned time 1 day(s), 00:00:00, unordered"},
        {"repeated but in order", "Time;A\n1;1\n1;2\n2;3\n", 1, 2,
         " Scanned time 1 day(s), 00:00:00"},
        {"a span beyond the calendar", "Time;A\n-1e300;1\n1e300;2\n", -1e300, 1e300,
         " Scanned time beyond the calendar (more than 3652059 days)"},
        {"the calendar's whole span", "Time;A\n-693593;1\n2958466;2\n", -693593, 2958466,
         " Scanned time 3652059 day(s), 00:00:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ImportBytes(c.Bytes);
        EXPECT_TRUE(errors.shown.empty()) << errors.Texts().join(u'|').toStdString();
        EXPECT_EQ(form->Kymo1->StartTime(), c.Start);
        EXPECT_EQ(form->Kymo1->EndTime(), c.End);
        EXPECT_EQ(Panel(5), QString::fromLatin1(c.Scanned));
    }
}

TEST_F(ViewerUnusualFile, RowsAppendedWhileReadingAreNotTakenAndDropNothing)
{
    constexpr int Rows = 30000; // more than the reader's buffer holds, so appended rows reach it
    std::string bytes = "Time;A\n";
    for (int i = 0; i < Rows; ++i)
        bytes += std::to_string(40000 + i) + ';' + std::to_string(i) + '\n';
    const QString path = WriteFile(dir, bytes);
    bool appended = false;
    // Appends to the file while the import is reading it, at the first progress text. The index
    // and the text are tested before the flag is set, so another panel's change can't use up the
    // one chance.
    QObject::connect(form->StatusBar1, &TStatusBar::PanelTextChanged, form.get(),
                     [&](int index, const QString &text) {
                         if (index != 3 || !text.startsWith(QStringLiteral(" Have read "))
                             || std::exchange(appended, true))
                             return;
                         QFile f(path);
                         f.open(QIODevice::Append);
                         for (int i = 0; i < 50; ++i)
                             f.write(QByteArray::number(90000 + i) + ";-1\n");
                     });
    Import(path);
    ASSERT_TRUE(appended);
    EXPECT_TRUE(errors.shown.empty()) << errors.Texts().join(u'|').toStdString();
    const TKymo &k = *form->Kymo1;
    // The appended rows have the value -1 and times from 90000. Had they been stored, the last
    // index would be higher, or the oldest rows would have been pushed out and the first time
    // would no longer be 40000.
    EXPECT_EQ(k.GetChanLastIdx(0), Rows - 1);
    EXPECT_EQ(k.GetChanSample(0, 0).Time, 40000) << "the first row is still there";
    EXPECT_EQ(k.GetChanSample(0, Rows - 1).Value, Rows - 1);
    EXPECT_EQ(Panel(3), QStringLiteral(" Have read in 30001 records of 30001 rows ..."));
}

TEST_F(ViewerUnusualFile, FilesThatAreNoLogsFailWithAClearMessage)
{
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so an import
    // that did so would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString longLine = WriteFile(dir, "Time;A\n1;" + std::string(17 << 20, '5') + "\n2;3\n");
    const std::pair<QString, const char *> cases[] = {
        {fifo, "Not a regular file."},
        {QStringLiteral("/dev/zero"), "Not a regular file."},
        {longLine, "Line 2 is longer than 16 MB."},
    };
    for (const auto &[path, message] : cases) {
        SCOPED_TRACE(path.toStdString());
        // The recorder is shared by the cases, so the error of the previous one has to go first.
        errors.shown.clear();
        Import(path);
        EXPECT_EQ(errors.Texts(), QStringList {QString::fromLatin1(message)});
        // After a failure the form must not be left in its importing state.
        EXPECT_FALSE(form->Importing());
    }
}

} // namespace
