// Pictures of the chart: files (PNG, SVG), images at other sizes, and what failures leave behind.
#include "KymoProbe.h"
#include "chart/Kymo.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <climits>

#include <cmath>

namespace {

// Makes Paint callable from the tests, so a test can bring the shown image up to date at a chosen
// moment instead of waiting for a paint event.
class PictureProbe : public TKymo
{
public:
    using TKymo::Paint;
};

// Six in the morning of day 45000. The quarter day is exact in binary, so the start of the window
// carries no rounding of its own.
constexpr TDateTime Day0 = 45000.25;

// Three channels of two hours of minute samples, channel 1 selected with a unit pattern and a
// limit line, the window over the whole data.
void Fill(TKymo &k)
{
    k.SetDataDeep(200);
    for (int c = 0; c <= 2; ++c) {
        // 121 samples a channel, minutes 0 to 120, which stay below the depth of 200 set before.
        // The values run within 10..90, and the channel number shifts the phase by one radian a
        // channel, so no two curves coincide.
        for (int i = 0; i <= 120; ++i)
            k.AddValue(c, Day0 + i / 1440.0, static_cast<Single>(50 + 40 * std::sin(i / 9.0 + c)));
        k.SetChanEnabled(c, true);
    }
    k.SetChanUnit(1, QStringLiteral("%.1f bar"));
    k.SetChanLimitEnabled(1, true);
    // The duration equals the span of the samples and the end is the time of the last one, so the
    // window starts on the first sample, at Day0.
    k.SetDuration(120.0L / 1440);
    k.SetEndTime(Day0 + 120.0L / 1440);
}

// QImage's equality also compares the pixel format, and a PNG read back need not have the format
// of the image it was written from. Bringing both sides to one format leaves only the pixels to
// compare.
QImage Rgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

class Picture : public testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT_TRUE returns from the function it stands in, and a fatal failure in SetUp keeps
        // the test body from running, so no test writes to a folder that was not created.
        ASSERT_TRUE(dir.isValid());
        Fill(k);
    }
    QString Path(const QString &name) const { return dir.filePath(name); }

    // Each test has a fixture of its own and thus a fresh folder, which is deleted with its files
    // when the fixture goes.
    QTemporaryDir dir;
    PictureProbe k;
};

TEST_F(Picture, PngHoldsTheBitmapsPixels)
{
    k.SavePicture(Path(QStringLiteral("chart.png")));
    QImage saved(Path(QStringLiteral("chart.png")));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(Rgb32(saved), Rgb32(k.Bitmap()));
}

TEST_F(Picture, PngLeavesOutTheMarker)
{
    k.Paint();
    // A deep copy, taken before the mouse press, so that nothing drawn later can change the image
    // compared against.
    const QImage before = k.Bitmap().copy();
    k.ChartMouseDown(mbLeft, TShiftState {}, 300, 200);
    ASSERT_NE(KymoTestAccess::Screen(k), before); // the marker line is on the shown image
    // Saved while the button is still down, when the marker line is on the shown image. After the
    // release the test could no longer tell a picture of the bitmap from one of the screen.
    k.SavePicture(Path(QStringLiteral("marker.png")));
    k.ChartMouseUp(mbLeft, TShiftState {}, 300, 200);
    EXPECT_EQ(Rgb32(QImage(Path(QStringLiteral("marker.png")))), Rgb32(before));
}

TEST_F(Picture, SvgIsTheSameRenderAsVectorsAndText)
{
    // The upper-case extension is deliberate: the file type has to be chosen without regard to
    // case.
    const QString file = Path(QStringLiteral("Chart.SVG"));
    k.SavePicture(file);
    QFile svg(file);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("<svg")));
    EXPECT_TRUE(text.contains(QLatin1String("viewBox=\"0 0 600 500\"")));
    // The value labels of the selected channel, formatted with its unit pattern, are text.
    EXPECT_TRUE(text.contains(QLatin1String(" bar</text>"))) << qPrintable(text.left(2000));
    EXPECT_TRUE(text.contains(QLatin1String("<polyline")));
}

TEST_F(Picture, PictureAtAnotherSizeIsThatSizesBitmap)
{
    const struct
    {
        const char *Name;
        int Width, Height;
    } sizes[] = {
        {"smaller", 300, 200},
        {"wider", 1200, 400},
        {"same as the control", 600, 500},
    };
    for (const auto &s : sizes) {
        SCOPED_TRACE(s.Name);
        // The reference is a new control actually resized to the row's size and painted, so
        // margins, grid and labels are laid out for that size. A scaled copy of the 600 x 500
        // bitmap would not match it.
        PictureProbe other;
        Fill(other);
        other.resize(s.Width, s.Height);
        other.Paint();
        EXPECT_EQ(k.Picture(s.Width, s.Height), other.Bitmap());
    }
}

