/*
 * Drives the chart with mouse gestures and checks what each one does to its window, value scales,
 * markers, cursor and screen. Most tests build a fresh Fixture, whose handlers record the chart's
 * events, and send a press, moves and a release through Drag or by calling the mouse handlers
 * directly. Button and Shift at the press pick the gesture: left places the marker, Shift+left
 * zooms to a band, right moves the selected channel's scale, Shift+right pans. Later tests send
 * real Qt events, so that errors thrown in handlers pass through the event loop to the error box.
 * Expected times follow from a 600 by 500 control with a 540-pixel plot starting at x = 50.
 */
#include "ErrorBoxRecorder.h"
#include "KymoProbe.h"
#include "QtPrinters.h"
#include "platform/Exception.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr Extended End = 45000.5L;
constexpr Extended Dur = 0.0625L; // 90 min
constexpr int PlotW = 540;        // 600 - 50 - 10

// A chart with a known window and recorders on its three events.
struct Fixture
{
    // The handlers set in the constructor capture this, so a Fixture has to stay where it was
    // built; a copy's chart would go on reporting to the original.
    KymoProbe k;
    std::vector<std::pair<TDateTime, std::vector<Single>>> markers;
    int timeScale = 0;
    std::vector<int> chanScale;

    Fixture()
    {
        // Only the end is set. The tests count on a new chart already having the duration Dur, so
        // the window runs from End - Dur to End.
        k.SetEndTime(End);
        k.OnChangedMarker = [this](TKymo *sender, TDateTime dt, const std::vector<Single> &v) {
            EXPECT_EQ(sender, &k);
            markers.emplace_back(dt, v);
        };
        k.OnChangedTimeScale = [this](TKymo *sender) {
            EXPECT_EQ(sender, &k);
            ++timeScale;
        };
        k.OnChangedChanScale = [this](TKymo *sender, int chan) {
            EXPECT_EQ(sender, &k);
            chanScale.push_back(chan);
        };
    }

    // Calls the handlers directly, without Qt's event loop, so an exception from a handler would
    // reach the test itself. An empty moves list makes a plain click.
    void Drag(TMouseButton button, TShiftState shift, int x0, int y0, std::vector<TPoint> moves)
    {
        k.ChartMouseDown(button, shift, x0, y0);
        for (TPoint p : moves)
            k.ChartMouseMove(shift, p.X, p.Y);
        k.ChartMouseUp(button, shift, -999, -999); // the release position is not used
    }
};

// Inside the plot the marker's time is start + (x - 50 + 1) * tpp, except that x = 50 gives start
// itself; hence 51 already means two steps. Positions outside are clamped to the plot: 10 reads as
// 50, and 700 reads as 590, which gives 541 steps.
TEST(KymoMouse, MarkerTimeAtTheLeftEdgeAndOnePixelRight)
{
    const Extended start = End - Dur;
    // The time per pixel is rounded to double here and widened again in the rows. The comparisons
    // below are exact, so computing it in Extended throughout could change the last bits and fail
    // them.
    const double tpp = static_cast<double>(Dur) / PlotW;
    const struct
    {
        const char *name;
        int x;
        TDateTime dt;
    } rows[] = {
        {"left of the plot", 10, static_cast<double>(start)},
        {"at the left edge", 50, static_cast<double>(start)},
        {"one pixel right", 51, static_cast<double>(start + 2 * static_cast<Extended>(tpp))},
        {"right of the plot", 700, static_cast<double>(start + 541 * static_cast<Extended>(tpp))},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        f.Drag(mbLeft, {}, r.x, 100, {});
        ASSERT_EQ(f.markers.size(), 2u); // a click reports at mouse-down and at mouse-up
        EXPECT_EQ(f.markers[0].first, r.dt);
        EXPECT_EQ(f.markers[1].first, r.dt);
        EXPECT_EQ(f.k.StartTime(), start); // a click leaves the window as it was
        EXPECT_EQ(f.k.Duration(), Dur);
    }
}

