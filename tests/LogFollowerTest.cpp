// TLogFollower: a log imported, then followed while a writer appends to it, cuts it, rotates it
// or deletes it; rows appended during the import's second pass come through following.
#include "log/LogFollower.h"
#include "LiveLogFixture.h"
#include "log/LineReader.h"
#include "log/LogImport.h"
#include "log/SemicolonFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The import and the followers are given this same object, so a row is parsed by the same rules
// whichever of them reads it.
const TSemicolonFormat Format(u'.');

// Rows First .. First+Count-1 of one channel whose value repeats the time.
std::string Rows(int First, int Count)
{
    std::string rows;
    for (int i = First; i < First + Count; ++i)
        rows += std::to_string(i) + ';' + std::to_string(i) + '\n';
    return rows;
}

std::vector<TDateTime> Times(int First, int Count)
{
    std::vector<TDateTime> times;
    for (int i = First; i < First + Count; ++i)
        times.push_back(i);
    return times;
}

// A log in a folder of its own, written as a writer writes: appends, each with one call.
class Log
{
public:
    // FDir is built before this body runs, so the path already lies in an existing folder.
    explicit Log(const std::string &bytes) { Write(Path(), bytes, O_TRUNC); }
    QString Path() const { return FDir.filePath(QStringLiteral("log.txt")); }

    void Append(const std::string &bytes) const { Append(Path(), bytes); }
    static void Append(const QString &path, const std::string &bytes)
    {
        Write(path, bytes, O_APPEND);
    }
    // Written anew in place: the same file, cut to nothing first.
    void Rewrite(const std::string &bytes) const { Write(Path(), bytes, O_TRUNC); }

private:
    // Opens, writes once and closes on each call, so no bytes wait in a buffer of the writer when
    // it returns. O_APPEND puts them at the file's current end, O_TRUNC empties the file first,
    // and O_CREAT makes a missing one. A failed ASSERT leaves only this function, not the test
    // that called it.
    static void Write(const QString &path, const std::string &bytes, int mode)
    {
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC | mode, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    QTemporaryDir FDir;
};

// A log imported into a sink and followed from there, its notes recorded.
class LogFollowerTest : public testing::Test
{
protected:
    // Following starts at the line count the import gave to SizeBuffers, header included: 101
    // after a header and 100 rows. Lines written after that count are left to the follower. OnNote
    // is set before Start so that no early note is lost. A failed ASSERT returns from this helper
    // only.
    void ImportAndFollow(const Log &log, TImportEvents events = {})
    {
        TLogImport import(sink, std::move(events), &Format);
        ASSERT_TRUE(import.Run(log.Path()));
        follower.OnNote = [this](const QString &text) { notes << text; };
        follower.Start(log.Path(), sink.SizedLines);
    }

