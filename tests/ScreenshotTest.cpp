// The programs' screenshot mode: its arguments and the saved window.
#include "shared/Screenshot.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The option and its value may stand anywhere after the program name, and both are taken out of
// the remaining arguments. An option without a value is removed as well and yields an empty file
// name.
TEST(Screenshot, Arguments)
{
    const struct
    {
        const char *Name;
        QStringList Args;
        QString File;
        QStringList Rest;
    } cases[] = {
        {"none", {"prog", "log.txt"}, "", {"prog", "log.txt"}},
        {"after the file",
         {"prog", "log.txt", "--screenshot", "out.png"},
         "out.png",
         {"prog", "log.txt"}},
        {"before the file",
         {"prog", "--screenshot", "out.png", "log.txt"},
         "out.png",
         {"prog", "log.txt"}},
        {"without a file name", {"prog", "--screenshot"}, "", {"prog"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ScreenshotFile(c.Args), c.File);
        EXPECT_EQ(WithoutScreenshot(c.Args), c.Rest);
    }
}

TEST(Screenshot, SavesTheWindowOnceItIsReadyAndEndsTheLoop)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("window.png"));
    QLabel window(QStringLiteral("ready"));
    window.resize(200, 80);
    window.show();
    int polls = 0;
    // The condition turns true at the third call, so a picture cannot be taken at the first look.
    ScheduleScreenshot(
        &window, file, [&] { return ++polls >= 3; }, 0);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_GE(polls, 3);
    const QImage saved(file);
    // Compared with a fresh grab and not with 200 by 80, because a screen with a scale factor
    // gives more pixels.
    EXPECT_EQ(saved.size(), window.grab().size());
}

// The event loop must end on a failed save too, or exec would never return here.
TEST(Screenshot, AFileThatCannotBeWrittenEndsWithCode1)
{
    QLabel window(QStringLiteral("x"));
    window.show();
    ScheduleScreenshot(
        &window, QStringLiteral("/no/such/folder/shot.png"), [] { return true; }, 0);
    EXPECT_EQ(QApplication::exec(), 1);
}

} // namespace
