// The viewer following a log as it is written: appended rows arrive, the window follows the
// newest sample until the user moves it and again after End, notes on the file and rejected
// rows reach the window.
#include "ViewerFixture.h"
#include "chart/Kymo.h"
#include "demo1/TRejectedRowsDialog.h"
#include "demo1/ViewerLive.h"
#include "log/LogFollower.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"

#include <QTableView>
#include <QTest>

#include <cmath>

namespace {

// The longest wait for the follower. The waits end as soon as their condition holds, so only a
// failing test takes this long.
constexpr int WaitMs = 5000;

// Rows Count rows on from day 45658 + From seconds, one a second: "time;i;2i".
std::string Rows(int From, int Count)
{
    // A second is about 0.0000116 day, so ten decimals keep the rows apart, to within some 10
    // microseconds. The decimal point matches the separator the fixture sets by default.
    std::string text;
    for (int i = From; i < From + Count; ++i)
        text += QStringLiteral("%1;%2;%3\n")
                    .arg(45658 + i / 86400.0, 0, 'f', 10)
                    .arg(i)
                    .arg(2 * i)
                    .toStdString();
    return text;
}

TDateTime RowTime(int I)
{
    // Not rounded to ten decimals as the text is, so compare it with a tolerance, not for
    // equality.
    return 45658 + I / 86400.0;
}

void Append(const QString &Path, const std::string &Bytes)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // The bytes are sure to be in the file only when f closes at the end of this function, so
    // callers wait after it returns.
    f.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
}

class ViewerFollow : public ViewerTest
{
protected:
    // A log of 100 rows, followed.
    void SetUp() override
    {
        path = WriteFile(dir, "Time;A;B\n" + Rows(0, 100));
        Guarded([&] { form->FollowFile(path); });
        ASSERT_TRUE(form->Following());
    }

    // Appends rows From .. From+Count-1 (From: the rows in the chart) and waits until the last
    // of them is in the chart.
    bool AppendAndWait(int From, int Count)
    {
        Append(path, Rows(From, Count));
        // Indexes start at 0, so From 100 and Count 50 wait for index 149. The test is for
        // equality: a wrong From, or rows stored twice, makes the wait run out. The event loop
        // runs meanwhile, which lets the window take in the rows.
        return QTest::qWaitFor([&] { return form->Kymo1->GetChanLastIdx(1) == From + Count - 1; },
                               WaitMs);
    }

    // Exact equality holds because the window's end is the newest sample's own time, not one
    // computed from it.
    bool WindowOnNewest() const { return form->Kymo1->EndTime() == form->Kymo1->GetLastTime(); }
    QString FollowText() const { return form->StatusBar1->PanelText(TForm1::FollowPanel); }

    QTemporaryDir dir;
    QString path;
};

TEST_F(ViewerFollow, AppendedRowsArriveAndTheWindowFollowsThem)
{
    const Extended duration = form->Kymo1->Duration();
    ASSERT_TRUE(AppendAndWait(100, 50));
    // The tolerance is 0.0864 seconds, well below the second between two rows, so a neighbouring
    // row would fail.
    EXPECT_NEAR(form->Kymo1->GetLastTime(), RowTime(149), 1e-6);
    EXPECT_TRUE(form->FollowsNewest());
    EXPECT_TRUE(WindowOnNewest());
    EXPECT_EQ(form->Kymo1->Duration(), duration); // the window slides, as the live demo's
    EXPECT_TRUE(form->Follow1->Checked());
    // Only rows that came by following count here, not the 100 of the import.
    EXPECT_TRUE(FollowText().startsWith(QStringLiteral("50 rows read")))
        << FollowText().toStdString();
    EXPECT_TRUE(FollowText().contains(TForm1::FollowingText)) << FollowText().toStdString();
    EXPECT_EQ(errors.Texts(), QStringList());
}

TEST_F(ViewerFollow, AUserMoveHoldsTheWindowAndEndFollowsAgain)
{
    ASSERT_TRUE(AppendAndWait(100, 10));
    QTest::keyClick(form->Kymo1, Qt::Key_Left); // pans a tenth back
    EXPECT_FALSE(form->FollowsNewest());
    const Extended end = form->Kymo1->EndTime();
    ASSERT_TRUE(AppendAndWait(110, 10));
    // Ten rows have arrived by now, so an unchanged end shows that the window was held and not
    // merely idle.
    EXPECT_EQ(form->Kymo1->EndTime(), end);
    EXPECT_FALSE(FollowText().contains(TForm1::FollowingText)) << FollowText().toStdString();
    EXPECT_TRUE(form->Following()); // the rows still come
    QTest::keyClick(form->Kymo1, Qt::Key_End);
    EXPECT_TRUE(form->FollowsNewest());
    EXPECT_TRUE(WindowOnNewest());
    ASSERT_TRUE(AppendAndWait(120, 10));
    EXPECT_TRUE(WindowOnNewest());
}

