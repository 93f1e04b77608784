// The headless render: its arguments, exit codes, messages and the picture it writes.
#include "render/RenderCommand.h"
#include "QtPrinters.h"
#include "TestData.h"
#include "TestRegional.h"
#include "chart/Kymo.h"
#include "demo1/TKymo_Demo1_Unit1.h"
#include "platform/text/Regional.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Exercises the render command from its argument parser to the finished picture. The fixture runs
// RenderCommand in process, keeps its output in messages and writes pictures to a temporary
// folder. Pictures are compared with those of the viewer's form and with a stored one, and failing
// runs must leave none behind. The helpers that the command is built from, which enable channels,
// arrange them and fit the window, are also tested directly on a chart.
class RenderCommandTest : public testing::Test
{
protected:
    int Run(QStringList args)
    {
        messages.clear();
        QTextStream stream(&messages);
        const int code = RenderCommand(args, stream);
        stream.flush();
        return code;
    }
    QString Out(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    ScopedRegional regional {WithDecimalSeparator(u'.')};
    QTemporaryDir dir;
    QString messages;
};

TEST(RenderOptions, Arguments)
{
    // The size cases probe two limits separately. 32768x8192 is exactly 268435456 pixels and
    // passes; 32769x100 breaks the side limit alone, and 20000x20000, with 400000000 pixels,
    // breaks the pixel limit alone.
    const struct
    {
        const char *Name;
        QStringList Args;
        // Stated separately from Message, which is empty for the valid cases and then matches any
        // error text.
        bool Valid;
        const char *Message; // part of the error
    } cases[] = {
        {"file and picture", {"log.txt", "-o", "out.png"}, true, ""},
        {"every option",
         {"-o", "o.svg", "--size", "640x480", "--channels", "0,2", "--from", "45658", "--to",
          "2025-01-02T06:00", "log.txt"},
         true,
         ""},
        {"no picture", {"log.txt"}, false, "no picture file"},
        {"no log", {"-o", "out.png"}, false, "no log file"},
        {"option without value", {"log.txt", "-o"}, false, "-o needs a value"},
        {"bad size", {"log.txt", "-o", "o.png", "--size", "640"}, false, "bad size"},
        {"zero size", {"log.txt", "-o", "o.png", "--size", "0x10"}, false, "bad size"},
        {"largest size", {"log.txt", "-o", "o.png", "--size", "32768x8192"}, true, ""},
        {"a side beyond the limit",
         {"log.txt", "-o", "o.png", "--size", "32769x100"},
         false,
         "at most 32768 a side and 268435456 pixels"},
        {"pixels beyond the limit",
         {"log.txt", "-o", "o.png", "--size", "20000x20000"},
         false,
         "bad size"},
        {"bad channels", {"log.txt", "-o", "o.png", "--channels", "1,x"}, false, "bad channel"},
        {"overlay, log scales and a fitted window",
         {"log.txt", "-o", "o.png", "--overlay", "--log", "1", "--fit", "window"},
         true,
         ""},
        {"log scales of every channel", {"log.txt", "-o", "o.png", "--log", "all"}, true, ""},
        {"bad log channels", {"log.txt", "-o", "o.png", "--log", "a"}, false, "for --log"},
        {"fit to what", {"log.txt", "-o", "o.png", "--fit", "all"}, false, "bad --fit 'all'"},
        {"negative channel", {"log.txt", "-o", "o.png", "--channels", "-1"}, false, "bad channel"},
        {"bad time", {"log.txt", "-o", "o.png", "--from", "yesterday"}, false, "bad time"},
        {"time beyond the double range",
         {"log.txt", "-o", "o.png", "--to", "1e309"},
         false,
         "bad time"},
        {"time beyond it below", {"log.txt", "-o", "o.png", "--from", "-1e309"}, false, "bad time"},
        {"window backwards",
         {"log.txt", "-o", "o.png", "--from", "45659", "--to", "45658"},
         false,
         "--from must lie before --to"},
        {"unknown option", {"log.txt", "-o", "o.png", "--colour"}, false, "unknown option"},
        {"two logs", {"a.txt", "b.txt", "-o", "o.png"}, false, "more than one"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QString error;
        const auto o = ParseRenderOptions(c.Args, error);
        EXPECT_EQ(o.has_value(), c.Valid) << qPrintable(error);
        EXPECT_TRUE(error.contains(QLatin1String(c.Message))) << qPrintable(error);
    }
    QString error;
    // Index 1 is the case "every option"; a case inserted before it would shift the index and make
    // the checks below read other arguments.
    const auto o = ParseRenderOptions(cases[1].Args, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Input, QStringLiteral("log.txt"));
    EXPECT_EQ(o->Output, QStringLiteral("o.svg"));
    EXPECT_EQ(o->Size, QSize(640, 480));
    EXPECT_EQ(o->Channels, (std::vector<int> {0, 2}));
    EXPECT_EQ(o->From, 45658.0);
    // 2025-01-02 is day 45659, and 06:00 adds a quarter of a day.
    EXPECT_EQ(o->To, 45659.25);
    // Switches that were not given stay off.
    EXPECT_FALSE(o->Overlay || o->LogScale || o->FitWindow);
    const auto more = ParseRenderOptions(
        {"log.txt", "-o", "o.png", "--overlay", "--log", "1,3", "--fit", "window"}, error);
    ASSERT_TRUE(more);
    // --log with a list turns on the log scale and also keeps the channels it is for.
    EXPECT_TRUE(more->Overlay && more->LogScale && more->FitWindow);
    EXPECT_EQ(more->LogChannels, (std::vector<int> {1, 3}));
}

TEST(RenderOptions, Times)
{
    // Times are days counted from 1899-12-30, so 2025-01-01 is 45658; 12:00 adds 0.5 and 18:00
    // adds 0.75. Days and hours that do not exist, such as 30 February or 24:00, give no value,
    // and neither does a decimal comma.
    const struct
    {
        const char *Text;
        std::optional<TDateTime> Days;
    } cases[] = {
        {"45658.5", 45658.5},
        {"2025-01-01", 45658.0},
        {"2025-01-01T12:00", 45658.5},
        {"2025-01-01 18:00:00", 45658.75},
        {"1899-12-30", 0.0},
        {"2025-02-30", std::nullopt},
        {"2025-01-01T24:00", std::nullopt},
        {"45658,5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseRenderTime(QString::fromLatin1(c.Text)), c.Days) << c.Text;
}

TEST_F(RenderCommandTest, WritesThePictureTheViewerWouldShow)
{
    // Logs of three, two and one channel (whose one channel the viewer's list selects, and so
    // draws thicker), with and without a time span.
    for (const char *log : {"three_channels.txt", "three_rows.txt", "span_1_5_days.txt",
                            "header_only.txt", "scale_2_to_50.txt"}) {
        SCOPED_TRACE(log);
        EXPECT_EQ(Run({DataFile(log), "-o", Out("log.png"), "--size", "640x360"}), reOk)
            << qPrintable(messages);
        // A log without data makes an empty picture, and says why. Its window is the clock's,
        // which has moved on by the time the viewer draws its own: the grids need not agree.
        const bool data = QLatin1String(log) != QLatin1String("header_only.txt");
        // Messages must be empty exactly when the log has data: a clean render says nothing.
        EXPECT_EQ(messages.isEmpty(), data) << qPrintable(messages);
        const QImage picture(Out("log.png"));
        // Holds for the log without data too, whose picture must still have the full size asked
        // for.
        ASSERT_EQ(picture.size(), QSize(640, 360));
        if (!data)
            continue;
        // The same import in the viewer with every channel switched on, shown as the render
        // shows several channels.
        TForm1 form;
        form.ImportFile(DataFile(log));
        // NoOfChan is the highest channel index, not the count, hence the <=.
        for (int c = 0; c <= form.Kymo1->NoOfChan(); ++c)
            form.Kymo1->SetChanEnabled(c, true);
        // Called after the channels are switched on, because the arrangement depends on how many
        // are enabled.
        ShowSeveralChannels(*form.Kymo1, false);
        // Both sides need the same pixel format, as QImage treats pictures of different formats as
        // unequal; a loaded PNG may come in another one.
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), form.Kymo1->Picture(640, 360));
    }
}

// The README's example, pixel for pixel as the picture in docs/ that the command made before.
TEST_F(RenderCommandTest, DrawsTheReadmesWeatherPictureAlike)
{
    // Channels, window and size must stay as they are, since the stored picture was made with
    // them.
    ASSERT_EQ(Run({QStringLiteral(KYMO_DOCS "/weather.txt"), "-o", Out("weather.png"), "--channels",
                   "1,2", "--from", "2013-06-01", "--to", "2013-09-01", "--size", "1000x400"}),
              reOk)
        << qPrintable(messages);
    const QImage expected(QStringLiteral(KYMO_DOCS "/render-weather.png"));
    // Catches a missing reference picture here, before it would look like a drawing error.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(QImage(Out("weather.png")).convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32));
}

TEST_F(RenderCommandTest, ChannelsAndWindowChooseWhatIsDrawn)
{
    ASSERT_EQ(Run({DataFile("three_channels.txt"), "-o", Out("all.png")}), reOk);
    ASSERT_EQ(Run({DataFile("three_channels.txt"), "-o", Out("one.png"), "--channels", "1"}), reOk);
    // The window is cut on both sides: the data runs from 45658 to 45661, the picture from 45658.5
    // to 45660.
    ASSERT_EQ(Run({DataFile("three_channels.txt"), "-o", Out("window.png"), "--from", "45658.5",
                   "--to", "45660"}),
              reOk);
    const QImage all(Out("all.png")), one(Out("one.png")), window(Out("window.png"));
    // No --size was given, so this is the default size.
    EXPECT_EQ(all.size(), QSize(1200, 600));
    // Shows that the options have an effect, not that the result is right; the comparisons with
    // other pictures do that.
    EXPECT_NE(all, one);
    EXPECT_NE(all, window);
}

TEST_F(RenderCommandTest, AWindowWithoutSamplesIsWarnedOf)
{
    // three_channels.txt runs from 45658 (2025-01-01) to 45661 (2025-01-04).
    const struct
    {
        const char *Name;
        QStringList Window;
        // An empty text stands for a warning of which only the beginning is checked. The gap from
        // 45659.25 to 45659.75 lies inside the data but holds no sample, so it is warned of; a
        // window starting at 45661 has the last sample on its edge, which counts as inside.
        const char *Warning; // nullptr: none
    } cases[] = {
        {"after the data",
         {"--from", "2030-01-01", "--to", "2030-01-02"},
         "render: warning: no sample lies in the window from 01.01.2030 to 02.01.2030; the data "
         "runs from 01.01.2025 to 04.01.2025\n"},
        {"between two samples", {"--from", "45659.25", "--to", "45659.75"}, ""},
        {"an end on a sample", {"--from", "45661", "--to", "45662"}, nullptr},
        {"the whole data", {}, nullptr},
    };
    // The warning writes its dates in the regional short format, so the format is fixed here to
    // make the expected text exact. These settings replace those of the fixture for this test.
    TRegionalSettings dates = WithDecimalSeparator(u'.');
    dates.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    dates.DateSeparator = u'.';
    const ScopedRegional dated(dates);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Run(QStringList {DataFile("three_channels.txt"), "-o", Out("w.png")} + c.Window),
                  reOk);
        if (!c.Warning)
            EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages);
        else if (*c.Warning)
            EXPECT_EQ(messages, QString::fromLatin1(c.Warning));
        else
            EXPECT_TRUE(messages.startsWith(QStringLiteral("render: warning: no sample lies")))
                << qPrintable(messages);
        // The warning does not stop the render, so the picture is there in each case.
        EXPECT_TRUE(QFile::exists(Out("w.png")));
    }
}

