// The programs' screenshot mode: its arguments and the saved window.
#include "shared/Screenshot.h"
#include "QtPrinters.h"
#include "platform/Exception.h"
#include "platform/app/Application.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The switch and the name behind it are taken out and the other arguments keep their order. A
// switch with no name behind it is dropped as well, and ScreenshotFile then answers the same empty
// name as when there is no switch.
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
    // The check answers false twice and true from the third call on, so the loop ends with 0 only
    // if a refusal is followed by another poll.
    ScheduleScreenshot(
        &window, file, [&] { return ++polls >= 3; }, 0);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_GE(polls, 3);
    const QImage saved(file);
    // Compared with a fresh grab instead of 200 x 80, since a grab counts device pixels and is
    // larger on a scaled display.
    EXPECT_EQ(saved.size(), window.grab().size());
}

TEST(Screenshot, AFileThatCannotBeWrittenEndsWithCode1)
{
    QLabel window(QStringLiteral("x"));
    window.show();
    // The window is ready at once, so the failed write alone decides the exit code, and the loop
    // must end all the same.
    ScheduleScreenshot(
        &window, QStringLiteral("/no/such/folder/shot.png"), [] { return true; }, 0);
    EXPECT_EQ(QApplication::exec(), 1);
}

TEST(Screenshot, AnErrorMeanwhileGoesToStderrAndEndsWithCode1)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("window.png"));
    QLabel window(QStringLiteral("x"));
    window.show();
    ScheduleScreenshot(
        &window, file, [] { return true; }, 0);
    testing::internal::CaptureStderr();
    // The error comes after the scheduling but before exec(), so it has to be remembered until the
    // loop ends and make the code 1 although the picture is saved.
    Guarded(
        [] { throw EConvertError(QStringLiteral("'seven' is not a valid floating point value")); });
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              ApplicationTitle().toStdString()
                  + ": 'seven' is not a valid floating point value.\n");
    EXPECT_TRUE(QFile::exists(file)) << "the picture is still saved";
}

} // namespace