TEST_F(ViewerFollow, TheEndTimeBarShortOfItsMaximumHoldsTheWindowAtItFollows)
{
    ASSERT_TRUE(AppendAndWait(100, 10));
    // Setting the position from code moves the window as a drag of the bar would.
    form->scbRewind->SetPosition(form->scbRewind->Max() / 2);
    EXPECT_FALSE(form->FollowsNewest());
    form->scbRewind->SetPosition(form->scbRewind->Max());
    EXPECT_TRUE(form->FollowsNewest());
    EXPECT_TRUE(WindowOnNewest());
}

TEST_F(ViewerFollow, AShortenedFileIsToldInTheStatusBar)
{
    ASSERT_TRUE(AppendAndWait(100, 10));
    // Two rows are far shorter than the 110 read so far, which is how the file shows that it was
    // cut.
    WriteFile(dir, "Time;A;B\n" + Rows(500, 2)); // truncated in place, then written anew
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return form->StatusBar1->PanelText(TForm1::NotePanel) == TLogFollower::NoteShortened;
        },
        WaitMs));
    // Row 501 is the last of the new text, so reading went on from the new content. It has a wait
    // of its own, so the test doesn't rely on the note and the rows coming together.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(form->Kymo1->GetLastTime() - RowTime(501)) < 1e-6; }, WaitMs));
}

TEST_F(ViewerFollow, RejectedRowsAreListedAndTheRowsGoOn)
{
    // One bad field rejects the whole row, although its time and B are readable. The next good row
    // therefore still gets index 100.
    Append(path, "45658.5;oops;1\n");
    ASSERT_TRUE(AppendAndWait(100, 5)); // the row is not stored: 105 rows
    // The pointer is waited for first, since the checks below go through it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->RejectedRowsDialog != nullptr; }, WaitMs));
    EXPECT_TRUE(form->RejectedRows1->isEnabled());
    EXPECT_TRUE(form->RejectedRowsDialog->isVisible());
    const QAbstractItemModel &rows = *form->RejectedRowsDialog->tvRows->model();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.index(0, 0).data().toString(), QStringLiteral("102")); // header, 100 rows
    // Fields count from 1 with the time as the first, so A is 2.
    EXPECT_EQ(rows.index(0, 2).data().toString(), QStringLiteral("2"));   // A's field
    EXPECT_TRUE(form->Following());
    EXPECT_TRUE(FollowText().contains(QStringLiteral("1 rejected"))) << FollowText().toStdString();
}

TEST_F(ViewerFollow, TheMenuStopsAndResumesWithoutDoublingRows)
{
    ASSERT_TRUE(AppendAndWait(100, 10));
    form->Follow1->trigger();
    EXPECT_FALSE(form->Following());
    EXPECT_FALSE(form->Follow1->Checked());
    // Written while nothing follows the file, so these rows can reach the chart only through the
    // import below.
    Append(path, Rows(110, 10));
    form->Follow1->trigger(); // imports the file again, then follows it
    ASSERT_TRUE(form->Following());
    // Starting from 120 proves that the 110 old rows and the 10 missed ones are there once each:
    // doubled rows would put the last index past 124.
    ASSERT_TRUE(AppendAndWait(120, 5));
    EXPECT_EQ(form->Kymo1->GetChanLastIdx(0), 124);
    EXPECT_EQ(errors.Texts(), QStringList());
}

TEST_F(ViewerFollow, ANewImportEndsTheFollowing)
{
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("Time;C\n" + std::string("45658;1\n45659;2\n")).c_str());
    // Closing writes out the buffered text before the import opens the file.
    f.close();
    Import(other);
    EXPECT_FALSE(form->Following());
    Append(path, Rows(100, 5));
    // Rows that must not come can't be waited for, so three polling periods give a follower that
    // still ran the time to add them.
    QTest::qWait(3 * TLogFollower::PollMs);
    // The two rows of the other file and none of the five appended ones.
    EXPECT_EQ(form->Kymo1->GetChanLastIdx(0), 1);
    EXPECT_EQ(form->Kymo1->GetChanName(0), QStringLiteral("C"));
}

TEST(ViewerFollowStart, TheMenuIsForAnOpenLogOfTheViewersOwnFormat)
{
    // Declared before the form, so the settings are in force while the form is built and until it
    // is destroyed.
    ScopedRegional regional(ViewerRegional(u'.'));
    TForm1 form;
    EXPECT_FALSE(form.Follow1->isEnabled());
    QTemporaryDir dir;
    Guarded([&] { form.ImportFile(WriteFile(dir, "Time;A\n45658;1\n45659;2\n")); });
    EXPECT_TRUE(form.Follow1->isEnabled());
    // An import makes following possible but doesn't start it.
    EXPECT_FALSE(form.Follow1->Checked());
}

} // namespace
