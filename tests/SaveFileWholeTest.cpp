// SaveFileWhole: a file replaced whole or left as it was, with the system's reason for a failure.
#include "platform/system/SaveFileWhole.h"
#include "QtPrinters.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QString Message(const QString &reason)
{
    return QStringLiteral("Cannot write: ") + reason;
}

QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// Saves over a file holding "old" in a folder of its own; answers the error's message, or
// nothing, and leaves the folder's files in Files.
QString SaveOverOld(const QTemporaryDir &dir, const std::function<QString(QSaveFile &)> &write)
{
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QFile old(path);
    old.open(QIODevice::WriteOnly);
    old.write("old");
    old.close();
    try {
        SaveFileWhole(path, write, Message);
    } catch (const EWriteError &e) {
        return e.Message();
    }
    return {};
}

QStringList Files(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files);
}

TEST(SaveFileWhole, ReplacesTheFileOrLeavesItAsItWas)
{
    const struct
    {
        const char *Name;
        std::function<QString(QSaveFile &)> Write;
        const char *Error; // nullptr: written
        const char *Contents;
    } cases[] = {
        {"written",
         [](QSaveFile &f) {
             f.write("new");
             return QString();
         },
         nullptr, "new"},
        {"the writer's own failure",
         [](QSaveFile &f) {
             f.write("partial");
             return QStringLiteral("the picture has no pixels");
         },
         "Cannot write: the picture has no pixels", "old"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QTemporaryDir dir;
        EXPECT_EQ(SaveOverOld(dir, c.Write), c.Error ? QString::fromLatin1(c.Error) : QString());
        EXPECT_EQ(Contents(dir.filePath(QStringLiteral("out.txt"))), QByteArray(c.Contents));
        EXPECT_EQ(Files(dir), QStringList {QStringLiteral("out.txt")}) << "nothing left behind";
    }
}

TEST(SaveFileWhole, AFolderThatIsNotThereIsNamedByTheSystemsReason)
{
    const QTemporaryDir dir;
    try {
        SaveFileWhole(
            dir.filePath(QStringLiteral("no/such/folder/out.txt")),
            [](QSaveFile &) { return QString(); }, Message);
        ADD_FAILURE() << "written";
    } catch (const EWriteError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot write: ")))
            << qPrintable(e.Message());
        EXPECT_FALSE(e.Message().contains(QStringLiteral("Unknown error")))
            << qPrintable(e.Message());
    }
}

TEST(SaveFileWhole, OnlyARegularFileIsReplaced)
{
    const QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.filePath(QStringLiteral("null"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct
    {
        const char *Name;
        QString Path;
        const char *Reason;
    } cases[] = {
        {"a link to a device", device, "it is not a regular file"},
        {"a pipe", fifo, "it is not a regular file"},
        {"a folder", folder, "it is a folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        bool written = false;
        try {
            SaveFileWhole(
                c.Path,
                [&](QSaveFile &f) {
                    written = true;
                    f.write("new");
                    return QString();
                },
                Message);
            ADD_FAILURE() << "saved";
        } catch (const EWriteError &e) {
            EXPECT_EQ(e.Message(), Message(QString::fromLatin1(c.Reason)));
        }
        EXPECT_FALSE(written);
    }
    EXPECT_TRUE(QFileInfo(device).isSymLink()) << "the link stays";
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile()) << "the device stays";
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_EQ(Files(dir), QStringList {QStringLiteral("null")}) << "nothing left behind";
}

// Saves by write over an old file under a 16 KiB file-size limit, prints the error's message
// and exits with 0 when the old file is kept whole and the message names a reason.
[[noreturn]] void SaveUnderSizeLimit(const std::function<QString(QSaveFile &)> &write)
{
    std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails instead of ending the process
    const rlimit limit {16 << 10, 16 << 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    const QTemporaryDir dir;
    const QString message = SaveOverOld(dir, write);
    std::fprintf(stderr, "%s\n", qPrintable(message));
    const bool kept = Contents(dir.filePath(QStringLiteral("out.txt"))) == "old"
        && Files(dir) == QStringList {QStringLiteral("out.txt")};
    std::exit(kept && !message.contains(QStringLiteral("Unknown error")) ? 0 : 1);
}

// Under a file-size limit (a full disk fails the same way) the writes beyond it fail: the file
// must keep its old contents and the message give the system's reason, also when only the last
// buffered write fails, which Qt's commit alone lets through. Runs in a child process, which
// alone lives under the limit.
TEST(SaveFileWhole, AFileSizeLimitFailsWithTheSystemsReason)
{
    const struct
    {
        const char *Name;
        std::function<QString(QSaveFile &)> Write;
    } cases[] = {
        {"one large write",
         [](QSaveFile &f) {
             f.write(QByteArray(64 << 10, 'x'));
             return QString();
         }},
        {"many small writes, as an export writes its rows",
         [](QSaveFile &f) {
             for (int i = 0; i < 4000; ++i)
                 f.write("45658.25;1.5;-3\n");
             return QString();
         }},
        {"only the last buffered write beyond the limit",
         [](QSaveFile &f) {
             f.write(QByteArray(12 << 10, 'x'));
             f.flush();
             f.write(QByteArray(8 << 10, 'y')); // stays in Qt's buffer until the end
             return QString();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EXIT(SaveUnderSizeLimit(c.Write), testing::ExitedWithCode(0),
                    "Cannot write: File too large");
    }
}

// A full disk, where the test may mount one (as root): a 48 KiB tmpfs over a folder of its own.
TEST(SaveFileWhole, AFullDiskFailsWithTheSystemsReasonAndKeepsTheOldFile)
{
    const QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path());
    if (mount("tmpfs", path.constData(), "tmpfs", 0, "size=48k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString message = SaveOverOld(dir, [](QSaveFile &f) {
        for (int i = 0; i < 4000; ++i) // 64,000 bytes, as an export writes its rows
            f.write("45658.25;1.5;-3\n");
        return QString();
    });
    const QByteArray kept = Contents(dir.filePath(QStringLiteral("out.txt")));
    const QStringList files = Files(dir);
    umount2(path.constData(), MNT_DETACH);
    EXPECT_EQ(message, Message(QStringLiteral("No space left on device")));
    EXPECT_EQ(kept, QByteArray("old"));
    EXPECT_EQ(files, QStringList {QStringLiteral("out.txt")}) << "nothing left behind";
}

} // namespace