// The readout holds one value per channel from 0 to the number set, then a closing 0. A channel
// gives its last sample at or before the marker, its oldest if all are later, and 0 if it is
// empty.
TEST(KymoMouse, MarkerReadout)
{
    Fixture f;
    f.k.SetNoOfChan(4);
    const double t0 = static_cast<double>(End - Dur);
    const double tpp = static_cast<double>(Dur) / PlotW;
    const double dt = static_cast<double>(End - Dur + 2 * static_cast<Extended>(tpp)); // x = 51
    // channel 0 empty
    for (int i = 0; i < 5; ++i) // channel 1: samples 0.9 pixels' time apart from the start
        f.k.AddValue(1, t0 + i * 0.9 * tpp, static_cast<Single>(10 + i));
    f.k.AddValue(2, dt + 1, 7.0f); // all samples after dt: the oldest is reported
    f.k.AddValue(2, dt + 2, 8.0f);
    // The walk stops at the first sample later than dt, the 2.0, and so reports the 1.0 before it.
    // The 3.0 behind it is never reached, although its time is early enough.
    f.k.AddValue(3, t0, 1.0f); // out of order: the linear walk decides
    f.k.AddValue(3, dt + 1, 2.0f);
    f.k.AddValue(3, t0, 3.0f);
    // A sample exactly at dt counts as reached, and of two with equal times the later added one
    // wins: 6, not 5.
    f.k.AddValue(4, dt, 5.0f); // exactly at dt
    f.k.AddValue(4, dt, 6.0f);
    f.k.AddValue(4, dt + 1, 9.0f);
    f.Drag(mbLeft, {}, 51, 100, {});
    ASSERT_FALSE(f.markers.empty());
    EXPECT_EQ(f.markers[0].first, dt);
    const std::vector<Single> expected = {0, 12, 7, 1, 6, 0};
    EXPECT_EQ(f.markers[0].second, expected);
    // With -1 not even channel 0 is left, so the readout shrinks to the closing 0.
    f.k.SetNoOfChan(-1);
    f.markers.clear();
    f.Drag(mbLeft, {}, 51, 100, {});
    EXPECT_EQ(f.markers[0].second, std::vector<Single> {0});
}

