// The chart on a screen with a device pixel ratio of 2: rendered at device resolution, laid out
// and driven by the mouse in logical pixels.
#include "KymoProbe.h"
#include "chart/Kymo.h"
#include "chart/core/LaneLayout.h"
#include "chart/core/ValueAxesLayout.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Before the application starts: every screen gets the pixel ratio 2.
const bool ScaledScreens = qputenv("QT_SCALE_FACTOR", "2");

class HiDpiProbe : public TKymo
{
public:
    using TKymo::Paint;
};

constexpr TDateTime Day0 = 45000.25;

class HiDpi : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ScaledScreens);
        ASSERT_EQ(k.devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 did not take";
        k.SetDataDeep(200);
        for (int i = 0; i <= 120; ++i)
            k.AddValue(1, Day0 + i / 1440.0, static_cast<Single>(50 + 40 * std::sin(i / 9.0)));
        k.SetChanEnabled(1, true);
        k.SetDuration(120.0L / 1440);
        k.SetEndTime(Day0 + 120.0L / 1440);
        k.Paint();
    }
    HiDpiProbe k;
};

TEST_F(HiDpi, BitmapHasDevicePixels)
{
    EXPECT_EQ(k.Bitmap().size(), QSize(1200, 1000));
    EXPECT_EQ(k.Bitmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(k.RenderWidth(), 600);
    EXPECT_EQ(k.PlotWidth(), 540);
    // The frame, the grid lines crossing it and the fills lie where the logical render puts
    // them, each logical pixel a block of two by two (the curve, drawn through pixel centres at
    // the finer resolution, may cover other pixels).
    const QImage &b = k.Bitmap();
    const QImage logical = k.Picture(600, 500);
    const QRgb curve = qRgb(0xFF, 0, 0);
    const auto same = [&](int x, int y) {
        const QRgb device = b.pixel(2 * x + 1, 2 * y + 1);
        return device == logical.pixel(x, y) || device == curve || logical.pixel(x, y) == curve;
    };
    for (int y = 0; y < 462; ++y) // the time labels below differ in their glyphs
        for (int x : {0, 49, 50, 51, 300, 588, 589, 590, 599})
            ASSERT_TRUE(same(x, y)) << x << ", " << y;
    for (int x = 0; x < 600; ++x)
        for (int y : {9, 10, 11, 458, 459, 460})
            ASSERT_TRUE(same(x, y)) << x << ", " << y;
    EXPECT_EQ(b.pixel(100, 300), qRgb(0, 0, 0));
    EXPECT_EQ(b.pixel(101, 300), qRgb(0, 0, 0));
}

// NaN samples leave a gap at device resolution too: no curve pixel in their columns.
TEST_F(HiDpi, NaNLeavesAGap)
{
    k.ClearChanData(1);
    for (int i = 0; i <= 120; ++i)
        k.AddValue(1, Day0 + i / 1440.0,
                   i >= 50 && i <= 70 ? std::numeric_limits<Single>::quiet_NaN() : Single {50});
    k.Redraw();
    const QImage &b = k.Bitmap();
    const QRgb curve = qRgb(0xFF, 0, 0);
    const auto curveIn = [&](int logicalX) {
        for (int x = 2 * logicalX; x < 2 * logicalX + 2; ++x)
            for (int y = 0; y < b.height(); ++y)
                if (b.pixel(x, y) == curve)
                    return true;
        return false;
    };
    // A sample every 4.5 pixels: 49 at x 270, 71 at x 369.
    EXPECT_TRUE(curveIn(200));
    EXPECT_TRUE(curveIn(400));
    for (int x = 280; x <= 360; x += 10)
        EXPECT_FALSE(curveIn(x)) << "column " << x;
}

TEST_F(HiDpi, TextIsDrawnAtDeviceResolution)
{
    // Left of the plot only the value labels and their ticks are drawn. A picture scaled up from
    // logical pixels would consist of uniform 2 x 2 blocks; sharp text does not.
    const QImage &b = k.Bitmap();
    int detailed = 0;
    for (int y = 20; y + 1 < 920; y += 2)
        for (int x = 0; x + 1 < 90; x += 2) {
            const QRgb p = b.pixel(x, y);
            if (b.pixel(x + 1, y) != p || b.pixel(x, y + 1) != p || b.pixel(x + 1, y + 1) != p)
                ++detailed;
        }
    EXPECT_GT(detailed, 20);
}

TEST_F(HiDpi, PicturesKeepTheirOwnResolution)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("hidpi.png"));
    k.SavePicture(png);
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), k.Bitmap());
    const QImage small = k.Picture(300, 250);
    EXPECT_EQ(small.size(), QSize(300, 250));
    EXPECT_EQ(small.devicePixelRatio(), 1.0);
    const QString svg = dir.filePath(QStringLiteral("hidpi.svg"));
    k.SavePicture(svg);
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("viewBox=\"0 0 600 500\""));
}