TEST_F(RenderCommandTest, FailuresExitWithTheirCodeAndWriteNothing)
{
    const QString bad = DataFile("fails_at_line_7.txt");
    const struct
    {
        const char *Name;
        QStringList Args;
        int Code;
        // Left empty where the wording is not fixed; then the messages need only contain the path
        // of the picture.
        QString Message; // the whole first line of the messages
    } cases[] = {
        {"row fails at line 7",
         {bad, "-o", Out("bad.png")},
         reImportFailed,
         "render: " + bad + ":7: 'seven' is not a valid floating point value"},
        {"missing log",
         {Out("none.txt"), "-o", Out("none.png")},
         reImportFailed,
         "render: " + Out("none.txt") + ": File not found"},
        {"a folder for the log",
         {dir.path(), "-o", Out("folder.png")},
         reImportFailed,
         "render: " + dir.path() + ": is a folder, not a log file"},
        {"channel beyond the file",
         {DataFile("three_rows.txt"), "-o", Out("chan.png"), "--channels", "0,2"},
         reUsage,
         "render: " + DataFile("three_rows.txt") + " has no channel 2 (channels 0..1)"},
        {"bad arguments", {"-o", Out("args.png")}, reUsage, "render: no log file given"},
        {"picture folder missing",
         {DataFile("three_rows.txt"), "-o", Out("no/such/folder/x.png")},
         reWriteFailed,
         ""},
        {"unknown picture type",
         {DataFile("three_rows.txt"), "-o", Out("x.gif")},
         reWriteFailed,
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Run(c.Args), c.Code) << qPrintable(messages);
        // Takes the text up to the first line break, so further lines may follow without failing
        // the check.
        if (!c.Message.isEmpty())
            EXPECT_EQ(messages.section(u'\n', 0, 0), c.Message);
        else
            EXPECT_TRUE(messages.contains(c.Args.at(2))) << qPrintable(messages);
        // Looks for the path behind -o, as its position differs: in "bad arguments" the option
        // comes first.
        EXPECT_FALSE(QFile::exists(c.Args.at(c.Args.indexOf("-o") + 1)));
    }
}