TEST_F(Picture, PictureLeavesTheChartAsItWas)
{
    k.Paint();
    const QImage bitmap = k.Bitmap().copy();
    const int renders = k.RenderCount();
    const int plotWidth = k.PlotWidth(), plotHeight = k.PlotHeight();
    const QImage picture = k.Picture(320, 240);
    EXPECT_EQ(picture.size(), QSize(320, 240));
    EXPECT_EQ(k.Bitmap(), bitmap);
    EXPECT_EQ(k.RenderCount(), renders);
    EXPECT_EQ(k.PlotWidth(), plotWidth);
    EXPECT_EQ(k.PlotHeight(), plotHeight);
    EXPECT_EQ(k.RenderWidth(), 600);
    // The mappings the mouse and the next render use are the control's again.
    k.Redraw();
    EXPECT_EQ(k.Bitmap(), bitmap);
    // The marker's values depend on the mapping from mouse column to time. With margins of 50 and
    // 10 a layout 320 wide has its plot at x 50..309, so a layout left behind by the picture would
    // put column 333 outside the plot, and the values would differ from those of a chart that made
    // no picture.
    std::vector<Single> seen;
    k.OnChangedMarker = [&](TKymo *, TDateTime, const std::vector<Single> &v) { seen = v; };
    std::vector<Single> expected;
    {
        PictureProbe fresh;
        Fill(fresh);
        fresh.OnChangedMarker
            = [&](TKymo *, TDateTime, const std::vector<Single> &v) { expected = v; };
        fresh.ChartMouseDown(mbLeft, TShiftState {}, 333, 100);
    }
    k.ChartMouseDown(mbLeft, TShiftState {}, 333, 100);
    EXPECT_EQ(seen, expected);
}

// What the mouse and the wheel make of a fixed set of gestures on a shown chart.
struct TGestureResults
{
    std::vector<std::pair<TDateTime, std::vector<Single>>> Markers;
    std::vector<Extended> Windows; // start and duration after each window change
    Single ScaleMin = 0, ScaleMax = 0;
    bool operator==(const TGestureResults &) const = default;
};

