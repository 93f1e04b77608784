#include "KymoProbe.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Times are in days. These values are binary fractions, so End, Dur and Start = 45000.4375 are
// exact and many checks can use plain equality.
constexpr Extended End = 45000.5L;
constexpr Extended Dur = 0.0625L; // 90 min
constexpr Extended Start = End - Dur;
// With 90 minutes shown, one plot column is 5400 s / 540 = 10 s.
constexpr int PlotW = 540; // 600 - 50 - 10

void ExpectWindow(const TKymo &k, Extended start, Extended duration)
{
    // The subtraction is done in Extended before the cast: doubles near 45000 lie about 7e-12 days
    // apart, which is coarser than the tolerance of 1e-12 days (about 86 ns).
    EXPECT_NEAR(static_cast<double>(k.StartTime() - start), 0, 1e-12);
    // A ratio keeps the check equally strict for very short and very long windows.
    EXPECT_NEAR(static_cast<double>(k.Duration() / duration), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(k.EndTime() - (k.StartTime() + k.Duration())), 0, 1e-12);
}

// A chart with a 90-minute window ending at End and recorders on its events.
struct Fixture
{
    KymoProbe k;
    int timeScale = 0;
    std::vector<int> chanScale;
    int markerA = 0;
    struct Markers
    {
        TDateTime a, b;
        std::vector<Single> valuesA, valuesB;
    };
    std::vector<Markers> markers;
    std::vector<TDateTime> markerATimes;

    // The handlers capture this, so a Fixture must not be copied or moved. The window is placed
    // before they are attached, which keeps the setup out of the counters.
    Fixture()
    {
        k.SetEndTime(End);
        k.OnChangedTimeScale = [this](TKymo *sender) {
            EXPECT_EQ(sender, &k);
            ++timeScale;
        };
        k.OnChangedChanScale = [this](TKymo *, int chan) { chanScale.push_back(chan); };
        k.OnChangedMarker = [this](TKymo *, TDateTime dt, const std::vector<Single> &) {
            ++markerA;
            markerATimes.push_back(dt);
        };
        k.OnChangedMarkers = [this](TKymo *sender, TDateTime a, TDateTime b,
                                    const std::vector<Single> &va, const std::vector<Single> &vb) {
            EXPECT_EQ(sender, &k);
            markers.push_back({a, b, va, vb});
        };
    }

    void Wheel(int x, int y, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(x, y);
        // The delta goes into the vertical angle, 120 for one notch, and the pixel delta stays
        // empty. sendEvent delivers synchronously, so the caller can check the result right away.
        QWheelEvent event(at, k.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&k, &event);
    }

    // Calls the chart's mouse handlers directly instead of sending Qt events. The move is made
    // even when x0 equals x1, so a drag on the spot still passes through ChartMouseMove.
    void Drag(TMouseButton button, TShiftState shift, int x0, int x1)
    {
        k.ChartMouseDown(button, shift, x0, 100);
        k.ChartMouseMove(shift, x1, 120);
        k.ChartMouseUp(button, shift, x1, 120);
    }
};

TEST(KymoWheel, ZoomsAroundTheTimeUnderThePointer)
{
    const Extended in = 1 / 1.25L;
    const struct
    {
        const char *name;
        int x, delta;
        Extended start, duration;
    } rows[] = {
        {"forward in the middle", 320, 120, Start + Dur / 2 - in * Dur / 2, in * Dur},
        {"backward at the left edge", 50, -120, Start, 1.25L * Dur},
        {"in the left margin: as at the edge", 5, -120, Start, 1.25L * Dur},
        {"right of the plot: as at the right edge", 700, 120, End - in * Dur, in * Dur},
        {"two notches at once", 50, 240, Start, in * in * Dur},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        f.Wheel(r.x, 100, r.delta);
        ExpectWindow(f.k, r.start, r.duration);
        EXPECT_EQ(f.timeScale, 1);
        EXPECT_EQ(KymoTestAccess::History(f.k).BackCount(), 1u);
    }
}

