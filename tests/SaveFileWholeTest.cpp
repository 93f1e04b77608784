// SaveFileWhole: a file replaced whole or left as it was, with the system's reason for a failure.
#include "platform/system/SaveFileWhole.h"
#include "QtPrinters.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>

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

} // namespace