// Each move reports twice, while press and release report once at most. Three moves thus give 1 +
// 2 * 3 + 1 = 8 marker events, but 2 * 3 + 1 = 7 for scaling or panning, where the press is
// silent. A band zoom reports only at the release.
TEST(KymoMouse, EventsPerDrag)
{
    const struct
    {
        const char *name;
        TMouseButton button;
        TShiftState shift;
        size_t markers;
        int timeScale;
        size_t chanScale;
    } rows[] = {
        {"marker", mbLeft, {}, 1 + 2 * 3 + 1, 0, 0}, {"zoom", mbLeft, {ssShift}, 0, 1, 0},
        {"scale", mbRight, {}, 0, 0, 2 * 3 + 1},     {"pan", mbRight, {ssShift}, 0, 2 * 3 + 1, 0},
        {"middle button", mbMiddle, {}, 0, 0, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        f.Drag(r.button, r.shift, 100, 100, {{120, 110}, {140, 120}, {160, 130}});
        EXPECT_EQ(f.markers.size(), r.markers);
        EXPECT_EQ(f.timeScale, r.timeScale);
        EXPECT_EQ(f.chanScale.size(), r.chanScale);
        for (int c : f.chanScale)
            EXPECT_EQ(c, f.k.SelChan());
        EXPECT_FALSE(f.k.FDragging);
    }
}

// The window becomes the band's share of the plot, whichever way it was drawn: 150 to 420 is 270
// of 540 pixels, so 90 minutes become 45. An anchor at x = 10 counts as 50, which makes 10 to 320
// the same width. A Shift-click leaves a window of zero length.
TEST(KymoMouse, ZoomToTheBand)
{
    const Extended start = End - Dur;
    const Extended tpp = Dur / PlotW;
    const struct
    {
        const char *name;
        int from, to;
        Extended start, duration;
    } rows[] = {
        {"left to right", 150, 420, start + 100 * tpp, static_cast<Extended>(270) / PlotW * Dur},
        {"right to left", 420, 150, start + 100 * tpp, static_cast<Extended>(270) / PlotW * Dur},
        {"anchor left of the plot", 10, 320, start, static_cast<Extended>(270) / PlotW * Dur},
        {"shift-click", 320, 320, start + 270 * tpp, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        f.Drag(mbLeft, {ssShift}, r.from, 100,
               r.from == r.to ? std::vector<TPoint> {} : std::vector<TPoint> {{r.to, 200}});
        EXPECT_EQ(f.k.Duration(), r.duration);
        // The duration has to match exactly, but the start is a sum that may round differently
        // here, so it gets a small tolerance.
        EXPECT_NEAR(static_cast<double>(f.k.StartTime() - r.start), 0, 1e-12);
        EXPECT_EQ(f.k.EndTime(), f.k.StartTime() + f.k.Duration());
        EXPECT_EQ(f.timeScale, 1);
    }
}

// Drags are measured against the whole control, not the plot. 500 pixels down in a control 500
// high shift the scale by its full span of 120, from -10..110 to 110..230; 600 pixels to the right
// in a control 600 wide move the window one duration back.
TEST(KymoMouse, ScaleAndPanByTheWholeControl)
{
    Fixture f; // channel 1 selected, scale -10..110
    const int renders = f.k.RenderCount();
    f.Drag(mbRight, {}, 300, 0, {{300, 250}, {300, 500}});
    EXPECT_EQ(f.k.GetChanScaleMax(1), 230.0f); // the whole span, 120, per control height
    EXPECT_EQ(f.k.GetChanScaleMin(1), 110.0f);
    EXPECT_GT(f.k.RenderCount(), renders); // the closing Redraw renders
    f.Drag(mbRight, {ssShift}, 0, 100, {{600, 100}});
    EXPECT_EQ(f.k.EndTime(), End - Dur);
    EXPECT_EQ(f.k.Duration(), Dur);

    Fixture quiet; // no handlers: the drags still take effect
    quiet.k.OnChangedMarker = nullptr;
    quiet.k.OnChangedTimeScale = nullptr;
    quiet.k.OnChangedChanScale = nullptr;
    quiet.Drag(mbRight, {}, 300, 0, {{300, 500}});
    EXPECT_EQ(quiet.k.GetChanScaleMax(1), 230.0f);
    quiet.Drag(mbRight, {ssShift}, 0, 100, {{600, 100}});
    EXPECT_EQ(quiet.k.EndTime(), End - Dur);
    quiet.Drag(mbLeft, {ssShift}, 50, 100, {{320, 100}});
    EXPECT_EQ(quiet.k.Duration(), static_cast<Extended>(270) / PlotW * Dur);
}

// On a log scale the drag's share of the height is taken of the decades, so both limits are
// multiplied by the same factor. For 1..1000, 250 of 500 pixels are 1.5 decades, and 100 pixels up
// are 0.6 decades down: 10^-0.6 to 10^2.4.
TEST(KymoMouse, RightDragMovesALogScaleByRatios)
{
    const struct
    {
        const char *name;
        int y;
        Single min, max;
    } rows[] = {
        {"the control's height: three decades", 500, 1000, 1e6f},
        {"half of it", 250, std::pow(10.0f, 1.5f), std::pow(10.0f, 4.5f)},
        {"up a fifth", -100, std::pow(10.0f, -0.6f), std::pow(10.0f, 2.4f)},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        // The limits are set before log mode is turned on, because the default minimum of -10 has
        // no logarithm.
        f.k.SetChanScaleMin(1, 1);
        f.k.SetChanScaleMax(1, 1000);
        f.k.SetChanLogScale(1, true);
        f.Drag(mbRight, {}, 300, 0, {{300, r.y}});
        EXPECT_FLOAT_EQ(f.k.GetChanScaleMin(1), r.min);
        EXPECT_FLOAT_EQ(f.k.GetChanScaleMax(1), r.max);
        EXPECT_TRUE(f.k.ChanLogScaleProblem(1).isEmpty());
    }
}

TEST(KymoMouse, CursorDuringRightButtonDrags)
{
    Fixture f;
    const Qt::CursorShape saved = f.k.cursor().shape();
    for (TShiftState shift : {TShiftState {}, TShiftState {ssShift}}) {
        f.k.ChartMouseDown(mbRight, shift, 100, 100);
        EXPECT_EQ(f.k.cursor().shape(), Qt::PointingHandCursor);
        f.k.ChartMouseMove(shift, 120, 120);
        EXPECT_EQ(f.k.cursor().shape(), Qt::PointingHandCursor);
        f.k.ChartMouseUp(mbRight, shift, 120, 120);
        EXPECT_EQ(f.k.cursor().shape(), saved);
    }
    f.k.ChartMouseDown(mbLeft, {}, 100, 100);
    EXPECT_EQ(f.k.cursor().shape(), saved);
    f.k.ChartMouseUp(mbLeft, {}, 100, 100);
}

// Columns of the shown image whose pixel at row y has the zoom band's shade.
int ShadedColumns(const QImage &shown, int y)
{
    int n = 0;
    for (int x = 0; x < shown.width(); ++x)
        n += (shown.pixel(x, y) & 0xFFFFFF) == 0xA0A0A4u;
    return n;
}

TEST(KymoMouse, OneZoomBandVisibleDuringTheDragNoneAfter)
{
    Fixture f;
    f.k.SetColor(clWhite);
    f.k.SetGridMode(gmNone); // no grid lines across the band
    (void)f.k.grab();
    f.k.ChartMouseDown(mbLeft, {ssShift}, 100, 100);
    // The last step goes back from 250 to 200, so the column at 205 was shaded one step earlier
    // and must be white again.
    for (int x : {150, 250, 200}) {
        f.k.ChartMouseMove({ssShift}, x, 100);
        const QImage shown = f.k.grab().toImage();
        // The band covers 100..x (its right edge is the pen's, not the fill's), and only it.
        EXPECT_NEAR(ShadedColumns(shown, 200), x - 100, 2) << x;
        EXPECT_NE(shown.pixel(100 + (x - 100) / 2, 200) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(shown.pixel(x + 5, 200) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(shown.pixel(95, 200) & 0xFFFFFF, 0xFFFFFFu);
    }
    f.k.ChartMouseUp(mbLeft, {ssShift}, 200, 100);
    const QImage after = f.k.grab().toImage();
    EXPECT_EQ(ShadedColumns(after, 200), 0);
    // QImage's comparison takes the pixel format into account, so the grab is converted first.
    // Equality then shows that nothing of the band is left over the bitmap.
    EXPECT_EQ(after.convertToFormat(QImage::Format_RGB32), f.k.Bitmap());
}

TEST(KymoMouse, MarkerLineDrawnOnTheScreenNotInTheBitmap)
{
    Fixture f;
    (void)f.k.grab();
    const QImage before = f.k.Bitmap();
    f.k.ChartMouseDown(mbLeft, {}, 300, 100);
    const QImage shown = f.k.grab().toImage();
    int dark = 0;
    for (int y = 5; y < 495; ++y)
        dark += qGray(shown.pixel(300, y)) < 64;
    // The line is dotted, so only part of the 490 rows scanned can be dark; the limit leaves room
    // for the gaps.
    EXPECT_GT(dark, 100); // a dotted line from top to bottom
    EXPECT_EQ(f.k.Bitmap(), before);
    f.k.ChartMouseMove({}, 310, 100); // the old line goes, the new one comes
    const QImage moved = f.k.grab().toImage();
    EXPECT_EQ(moved.pixel(300, 300), before.pixel(300, 300));
    f.k.ChartMouseUp(mbLeft, {}, 0, 0);
}

TEST(KymoMouse, RealMouseEventsDriveTheHandlers)
{
    Fixture f;
    f.k.show();
    QTest::mousePress(&f.k, Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
    QTest::mouseMove(&f.k, QPoint(220, 100));
    QTest::mouseRelease(&f.k, Qt::LeftButton, Qt::NoModifier, QPoint(220, 100));
    // One report for the press, two for the move and one for the release.
    EXPECT_EQ(f.markers.size(), 4u);
    const Extended end = f.k.EndTime();
    QTest::mousePress(&f.k, Qt::RightButton, Qt::ShiftModifier, QPoint(100, 100));
    QTest::mouseMove(&f.k, QPoint(160, 100));
    QTest::mouseRelease(&f.k, Qt::RightButton, Qt::ShiftModifier, QPoint(160, 100));
    EXPECT_LT(f.k.EndTime(), end); // panned toward earlier times
    EXPECT_GE(f.timeScale, 1);
    EXPECT_FALSE(f.k.FDragging);
}

// An error inside a handler that Qt's event loop entered reaches the error box once; the drag
// ends and the chart goes on drawing and taking the mouse.
TEST(KymoMouse, ErrorsInQtsEventsReachTheErrorBoxOnce)
{
    ErrorBoxRecorder box;
    Fixture f;
    f.k.show();
    const struct
    {
        const char *name;
        std::function<void()> act;
    } rows[] = {
        {"press", [&] { QTest::mousePress(&f.k, Qt::LeftButton, {}, QPoint(200, 100)); }},
        {"move",
         [&] {
             // The press must pass quietly so that the move is the first to throw; the throwing
             // handler set by the loop is therefore taken out before it.
             f.k.OnChangedMarker = {};
             QTest::mousePress(&f.k, Qt::LeftButton, {}, QPoint(200, 100));
             f.k.OnChangedMarker = [](TKymo *, TDateTime, const std::vector<Single> &) {
                 throw EConvertError(QStringLiteral("readout failed"));
             };
             QTest::mouseMove(&f.k, QPoint(230, 100));
         }},
        {"release",
         [&] {
             // A pan reports on moves as well, so the throwing handler goes in only after the
             // move, which leaves the release as the one that fails.
             f.k.OnChangedTimeScale = {};
             QTest::mousePress(&f.k, Qt::RightButton, Qt::ShiftModifier, QPoint(200, 100));
             QTest::mouseMove(&f.k, QPoint(250, 100));
             f.k.OnChangedTimeScale
                 = [](TKymo *) { throw EConvertError(QStringLiteral("readout failed")); };
             QTest::mouseRelease(&f.k, Qt::RightButton, Qt::ShiftModifier, QPoint(250, 100));
         }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // The recorder, the chart and its handlers are shared by all rows, so each row starts by
        // emptying the box and setting the marker handler anew.
        box.shown.clear();
        f.k.OnChangedMarker = [](TKymo *, TDateTime, const std::vector<Single> &) {
            throw EConvertError(QStringLiteral("readout failed"));
        };
        r.act();
        EXPECT_EQ(box.Texts(), QStringList {QStringLiteral("readout failed.")});
        // The press and move rows send no release, so it is the error itself that must end the
        // drag and give the cursor back.
        EXPECT_FALSE(f.k.FDragging);
        EXPECT_EQ(f.k.cursor().shape(), Qt::ArrowCursor);
        f.k.OnChangedMarker = {};
        f.k.OnChangedTimeScale = {};
        const int renders = f.k.RenderCount();
        QTest::mouseClick(&f.k, Qt::LeftButton, {}, QPoint(300, 100));
        EXPECT_GT(f.k.RenderCount(), renders); // the next click ends in a render again
        EXPECT_EQ(box.shown.size(), 1u);
    }
}

// A unit that does not format is reported by the setter's caller; paints and resizes afterwards
// neither raise nor show the box again.
TEST(KymoMouse, PaintsAfterABadUnitPatternDrawQuietly)
{
    ErrorBoxRecorder box;
    KymoProbe k;
    k.show();
    Guarded([&] { k.SetChanUnit(1, QStringLiteral("%")); });
    EXPECT_EQ(box.shown.size(), 1u);
    // The sizes include 1 by 1, smaller than the margins, where no room for a plot remains. The
    // last one is large enough again for the click at (300, 100) to land on the chart.
    for (QSize size : {QSize(640, 480), QSize(300, 200), QSize(1, 1), QSize(600, 500)}) {
        k.resize(size);
        const QImage shown = k.grab().toImage();
        EXPECT_EQ(shown.size(), size);
    }
    QTest::mouseClick(&k, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_FALSE(k.FDragging);
}

} // namespace