// The plot's width from the control's width and margins does not fit an int for these margins;
// the time under the pointer still is the share of the plot it lies at.
TEST(KymoWheel, MarginsBeyondTheIntRange)
{
    const Extended in = 1 / 1.25L;
    const struct
    {
        const char *name;
        int left, right;
        Extended start;
    } rows[] = {
        {"plot 2^32 + 600 wide: x 300 is its middle", INT_MIN, INT_MIN,
         Start + Dur / 2 - in * Dur / 2},
        {"plot 601 wide far left: x 300 right of it", INT_MIN, INT_MAX, End - in * Dur},
        {"plot 601 wide far right: x 300 left of it", INT_MAX, INT_MIN, Start},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        f.k.SetMarginLeft(r.left);
        f.k.SetMarginRight(r.right);
        f.Wheel(300, 100, 120);
        ExpectWindow(f.k, r.start, in * Dur);
        EXPECT_EQ(f.timeScale, 1);
    }
}

TEST(KymoWheel, HugeDeltasSaturate)
{
    // Deltas at the int limits, twice in a row: the sums run beyond the int range. The zoom runs
    // into its limits instead, and the window stays a window.
    const struct
    {
        const char *name;
        int delta;
        bool zoomsIn;
    } rows[] = {{"forward: in", INT_MAX, true}, {"backward: out", INT_MIN, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        f.Wheel(320, 100, r.delta);
        f.Wheel(320, 100, r.delta);
        EXPECT_TRUE(std::isfinite(static_cast<double>(f.k.StartTime())));
        EXPECT_TRUE(std::isfinite(static_cast<double>(f.k.Duration())));
        EXPECT_GT(f.k.Duration(), 0);
        EXPECT_EQ(f.k.Duration() < Dur, r.zoomsIn);
        EXPECT_GE(f.timeScale, 1);
    }
}

// The chart keeps the unused part of a notch: the first 60 changes nothing, the second completes
// 120 and zooms once.
TEST(KymoWheel, HalfNotchesAddUp)
{
    Fixture f;
    f.Wheel(50, 100, 60);
    EXPECT_EQ(f.k.Duration(), Dur);
    EXPECT_EQ(f.timeScale, 0);
    f.Wheel(50, 100, 60);
    ExpectWindow(f.k, Start, Dur / 1.25L);
    EXPECT_EQ(f.timeScale, 1);
}

TEST(KymoWheel, ZoomStopsAtOneMillisecondAndAtTheDateRange)
{
    Fixture f;
    for (int i = 0; i < 200; ++i)
        f.Wheel(320, 100, 120);
    // Exact equality: the last step must land on the limit itself. From 5400 s down to 1 ms takes
    // about 70 notches of 1.25, so 200 are more than enough.
    EXPECT_EQ(f.k.Duration(), MinWindowDuration);
    const int changes = f.timeScale;
    f.Wheel(320, 100, 120); // no further: no event, no history entry
    EXPECT_EQ(f.timeScale, changes);
    for (int i = 0; i < 300; ++i)
        f.Wheel(320, 100, -120);
    EXPECT_EQ(f.k.Duration(), MaxDateTime - MinDateTime);
    // Together with the full-range duration these bounds fix the position too: the window may not
    // hang over either end of the date range.
    EXPECT_GE(f.k.StartTime(), MinDateTime);
    EXPECT_LE(f.k.EndTime(), MaxDateTime);
}

TEST(KymoWheel, ShiftPansCtrlScalesTheSelectedChannel)
{
    Fixture f; // channel 1 selected, scale -10..110; plot rows 10..460
    f.Wheel(320, 100, 120, Qt::ShiftModifier);
    ExpectWindow(f.k, Start - Dur / 10, Dur);
    f.Wheel(320, 100, -240, Qt::ShiftModifier);
    ExpectWindow(f.k, Start + Dur / 10, Dur);
    EXPECT_EQ(f.timeScale, 2);
    EXPECT_TRUE(f.chanScale.empty());

    const struct
    {
        const char *name;
        int y, delta;
        Single min, max;
    } rows[] = {
        {"value 50 in the middle stays", 235, 120, 2, 98},
        {"above the plot: the top value stays", 0, 120, 14, 110},
        {"zoom out at the bottom", 460, -120, -10, 140},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture g;
        g.Wheel(320, r.y, r.delta, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(g.k.GetChanScaleMin(1), r.min);
        EXPECT_FLOAT_EQ(g.k.GetChanScaleMax(1), r.max);
        EXPECT_EQ(g.chanScale, std::vector<int> {1});
        EXPECT_EQ(g.timeScale, 0);
        EXPECT_EQ(KymoTestAccess::History(g.k).BackCount(), 0u); // value scales are not windows
    }
}

TEST(KymoWheel, CtrlScalesALogScaleByRatios)
{
    Fixture f; // plot rows 10..460
    f.k.SetChanScaleMin(1, 1);
    f.k.SetChanScaleMax(1, 10000);
    f.k.SetChanLogScale(1, true);
    f.Wheel(320, 235, 120, Qt::ControlModifier); // 100 in the middle stays; 4 decades to 3.2
    EXPECT_FLOAT_EQ(f.k.GetChanScaleMin(1), std::pow(10.0f, 0.4f));
    EXPECT_FLOAT_EQ(f.k.GetChanScaleMax(1), std::pow(10.0f, 3.6f));
    EXPECT_TRUE(f.k.ChanLogScaleProblem(1).isEmpty());
}

TEST(KymoWheel, IgnoredDuringADrag)
{
    Fixture f;
    // Shift with the right button starts a pan drag; a zoom in the middle of it would change the
    // time scale the drag works with.
    f.k.ChartMouseDown(mbRight, {ssShift}, 100, 100);
    f.Wheel(320, 100, 120);
    EXPECT_EQ(f.k.Duration(), Dur);
    f.k.ChartMouseUp(mbRight, {ssShift}, 100, 100);
}

TEST(KymoKeys, MoveAndZoomTheWindow)
{
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Extended start, duration;
    } rows[] = {
        {"Left", Qt::Key_Left, Qt::NoModifier, Start - Dur / 10, Dur},
        {"Right", Qt::Key_Right, Qt::NoModifier, Start + Dur / 10, Dur},
        {"PgUp", Qt::Key_PageUp, Qt::NoModifier, Start - Dur, Dur},
        {"PgDn", Qt::Key_PageDown, Qt::NoModifier, Start + Dur, Dur},
        {"+", Qt::Key_Plus, Qt::ShiftModifier, Start + Dur / 4, Dur / 2},
        {"= (the + key unshifted)", Qt::Key_Equal, Qt::NoModifier, Start + Dur / 4, Dur / 2},
        {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, Start + Dur / 4, Dur / 2},
        {"-", Qt::Key_Minus, Qt::NoModifier, Start - Dur / 2, 2 * Dur},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Fixture f;
        QTest::keyClick(&f.k, r.key, r.modifiers);
        ExpectWindow(f.k, r.start, r.duration);
        EXPECT_EQ(f.timeScale, 1);
        EXPECT_EQ(KymoTestAccess::History(f.k).BackCount(), 1u);
    }
    Fixture f; // Ctrl combinations are the window's shortcuts, not the chart's
    QTest::keyClick(&f.k, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(f.k.StartTime(), Start);
}

TEST(KymoKeys, HomeFitsAllEndShowsTheNewest)
{
    Fixture f;
    f.k.SetChanEnabled(1, true);
    f.k.SetChanEnabled(2, true);
    f.k.AddValue(1, 44000.25, 1);
    f.k.AddValue(1, 44000.75, 2);
    f.k.AddValue(2, 44001.0, 3);
    f.k.AddValue(0, 50000, 4); // channel 0 is disabled: not part of "all"
    QTest::keyClick(&f.k, Qt::Key_Home);
    EXPECT_EQ(f.k.StartTime(), 44000.25L);
    EXPECT_EQ(f.k.EndTime(), 44001.0L);
    EXPECT_EQ(f.k.Duration(), 0.75L);
    EXPECT_EQ(f.timeScale, 1);
    QTest::keyClick(&f.k, Qt::Key_Minus);
    QTest::keyClick(&f.k, Qt::Key_End);
    EXPECT_EQ(f.k.EndTime(), 44001.0L);
    EXPECT_EQ(f.k.Duration(), 1.5L);
    EXPECT_EQ(f.timeScale, 3);
    EXPECT_EQ(KymoTestAccess::History(f.k).BackCount(), 3u);
}

TEST(KymoFitAll, EmptyOneSampleAndDisorderedData)
{
    {
        SCOPED_TRACE("no samples");
        Fixture f;
        f.k.SetChanEnabled(1, true);
        EXPECT_FALSE(f.k.FitAll());
        EXPECT_FALSE(f.k.ShowNewest());
        EXPECT_EQ(f.k.StartTime(), Start);
        EXPECT_EQ(f.timeScale, 0);
        EXPECT_EQ(KymoTestAccess::History(f.k).BackCount(), 0u);
    }
    {
        SCOPED_TRACE("one sample: the duration stays, the sample in the middle");
        Fixture f;
        f.k.SetChanEnabled(1, true);
        f.k.AddValue(1, 44000.5, 1);
        EXPECT_TRUE(f.k.FitAll());
        ExpectWindow(f.k, 44000.5L - Dur / 2, Dur);
        EXPECT_FALSE(f.k.FitAll()); // already so: nothing enters the history
        EXPECT_EQ(KymoTestAccess::History(f.k).BackCount(), 1u);
    }
    {
        SCOPED_TRACE("times out of order, NaN and infinity among them");
        Fixture f;
        f.k.SetChanEnabled(1, true);
        for (TDateTime t : {44000.5, 44000.0, std::nan(""), 44002.0, HUGE_VAL, 44001.0})
            f.k.AddValue(1, t, 1);
        EXPECT_TRUE(f.k.FitAll());
        EXPECT_EQ(f.k.StartTime(), 44000.0L);
        EXPECT_EQ(f.k.EndTime(), 44002.0L);
    }
}

TEST(KymoHistory, EveryUserChangeAndOnlyThose)
{
    Fixture f;
    const auto count = [&] { return KymoTestAccess::History(f.k).BackCount(); };
    f.Drag(mbLeft, {ssShift}, 150, 420); // band zoom
    EXPECT_EQ(count(), 1u);
    const Extended zoomedStart = f.k.StartTime(), zoomedDuration = f.k.Duration();
    f.Drag(mbRight, {ssShift}, 100, 160); // pan drag: one entry for the whole drag
    EXPECT_EQ(count(), 2u);
    EXPECT_NE(f.k.StartTime(), zoomedStart);
    f.Drag(mbLeft, {}, 100, 200);  // marker: the window stays
    f.Drag(mbRight, {}, 100, 200); // value scale: not a window
    f.Drag(mbMiddle, {}, 100, 200);
    EXPECT_EQ(count(), 2u);
    f.k.SetEndTime(End + 1); // code
    f.k.SetDuration(Dur);
    EXPECT_EQ(count(), 2u);

    // Back goes to the window before the last user change (the pan); the window the code made
    // is kept for going forward.
    const int events = f.timeScale;
    QTest::keyClick(&f.k, Qt::Key_Backspace);
    EXPECT_EQ(f.k.StartTime(), zoomedStart);
    EXPECT_EQ(f.k.Duration(), zoomedDuration);
    QTest::keyClick(&f.k, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(f.k.StartTime(), Start);
    EXPECT_EQ(f.k.Duration(), Dur);
    EXPECT_FALSE(f.k.ZoomBack());
    EXPECT_EQ(f.timeScale, events + 2);
    QTest::keyClick(&f.k, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(f.k.StartTime(), zoomedStart);
    EXPECT_TRUE(f.k.ZoomForward()); // the panned window itself gave way to the code's
    EXPECT_EQ(f.k.EndTime(), End + 1);
    EXPECT_FALSE(f.k.ZoomForward());
}

TEST(KymoHistory, AfterTheDataWasCleared)
{
    Fixture f;
    f.k.SetChanEnabled(1, true);
    f.k.AddValue(1, 44000.0, 1);
    f.k.AddValue(1, 44001.0, 1);
    // An assertion, because ZoomBack below needs the history entry that this call makes.
    ASSERT_TRUE(f.k.FitAll());
    f.k.ClearChanData(1);
    EXPECT_FALSE(f.k.FitAll());
    EXPECT_TRUE(f.k.ZoomBack()); // windows are times: they stay valid without data
    EXPECT_EQ(f.k.StartTime(), Start);
    (void)f.k.grab(); // and render
}

TEST(KymoFocus, AClickFocusesAndAFrameShowsIt)
{
    Fixture f;
    f.k.show();
    f.k.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.k));
    f.k.clearFocus();
    const QImage unfocused = f.k.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(unfocused, f.k.Bitmap());
    QTest::mouseClick(&f.k, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    ASSERT_TRUE(f.k.hasFocus());
    const QImage focused = f.k.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int dark = 0; // a dotted black frame round the control
    for (int x = 0; x < 600; ++x)
        dark += (focused.pixel(x, 0) & 0xFFFFFF) == 0;
    EXPECT_GE(dark, 150);
    // Inside the frame: the shown image, the marker the click left included.
    EXPECT_EQ(focused.copy(1, 1, 598, 498), KymoTestAccess::Screen(f.k).copy(1, 1, 598, 498));
}

TEST(KymoMarkerB, CtrlDragReportsBothMarkers)
{
    Fixture f;
    f.k.SetNoOfChan(1);
    f.k.AddValue(0, static_cast<double>(Start), 5);
    f.k.AddValue(1, static_cast<double>(Start), 7);
    f.k.AddValue(1, static_cast<double>(Start + Dur / 2), 9);
    const double tpp = static_cast<double>(Dur) / PlotW;

    f.Drag(mbLeft, {ssCtrl}, 51, 51); // B before any A: A is NaN, no values for it
    EXPECT_EQ(f.markerA, 0);          // marker A's event stays quiet
    ASSERT_EQ(f.markers.size(), 4u);  // mouse-down, a move (twice), mouse-up: as marker A
    // Column 51 reads two columns after Start, so B lies 20 s into the window. The time per column
    // passes through double first, since the comparison below is exact and depends on that
    // rounding.
    const double b = static_cast<double>(Start + 2 * static_cast<Extended>(tpp));
    EXPECT_TRUE(std::isnan(f.markers[0].a));
    EXPECT_TRUE(f.markers[0].valuesA.empty());
    EXPECT_EQ(f.markers.back().b, b);
    // Each value is that of the latest sample at or before the marker: 7 for channel 1, because
    // its 9 comes only at mid-window. The list ends with a 0 beyond channels 0 and 1.
    EXPECT_EQ(f.markers.back().valuesB, (std::vector<Single> {5, 7, 0}));

    f.markers.clear();
    f.Drag(mbLeft, {}, 320, 320); // marker A moves: both reported again, as often as A's own
    EXPECT_EQ(f.markerA, 4);
    ASSERT_EQ(f.markers.size(), 4u);
    EXPECT_EQ(f.markers.back().a, f.markerATimes.back());
    EXPECT_EQ(f.markers.back().b, b);
    // At x 320 the marker has reached the sample in the middle of the window, so channel 1 now
    // reads 9.
    EXPECT_EQ(f.markers.back().valuesA, (std::vector<Single> {5, 9, 0}));

    f.markers.clear();
    f.Drag(mbLeft, {ssCtrl, ssShift}, 150, 420); // Shift wins: still the band zoom
    EXPECT_TRUE(f.markers.empty());
    EXPECT_EQ(f.timeScale, 1);

    f.k.ClearMarkers();
    f.Drag(mbLeft, {}, 200, 200);
    EXPECT_TRUE(f.markers.empty()); // no marker B any more
}

// The longest run of dark pixels in column x of the shown image.
int LongestDarkRun(const QImage &shown, int x)
{
    int longest = 0, run = 0;
    for (int y = 0; y < shown.height(); ++y) {
        // A light pixel resets the run, so the gaps of a dashed or dotted line separate its
        // strokes.
        run = qGray(shown.pixel(x, y)) < 64 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(KymoMarkerB, DashedWhileMarkerAIsDotted)
{
    Fixture f;
    f.k.SetGridMode(gmNone);
    f.k.show();
    QTest::mousePress(&f.k, Qt::LeftButton, Qt::ControlModifier, QPoint(300, 100));
    const QImage withB = f.k.grab().toImage();
    QTest::mouseRelease(&f.k, Qt::LeftButton, Qt::ControlModifier, QPoint(300, 100));
    // Marker A beside B, which stays at 300 after its release.
    QTest::mousePress(&f.k, Qt::LeftButton, Qt::NoModifier, QPoint(320, 100));
    const QImage withA = f.k.grab().toImage();
    QTest::mouseRelease(&f.k, Qt::LeftButton, Qt::NoModifier, QPoint(320, 100));
    EXPECT_GE(LongestDarkRun(withB, 300), 6); // dashes of 8
    EXPECT_LE(LongestDarkRun(withA, 320), 3); // dots of 2
    EXPECT_EQ(f.markers.size(), 4u);          // B: down and up; A while B is placed: down and up
}

TEST(KymoMarkerB, MarkerTimeMatchesMarkerA)
{
    // Both markers read the same time at the same column.
    for (int x : {0, 50, 51, 52, 320, 589, 590, 700}) {
        // The columns include both edges of the plot and points in the margins, where the two
        // markers must be limited in the same way.
        SCOPED_TRACE(x);
        Fixture f;
        f.Drag(mbLeft, {}, x, x);
        f.Drag(mbLeft, {ssCtrl}, x, x);
        ASSERT_FALSE(f.markers.empty());
        EXPECT_EQ(f.markers.back().a, f.markers.back().b);
    }
}

} // namespace
