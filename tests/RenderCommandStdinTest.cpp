// The programs reading rows from a pipe: kymo_render - draws what it held once it closed, the
// viewer's "-" shows it and its screenshot, exit codes and messages as the commands promise.
#include "ProgramRun.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts the real programs with rows on their standard input and checks exit code, error stream
// and picture. RunProgram takes program, arguments and input and returns the code and the errors,
// so the cases need no state beyond a temporary folder. These rows end without a line break, so
// the last one counts only if the end of the input closes it.
const QByteArray ThreeRows = "Time;A;B\n45658.0;1;5\n45658.5;2;6\n45659.0;3;7";

TEST(RenderCommandStdin, APipesRowsMakeAPicture)
{
    struct Case
    {
        const char *Name;
        QStringList Arguments;
        QByteArray Input;
        int Code;
        // Left empty where no message is expected; such a case does not check that the stream is
        // silent.
        QString Message; // a part of the error stream
    };
    const Case cases[] = {
        {"a header and rows, the last without its break", {}, ThreeRows, 0, {}},
        {"names given", {"--names", "A,B"}, "45658;1;2\n45659;3;4\n", 0, {}},
        {"a bad row is listed",
         {},
         "Time;A\n45658;1\n45658.5;x\n45659;3\n",
         0,
         "standard input:3: field 2: 'x' is not a valid floating point value"},
        {"a header alone", {}, "Time;A\n", 1, "standard input: no row was read"},
        {"nothing at all", {}, "", 1, "standard input: no header came"},
    };
    for (const Case &c : cases) {
        // A new folder for each case, so a picture found below cannot stem from an earlier one.
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.png"));
        const TProgramRun run
            = RunProgram(QStringLiteral(KYMO_RENDER),
                         QStringList {"-", "-o", out, "--size", "400x200"} << c.Arguments, c.Input);
        EXPECT_EQ(run.Code, c.Code) << c.Name << ": " << run.Errors.toStdString();
        EXPECT_EQ(QFile::exists(out), c.Code == 0) << c.Name;
        // Loading the file and comparing its size shows that a readable picture was written and
        // that --size was obeyed.
        if (c.Code == 0) {
            EXPECT_EQ(QImage(out).size(), QSize(400, 200)) << c.Name;
        }
        EXPECT_TRUE(run.Errors.contains(c.Message)) << c.Name << ": " << run.Errors.toStdString();
    }
}

TEST(RenderCommandStdin, NamesAreForStandardInputAlone)
{
    // Options that do not fit the source end with code 2, unlike input without rows, which ends
    // with 1.
    const TProgramRun run
        = RunProgram(QStringLiteral(KYMO_RENDER), {"log.txt", "--names", "A", "-o", "out.png"}, {});
    EXPECT_EQ(run.Code, 2);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("--names is for standard input")));
}

TEST(RenderCommandStdin, TheViewerShowsAPipesRowsInItsScreenshot)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("viewer.png"));
    const TProgramRun run
        = RunProgram(QStringLiteral(KYMO_VIEWER), {"-", "--screenshot", shot}, ThreeRows);
    EXPECT_EQ(run.Code, 0) << run.Errors.toStdString();
    // A QImage is null when the file is missing or cannot be decoded, so this covers both.
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST(RenderCommandStdin, TheViewerRefusesArgumentsThatDoNotGoTogether)
{
    // Most cases combine options that are fine by themselves; two carry a bad value, such as port
    // 70000, which is above the highest port 65535.
    const struct
    {
        QStringList Arguments;
        QString Message;
    } cases[] = {
        {{"-", "--udp", "5005"}, "more than one source given"},
        {{"--follow", "a.txt", "--csv", "b.csv"}, "a delimited log is imported alone"},
        {{"a.txt", "--names", "x"}, "--names is for a stream"},
        {{"--udp", "70000"}, "bad UDP port '70000'"},
        {{"-", "--memory", "lots"}, "bad size 'lots' for --memory"},
        {{"--address", "127.0.0.2", "-"}, "--address is for --udp"},
    };
    for (const auto &c : cases) {
        const TProgramRun run = RunProgram(QStringLiteral(KYMO_VIEWER), c.Arguments, {});
        EXPECT_EQ(run.Code, 2) << c.Arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.Errors.contains(c.Message)) << run.Errors.toStdString();
    }
}

} // namespace