TEST_F(HiDpi, LanesAreLaidOutInLogicalPixels)
{
    k.SetChanEnabled(2, true);
    k.SetLanes(true);
    const TLaneLayout &lanes = KymoTestAccess::Lanes(k);
    ASSERT_EQ(lanes.Count(), 2);
    EXPECT_EQ(lanes.Lane(1).FrameBottom(), 460);
    // The frame's right column, 589, each logical pixel two device pixels wide: the frame's
    // black along each lane (or a value grid line's grey, or the curve, ending on it), the border
    // colour in the gap between them.
    const QImage &b = k.Bitmap();
    const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
    const auto frame = [&](int x, int y) {
        const QRgb p = b.pixel(x, y);
        return p == qRgb(0, 0, 0) || p == qRgb(0x80, 0x80, 0x80) || p == qRgb(0xFF, 0, 0);
    };
    for (int i = 0; i < 2; ++i)
        for (int y = lanes.Lane(i).Margins().Top; y < lanes.Lane(i).FrameBottom(); ++y) {
            ASSERT_TRUE(frame(2 * 589, 2 * y)) << i << ", " << y;
            ASSERT_TRUE(frame(2 * 589 + 1, 2 * y + 1)) << i << ", " << y;
        }
    for (int y = lanes.Lane(0).FrameBottom(); y < lanes.Lane(1).Margins().Top; ++y)
        EXPECT_EQ(b.pixel(2 * 589 + 1, 2 * y + 1), silver) << y;
}

TEST_F(HiDpi, ValueAxesAreLaidOutInLogicalPixels)
{
    k.SetChanEnabled(2, true);
    k.SetValueAxes(vaEnabled);
    const TValueAxesLayout &axes = KymoTestAccess::Axes(k);
    ASSERT_EQ(axes.Count(), 2);
    EXPECT_EQ(k.PlotWidth(), 590 - axes.PlotLeft());
    // The frame's left column and channel 2's axis line, each two device pixels wide.
    const QImage &b = k.Bitmap();
    // Near the top, above the curve, which starts on the frame's left column.
    const int y = axes.Chart().Margins().Top + 5;
    // The frame's black, or a value grid line's grey ending on it.
    const auto frame = [&](int DeviceX, int DeviceY) {
        const QRgb p = b.pixel(DeviceX, DeviceY);
        return p == qRgb(0, 0, 0) || p == qRgb(0x80, 0x80, 0x80);
    };
    EXPECT_TRUE(frame(2 * axes.PlotLeft(), 2 * y));
    EXPECT_TRUE(frame(2 * axes.PlotLeft() + 1, 2 * y + 1));
    EXPECT_EQ(b.pixel(2 * axes.AxisX(1), 2 * y), b.pixel(2 * axes.AxisX(1) + 1, 2 * y + 1));
    EXPECT_EQ(b.pixel(2 * axes.AxisX(1), 2 * y), qRgb(0xFF, 0, 0)); // clRed, the channel default
}

// Device pixels of column Column of the shown image that differ from the bitmap's.
int ChangedOnScreen(const TKymo &k, int Column)
{
    const QImage &screen = KymoTestAccess::Screen(k);
    int n = 0;
    for (int y = 0; y < screen.height(); ++y)
        n += screen.pixel(Column, y) != k.Bitmap().pixel(Column, y);
    return n;
}

// A marker line lies on the two device columns of logical column x, and on no other.
void ExpectMarkerLineAt(const TKymo &k, int x)
{
    EXPECT_GT(ChangedOnScreen(k, 2 * x), 300);
    EXPECT_GT(ChangedOnScreen(k, 2 * x + 1), 300);
    EXPECT_EQ(ChangedOnScreen(k, 2 * x - 1), 0);
    EXPECT_EQ(ChangedOnScreen(k, 2 * x + 2), 0);
}

TEST_F(HiDpi, MouseWorksInLogicalPixels)
{
    TDateTime at = 0;
    k.OnChangedMarker = [&](TKymo *, TDateTime dt, const std::vector<Single> &) { at = dt; };
    const int x = 320;
    k.ChartMouseDown(mbLeft, TShiftState {}, x, 200);
    const Extended perPixel = k.Duration() / 540;
    EXPECT_DOUBLE_EQ(at, static_cast<double>(k.StartTime() + (x - 50 + 1) * perPixel));
    ExpectMarkerLineAt(k, x);
    k.ChartMouseUp(mbLeft, TShiftState {}, x, 200);
    k.Paint();
    ExpectMarkerLineAt(k, x); // and stays there after the release
}

} // namespace