// The gestures zoom and rescale the chart they are played on, so two results compare only if both
// charts start in the same state.
TGestureResults Gestures(TKymo &k)
{
    TGestureResults r;
    k.OnChangedMarker = [&](TKymo *, TDateTime dt, const std::vector<Single> &v) {
        r.Markers.emplace_back(dt, v);
    };
    k.OnChangedTimeScale = [&](TKymo *sender) {
        r.Windows.push_back(sender->StartTime());
        r.Windows.push_back(sender->Duration());
    };
    // Left of the plot, just inside its left edge, in the middle, on its last column, and beyond
    // the 600-pixel image.
    for (int x : {20, 51, 333, 589, 700}) {
        k.ChartMouseDown(mbLeft, TShiftState {}, x, 100);
        k.ChartMouseUp(mbLeft, TShiftState {}, x, 100);
    }
    k.ChartMouseDown(mbLeft, TShiftState {ssShift}, 120, 100); // band zoom
    k.ChartMouseMove(TShiftState {ssShift}, 420, 100);
    k.ChartMouseUp(mbLeft, TShiftState {ssShift}, 420, 100);
    for (Qt::KeyboardModifiers m :
         {Qt::KeyboardModifiers {}, Qt::KeyboardModifiers {Qt::ControlModifier}}) {
        const QPointF at(250, 150);
        // An angle of 120 is one notch of an ordinary wheel. It is turned once plain and once with
        // Ctrl, after the band zoom, so both act on the zoomed window.
        QWheelEvent wheel(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, m, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(&k, &wheel);
    }
    r.ScaleMin = k.GetChanScaleMin(1);
    r.ScaleMax = k.GetChanScaleMax(1);
    return r;
}

// A picture renders by a layout of its own: the shown chart's layout (the mappings of its last
// render) and what the mouse does afterwards are those of a chart that made no picture.
TEST_F(Picture, PicturesAtOtherSizesLeaveTheShownLayoutAndTheMouse)
{
    const struct
    {
        const char *Name;
        int Width, Height;
    } sizes[] = {
        {"smaller", 320, 240},
        {"larger", 1600, 1200},
        {"narrower than the margins", 40, 500},
        {"lower than the margins", 600, 30},
        {"one pixel", 1, 1},
    };
    PictureProbe plain;
    Fill(plain);
    plain.Paint();
    // Copied before Gestures runs, because the gestures change the window and with it the layout
    // of this chart.
    const TChartLayout shown = KymoTestAccess::Layout(plain);
    const TGestureResults expected = Gestures(plain);
    for (const auto &s : sizes) {
        SCOPED_TRACE(s.Name);
        PictureProbe chart;
        Fill(chart);
        chart.Paint();
        chart.Picture(s.Width, s.Height);
        chart.SavePicture(Path(QStringLiteral("aside.svg")), s.Width, s.Height);
        EXPECT_TRUE(KymoTestAccess::Layout(chart) == shown);
        EXPECT_EQ(Gestures(chart), expected);
    }
}

TEST_F(Picture, EmptySizeGivesNoPicture)
{
    EXPECT_TRUE(k.Picture(0, 100).isNull());
    EXPECT_TRUE(k.Picture(100, -1).isNull());
}

TEST_F(Picture, SizesBeyondTheLimitsAreRefused)
{
    const struct
    {
        int Width, Height;
        bool Allowed;
    } cases[] = {
        {32768, 8192, true},   // 2^28 pixels, the longest side
        {16384, 16384, true},  // 2^28 pixels, square
        {32769, 1, false},     // a side too long
        {1, INT_MAX, false},   // 8 GiB of pixels
        {16384, 16385, false}, // one row beyond 2^28 pixels
        {INT_MAX, INT_MAX, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        EXPECT_EQ(TKymo::PictureSizeAllowed(c.Width, c.Height), c.Allowed);
        // Allowed sizes are only put to the check, not drawn: 2^28 pixels of 4 bytes would take 1
        // GiB.
        if (c.Allowed)
            continue;
        EXPECT_THROW(k.Picture(c.Width, c.Height), ERangeError);
        for (const char *name : {"big.png", "big.svg"}) {
            try {
                k.SavePicture(Path(QString::fromLatin1(name)), c.Width, c.Height);
                ADD_FAILURE() << "no error";
            } catch (const EWriteError &e) {
                EXPECT_TRUE(e.Message().contains(QLatin1String("beyond the limit")))
                    << qPrintable(e.Message());
            }
            EXPECT_FALSE(QFile::exists(Path(QString::fromLatin1(name))));
        }
    }
}

TEST_F(Picture, SavingAtASize)
{
    k.SavePicture(Path(QStringLiteral("small.png")), 320, 200);
    // Only the file's image is converted, so the comparison also needs Picture to return
    // Format_RGB32.
    EXPECT_EQ(Rgb32(QImage(Path(QStringLiteral("small.png")))), k.Picture(320, 200));
    k.SavePicture(Path(QStringLiteral("small.svg")), 320, 200);
    QFile svg(Path(QStringLiteral("small.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("viewBox=\"0 0 320 200\""));
}

TEST_F(Picture, FailuresNameTheFileAndLeaveNothingBehind)
{
    // An ordinary file whose name the second row uses as a folder.
    QFile(Path(QStringLiteral("plain"))).open(QIODevice::WriteOnly);
    const struct
    {
        const char *Name;
        QString File;
        const char *Reason; // part of the message
    } cases[] = {
        {"folder missing", Path(QStringLiteral("no/such/folder/chart.png")), ""},
        {"folder is a file", Path(QStringLiteral("plain/chart.svg")), ""},
        {"unknown extension", Path(QStringLiteral("chart.bmp")), "unknown picture type \".bmp\""},
        {"no extension", Path(QStringLiteral("chart")), "no extension"},
        // Not writable even for the superuser.
        {"folder without write access", QStringLiteral("/proc/kymo-chart.png"), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            k.SavePicture(c.File);
            ADD_FAILURE() << "no error";
        } catch (const EWriteError &e) {
            EXPECT_TRUE(e.Message().contains(c.File)) << qPrintable(e.Message());
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Reason))) << qPrintable(e.Message());
            EXPECT_GT(e.Message().size(), c.File.size() + 25) << "a reason is given";
        }
        EXPECT_FALSE(QFile::exists(c.File));
    }
    // The whole folder is listed, so a leftover under another name would show as well as one under
    // the requested name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("plain")});
}

TEST_F(Picture, AFailedSaveKeepsTheOldFile)
{
    const QString file = Path(QStringLiteral("old.png"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Tries whether the withdrawn permission binds this user at all; the superuser can create the
    // file regardless. The folder is what matters here, since creating or replacing an entry needs
    // write access to it.
    const bool writable = QFile(Path(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    QFile::remove(Path(QStringLiteral("probe")));
    if (!writable) {
        EXPECT_THROW(k.SavePicture(file), EWriteError);
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old picture"));
    }
    // Write access comes back before the test is skipped or ends, because the temporary folder
    // cannot be emptied without it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable)
        GTEST_SKIP() << "folder permissions do not bind this user";
}

} // namespace