TEST(RenderCommandChannels, AllFlagsRenderOnce)
{
    // A render per flag made a log of thousands of channels take minutes.
    const struct
    {
        const char *Name;
        // An empty list means all channels, as when no --channels is given.
        std::vector<int> Channels;
    } cases[] = {{"every channel", {}}, {"two of them", {3, 1999}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TKymo chart;
        // Makes channels 0 to 1999, as the number is the highest index; 1999 in the second case is
        // thus the last one.
        chart.SetNoOfChan(1999);
        // Read after the channels are set up, so that renders caused by the setup do not count.
        const int before = chart.RenderCount();
        EnableChannels(chart, c.Channels);
        // Exactly one more: none would leave the picture stale, and one for each flag would be up
        // to 2000.
        EXPECT_EQ(chart.RenderCount(), before + 1);
        // Asserted, so that a fault ends the loop at the first wrong channel and does not report
        // up to 2000 of them.
        for (int i = 0; i <= chart.NoOfChan(); ++i)
            ASSERT_EQ(chart.GetChanEnabled(i), c.Channels.empty() || i == 3 || i == 1999) << i;
    }
}

TEST(RenderCommandChannels, SeveralChannelsGetLanesOrOnePlotWithAnAxisEach)
{
    const struct
    {
        const char *Name;
        int Enabled;
        // Has no effect with a single channel: the first case asks for it and still expects
        // neither a legend nor an axis for each channel.
        bool Overlay;
        bool Lanes, Legend;
        TValueAxes Axes;
    } cases[] = {
        {"one channel: as the viewer shows it", 1, true, false, false, vaSelected},
        {"several in lanes", 3, false, true, false, vaSelected},
        {"several overlaid", 3, true, false, true, vaEnabled},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TKymo chart;
        // Four channels, 0 to 3, so in each case at least one remains that the test does not
        // switch on.
        chart.SetNoOfChan(3);
        for (int i = 0; i < c.Enabled; ++i)
            chart.SetChanEnabled(i, true);
        // Comes after the flags are set, as its choice between lanes, overlay and the plain view
        // depends on the number of enabled channels.
        ShowSeveralChannels(chart, c.Overlay);
        EXPECT_EQ(chart.Lanes(), c.Lanes);
        EXPECT_EQ(chart.Legend(), c.Legend);
        EXPECT_EQ(chart.ValueAxes(), c.Axes);
    }
}

TEST(RenderCommandWindow, HoldsEverySampleAndShowsASingleInstant)
{
    const struct
    {
        const char *Name;
        std::vector<TDateTime> Times;
        // NaN marks the case of a single instant, which spans no time and so cannot give the
        // window its length.
        Extended Start, End; // NaN: centred on the one instant with the chart's duration
    } cases[] = {
        {"elapsed days", {0.1, 12.5, 45658}, 0.1, 45658},
        {"one instant", {45658.5}, NAN, NAN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TKymo chart;
        chart.SetNoOfChan(0);
        for (TDateTime t : c.Times)
            chart.AddValue(0, t, 1);
        // Must be read before the fit, which changes the duration when the data spans time.
        const Extended duration = chart.Duration();
        FitWindowToData(chart);
        // Tested with isnan because NaN compares unequal even to itself.
        if (std::isnan(c.Start)) {
            EXPECT_EQ(chart.Duration(), duration);
            // The instant has to lie in the middle of the window. The tolerance allows for
            // rounding when half the duration is added to the start.
            EXPECT_NEAR(static_cast<double>(chart.StartTime() + chart.Duration() / 2),
                        c.Times.front(), 1e-9);
        } else {
            // Exact, since the window must begin and end on the outer samples; an edge rounded
            // inwards would leave one of them out.
            EXPECT_EQ(chart.StartTime(), c.Start);
            EXPECT_EQ(chart.EndTime(), c.End);
        }
    }
}

TEST(RenderCommandErrors, AnyErrorEndsTheCommandWithItsMessageNotAnAbort)
{
    // Under a time separator other than ":" texts such as "01:30:00" do not convert; whatever
    // that breaks, the command must answer with a message and a code.
    TRegionalSettings odd = WithDecimalSeparator(u'.');
    // Now the same character as the decimal separator, so a text such as "01.30" could be a time
    // or a number.
    odd.TimeSeparator = u'.';
    ScopedRegional regional(odd);
    QTemporaryDir dir;
    QString messages;
    QTextStream stream(&messages);
    const QString out = dir.filePath(QStringLiteral("odd.png"));
    // An exception that escaped from here would fail the test, which is the point of the call.
    const int code = RenderCommand({DataFile("three_rows.txt"), "-o", out}, stream);
    stream.flush();
    // Both outcomes are accepted, but each must be consistent: success with a picture, or an
    // import failure with a message and no picture.
    if (code == reOk) {
        EXPECT_TRUE(QFile::exists(out));
    } else {
        EXPECT_EQ(code, reImportFailed);
        EXPECT_TRUE(messages.startsWith(QLatin1String("render: "))) << qPrintable(messages);
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
