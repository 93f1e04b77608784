// The viewer following a delimited log after its import, as File -> Follow and the command line
// ask, and reading delimited rows from a pipe.
#include "ViewerFixture.h"
#include "chart/Kymo.h"
#include "demo1/ViewerLive.h"
#include "log/CsvOptions.h"
#include "platform/Widgets/MenuItem.h"

#include "ProgramRun.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The file is closed when f goes out of scope, so the bytes are written out by the time this
// returns and a follower can see them.
void Append(const QString &Path, const std::string &Bytes)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
}

TEST_F(ViewerTest, AnImportedDelimitedLogIsFollowedUnderItsOptions)
{
    // The options are set by hand to match the small log below: 45658 is a day count and 1,5 uses
    // a decimal comma. Rows appended later can only be read if following keeps these same options.
    TCsvOptions options;
    options.Separator = ';';
    options.DecimalMark = ',';
    options.UnitsRow = true;
    options.TimeFormat = TTimeFormat::Days;
    const QTemporaryDir dir;
    const QString path = WriteFile(dir, "t;A\nd;V\n45658;1,5\n");
    Guarded([&] { form->ImportCsv(path, options); });
    ASSERT_TRUE(form->Follow1->isEnabled());
    Guarded([&] { form->FollowClick(nullptr); });
    ASSERT_TRUE(form->Following());
    // One append brings three kinds of row: a good one, one whose time "x" is not a number, and
    // one with an empty value. The second is rejected and counted, the third still becomes a
    // sample.
    Append(path, "45659;2,5\nx;3\n45660;\n");
    // Three samples: the import's, the row after it and the empty field's gap.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Kymo1->GetChanLastIdx(0) == 2; }, 5000));
    EXPECT_EQ(form->Kymo1->GetChanMaxValue(0), 2.5f); // the empty field's gap the third sample
    EXPECT_EQ(form->Live()->RejectedCount(), 1);
}

TProgramRun RunViewer(const QStringList &Arguments, const QByteArray &Input)
{
    return RunProgram(QStringLiteral(KYMO_VIEWER), Arguments, Input);
}

// Runs the real program for each case, since the exit code and the error output are what is
// tested. Rows from a pipe need their separator, decimal mark and time format given; the other
// refusals concern a missing header, columns given by name and a stream mixed with an import.
TEST(ViewerCsvStream, DelimitedRowsFromAPipeAndTheOptionsTheyNeed)
{
    const struct
    {
        QStringList Arguments;
        int Code;
        QString Message;
    } cases[] = {
        {{"-", "--sep", ",", "--decimal", ".", "--time-format", "iso"}, 0, {}},
        {{"-", "--sep", ","}, 2, "need --sep, --decimal and --time-format"},
        {{"-", "--sep", ",", "--decimal", ".", "--time-format", "iso", "--header", "no"},
         2,
         "need their header"},
        {{"-", "--sep", ",", "--decimal", ".", "--time-format", "iso", "--columns", "A"},
         2,
         "given by number"},
        {{"--csv", "-", "-"}, 2, "imported alone"},
    };
    // The quoted note contains a line break, so the first record spans two lines, and the second
    // record has an empty value. Both must pass in the one case that succeeds.
    const QByteArray input = "time,A,note\n2025-01-01T00:00:00,1,\"two\nlines\"\n"
                             "2025-01-01T00:00:01,,x\n2025-01-01T00:00:02,3,x\n";
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString shot = dir.filePath(QStringLiteral("viewer.png"));
        const TProgramRun run = RunViewer(c.Arguments + QStringList {"--screenshot", shot}, input);
        EXPECT_EQ(run.Code, c.Code)
            << c.Arguments.join(u' ').toStdString() << ": " << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(c.Message)) << run.Errors.toStdString();
        // The screenshot doubles as proof of the outcome: it loads as an image exactly when the
        // program ended with code 0. The directory is new for each case, so no earlier picture can
        // be mistaken for this one.
        EXPECT_EQ(QImage(shot).isNull(), c.Code != 0) << c.Arguments.join(u' ').toStdString();
    }
}

} // namespace