    RecordingSink sink;
    // Built from the sink and so declared after it: members are destroyed in reverse order, the
    // follower before its sink.
    TLogFollower follower {sink, Format};
    QStringList notes;
};

TEST_F(LogFollowerTest, RowsWrittenInPiecesArriveOnceAndInOrder)
{
    const Log log("Time;A\n" + Rows(0, 100));
    ImportAndFollow(log);
    // The thread touches only the file, never the sink. Row 100 is "100;100\n", 8 bytes, and goes
    // out as "100;" and "100\n".
    std::thread writer([&] {
        // Each row in two writes with a pause between, so that a wake may find half a row.
        for (int i = 100; i < 400; ++i) {
            const std::string row = Rows(i, 1);
            log.Append(row.substr(0, row.size() / 2));
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            log.Append(row.substr(row.size() / 2));
        }
    });
    // EXPECT and not ASSERT: returning here would destroy a thread that is still joinable, which
    // ends the program.
    EXPECT_TRUE(WaitFor([&] { return sink.Times.size() >= 400; }));
    writer.join();
    // Only followed rows count here: 400 less the 100 imported.
    EXPECT_TRUE(WaitFor([&] { return follower.RowsRead() == 300; }, 2000));
    // InSequence compares the exact count, so a row given twice fails here although the wait for
    // "at least 400" lets it through.
    EXPECT_TRUE(sink.InSequence(0, 400));
    EXPECT_EQ(follower.RejectedCount(), 0);
    EXPECT_TRUE(follower.Following());
    EXPECT_TRUE(notes.isEmpty()) << notes.join(u'\n').toStdString();
}

TEST_F(LogFollowerTest, WhatBecomesOfTheFile)
{
    struct Case
    {
        const char *Name;
        std::function<void(const Log &)> Change;
        QStringList Notes;
        std::vector<TDateTime> Rows; // after the 15 of before
        bool Following;
    };
    // Rewrite creates a missing file, so after a rename or a remove this makes a new file under
    // the old name.
    const auto create = [](const Log &log, const std::string &bytes) { log.Rewrite(bytes); };
    const auto remove = [](const Log &log) { std::remove(QFile::encodeName(log.Path())); };
    const Case cases[] = {
        {"cut and written again in place",
         [&](const Log &log) { log.Rewrite("Time;A\n" + Rows(100, 3)); },
         {TLogFollower::NoteShortened},
         {100, 101, 102},
         true},
        {"rotated: renamed, a last row into the old file, a new file",
         [&](const Log &log) {
             // The old file still grows after it has lost its name: row 15 must be read from it
             // before rows 200 and 201 of the new one.
             const QString old = log.Path() + QStringLiteral(".1");
             std::rename(QFile::encodeName(log.Path()), QFile::encodeName(old));
             Log::Append(old, Rows(15, 1) + "16;"); // the open line is no row
             create(log, "Time;A\n" + Rows(200, 2));
         },
         {TLogFollower::NoteReplaced},
         {15, 200, 201},
         true},
        {"deleted", remove, {TLogFollower::NoteDeleted}, {}, false},
        {"deleted and created again at once",
         [&](const Log &log) {
             // The event loop does not run between the two calls, and the pair must be told as one
             // replacement, not as a deletion.
             remove(log);
             create(log, "Time;A\n" + Rows(300, 1));
         },
         {TLogFollower::NoteReplaced},
         {300},
         true},
        {"replaced by a log of other channels",
         [&](const Log &log) {
             // The header names B where the import saw A: following ends with the second note, and
             // row 400 must not reach the sink.
             remove(log);
             create(log, "Time;B\n" + Rows(400, 1));
         },
         {TLogFollower::NoteReplaced, TLogFollower::NoteHeaderChanged},
         {},
         false},
    };
    for (const Case &c : cases) {
        RecordingSink target;
        TLogFollower following(target, Format);
        QStringList told;
        following.OnNote = [&](const QString &text) { told << text; };
        const Log log("Time;A\n" + Rows(0, 10));
        TLogImport(target, {}, &Format).Run(log.Path());
        following.Start(log.Path(), target.SizedLines);
        log.Append(Rows(10, 5));
        // Shows that following works before the file is changed; otherwise the five rows and the
        // change could be met together.
        ASSERT_TRUE(WaitFor([&] { return target.Times.size() == 15; })) << c.Name;
        c.Change(log);
        std::vector<TDateTime> rows = Times(0, 15);
        rows.insert(rows.end(), c.Rows.begin(), c.Rows.end());
        // Notes and rows must match at the same moment. The checks below repeat the comparison so
        // that a failure prints which of them differs.
        EXPECT_TRUE(WaitFor([&] { return told == c.Notes && target.Times == rows; })) << c.Name;
        EXPECT_EQ(told, c.Notes) << c.Name;
        EXPECT_EQ(target.Times, rows) << c.Name;
        EXPECT_EQ(following.Following(), c.Following) << c.Name;
    }
}

TEST_F(LogFollowerTest, RowsAppendedDuringTheImportsSecondPassComeThroughFollowing)
{
    const Log log("Time;A\n" + Rows(0, 3000));
    bool secondPass = false;
    bool appended = false;
    TImportEvents events;
    // isFields comes after the first pass has counted the lines (3001 here), so progress told from
    // then on belongs to the second pass.
    events.OnStatus = [&](TImportStatus status, const QString &) {
        secondPass = secondPass || status == isFields;
    };
    events.OnProgress = [&](int) {
        if (secondPass && !appended) {
            log.Append(Rows(3000, 50));
            appended = true;
        }
    };
    ImportAndFollow(log, events);
    ASSERT_TRUE(appended);
    EXPECT_EQ(sink.Times.size(), 3000u); // the import took the rows its first pass counted
    EXPECT_TRUE(WaitFor([&] { return sink.Times.size() >= 3050; }));
    EXPECT_TRUE(sink.InSequence(0, 3050));
}

TEST_F(LogFollowerTest, ALastLineTheImportTookWithoutItsBreakIsNotTakenAgain)
{
    const Log log("Time;A\n" + Rows(0, 5) + "5;5");
    ImportAndFollow(log);
    ASSERT_EQ(sink.Times.size(), 6u);
    // Of that line only "5\n" is new. It must be dropped up to its break, so that row 6 is the
    // first row followed.
    log.Append("5\n" + Rows(6, 1)); // the line the import took now reads "5;55"
    EXPECT_TRUE(WaitFor([&] { return sink.Times.size() >= 7; }));
    EXPECT_TRUE(sink.InSequence(0, 7));
    // The times alone would not show a changed value: row 5 keeps the 5 it was imported with, and
    // nothing comes between "finish" and row 6.
    EXPECT_EQ(sink.Calls.mid(sink.Calls.size() - 3), QStringList({"row 5 5", "finish", "row 6 6"}));
}

TEST_F(LogFollowerTest, ARowThatDoesNotConvertIsListedAndFollowingGoesOn)
{
    const Log log("Time;A\n" + Rows(0, 2));
    ImportAndFollow(log);
    std::vector<TRejectedRow> told;
    follower.OnRejected = [&](const TRejectedRow &row) { told.push_back(row); };
    log.Append("x;1\n" + Rows(2, 1));
    EXPECT_TRUE(WaitFor([&] { return sink.Times.size() >= 3; }));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].Line, 4);
    EXPECT_EQ(told[0].Offset, 15);
    EXPECT_EQ(told[0].Column, 0);
    EXPECT_EQ(told[0].Reason, "'x' is not a valid floating point value");
    EXPECT_EQ(follower.RejectedCount(), 1);
    EXPECT_TRUE(sink.InSequence(0, 3));
}

TEST_F(LogFollowerTest, AFileThatCannotBeOpenedIsAnError)
{
    const QTemporaryDir dir;
    EXPECT_THROW(follower.Start(dir.filePath(QStringLiteral("none.txt")), 1), EInOutError);
    // A path that exists but is a folder must fail in the same way as a missing file.
    EXPECT_THROW(follower.Start(dir.path(), 1), EInOutError);
    EXPECT_FALSE(follower.Following());
}

} // namespace
