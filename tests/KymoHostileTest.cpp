// Hostile settings through the chart's public API: extreme margins, windows and scales, NaN and
// infinite samples, negative counts, drags far outside the widget. Each must return, draw a
// picture of the widget's size and leave a chart that draws as a fresh one once the settings are
// ordinary again. Built with the sanitizers, any undefined behaviour on the way fails the run.
#include "KymoProbe.h"
#include "platform/app/Application.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr Extended End = 45000.5L;
constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
constexpr Extended NaNx = std::numeric_limits<Extended>::quiet_NaN();
constexpr Single NaNf = std::numeric_limits<Single>::quiet_NaN();
constexpr Single InfF = std::numeric_limits<Single>::infinity();
constexpr Single MaxF = std::numeric_limits<Single>::max();

// A render is a few milliseconds; only a pass that walks pixels or lines nobody sees takes
// seconds. The bound is loose so that a slow (sanitized) build stays far below it.
constexpr auto HangLimit = std::chrono::seconds(10);

// Two enabled channels with a sine each, one adaptive, over the window ending at End.
void Ordinary(TKymo &k)
{
    // Sets back what the rows below change: size, margins, distances, counts, selection, scales,
    // limits and window. A new row that touches any other setting needs it reset here too, or the
    // comparison at the end of the test fails for that row.
    k.resize(600, 500);
    k.SetMarginTop(10);
    k.SetMarginBottom(40);
    k.SetMarginLeft(50);
    k.SetMarginRight(10);
    k.SetX_DistBetweenLines(20);
    k.SetY_DistBetweenLabels(50);
    k.SetY_DistBetweenLines(25);
    k.SetNoOfChan(2);
    k.SetDataDeep(3000);
    k.SetSelectedChan(1);
    for (int c : {1, 2}) {
        // Cleared before refilling, so that NaN values or far-off times a row has added do not
        // stay among the new samples.
        k.ClearChanData(c);
        k.SetChanScaleMin(c, -10);
        k.SetChanScaleMax(c, 110);
        k.SetChanEnabled(c, true);
        k.SetChanAdaptive(c, c == 2);
        k.SetChanLimitEnabled(c, false);
        // 2000 samples 0.0001 days apart run from End - 0.1 to End + 0.0999, past both edges of
        // the 0.0625-day window. The values stay within 10..90, inside the scale of -10..110.
        for (int n = 0; n < 2000; ++n)
            k.AddValue(c, static_cast<TDateTime>(End - 0.1L + n * 0.0001L),
                       static_cast<Single>(50 + 40 * std::sin(n * 0.05 * c)));
    }
    k.SetDuration(0.0625L);
    k.SetEndTime(End);
    k.Redraw(); // samples never redraw by themselves
}

// Calls the chart's handlers directly, without Qt events. The press and the first move share the
// first point, and the release repeats the last. The list must not be empty, since front() and
// back() are read unconditionally.
void Drag(TKymo &k, TMouseButton button, TShiftState shift, std::vector<TPoint> points)
{
    k.ChartMouseDown(button, shift, points.front().X, points.front().Y);
    for (TPoint p : points)
        k.ChartMouseMove(shift, p.X, p.Y);
    k.ChartMouseUp(button, shift, points.back().X, points.back().Y);
}

// Starts inside the plot so that the press begins an ordinary drag, then jumps between the ends of
// int. INT_MAX - INT_MIN does not fit an int, so a distance between two of these points has to be
// computed in a wider type or clamped first.
const std::vector<TPoint> FarOutside {
    {300, 200}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {-5000, 90000}, {INT_MAX, INT_MIN}};

struct Row
{
    const char *name;
    // Runs on a chart already shown and set up by Ordinary(), so a row only makes the calls that
    // are extreme.
    std::function<void(KymoProbe &)> act;
};

const Row Rows[] = {
    {"left margin -2e9", [](KymoProbe &k) { k.SetMarginLeft(-2000000000); }},
    {"right margin -2e9", [](KymoProbe &k) { k.SetMarginRight(-2000000000); }},
    {"top and bottom margins -2e9",
     [](KymoProbe &k) {
         // Each value alone fits an int, but a height of 500 less both margins is 4000000500,
         // beyond INT_MAX.
         k.SetMarginTop(-2000000000);
         k.SetMarginBottom(-2000000000);
     }},
    {"margins INT_MIN",
     [](KymoProbe &k) {
         // INT_MIN has no positive counterpart in int, so merely negating one of these margins
         // would overflow.
         for (auto set : {&TKymo::SetMarginTop, &TKymo::SetMarginBottom, &TKymo::SetMarginLeft,
                          &TKymo::SetMarginRight})
             (k.*set)(INT_MIN);
     }},
    {"margins INT_MAX",
     [](KymoProbe &k) {
         for (auto set : {&TKymo::SetMarginTop, &TKymo::SetMarginBottom, &TKymo::SetMarginLeft,
                          &TKymo::SetMarginRight})
             (k.*set)(INT_MAX);
     }},
    {"window of 1e-15 days", [](KymoProbe &k) { k.SetDuration(1e-15L); }},
    {"window of 1e300 days", [](KymoProbe &k) { k.SetDuration(1e300L); }},
    {"window of 1e4000 days", [](KymoProbe &k) { k.SetDuration(1e4000L); }},
    {"window ending at 2^63 days", [](KymoProbe &k) { k.SetEndTime(0x1p63L); }},
    {"window ending at -1e300 days", [](KymoProbe &k) { k.SetEndTime(-1e300L); }},
    {"window NaN", [](KymoProbe &k) { k.SetDuration(NaNx); }},
    {"window end NaN", [](KymoProbe &k) { k.SetEndTime(NaNx); }},
    {"window infinite", [](KymoProbe &k) { k.SetDuration(Inf); }},
    {"window end infinite", [](KymoProbe &k) { k.SetEndTime(-Inf); }},
    {"inverted window", [](KymoProbe &k) { k.SetDuration(-0.5L); }},
    {"scale NaN",
     [](KymoProbe &k) {
         // One channel loses its upper end and the other its lower, so NaN is met at both ends, by
         // a plain and by an adaptive curve.
         k.SetChanScaleMax(1, NaNf);
         k.SetChanScaleMin(2, NaNf);
     }},
    {"scale infinite",
     [](KymoProbe &k) {
         k.SetChanScaleMax(1, InfF);
         k.SetChanScaleMin(1, -InfF);
         k.SetChanScaleMax(2, InfF);
     }},
    {"scale over the whole float range",
     [](KymoProbe &k) {
         // The difference of these two ends exceeds the largest Single and becomes infinite if
         // computed in Single.
         k.SetChanScaleMax(1, MaxF);
         k.SetChanScaleMin(1, -MaxF);
     }},
    {"scale narrower than its values' resolution",
     [](KymoProbe &k) {
         // Near 1e7 neighbouring Singles are 1 apart, so no Single lies between the two ends.
         k.SetChanScaleMax(1, 1e7f + 1);
         k.SetChanScaleMin(1, 1e7f);
     }},
    {"scale inverted",
     [](KymoProbe &k) {
         // Channel 1 now runs from 200 to 110 and channel 2 from -10 to -200, so either end can
         // cause the inversion.
         k.SetChanScaleMin(1, 200);
         k.SetChanScaleMax(2, -200);
     }},
    {"distances of one pixel",
     [](KymoProbe &k) {
         k.SetX_DistBetweenLines(1);
         k.SetY_DistBetweenLabels(1);
         k.SetY_DistBetweenLines(1);
     }},
    {"distances negative and huge",
     [](KymoProbe &k) {
         k.SetX_DistBetweenLines(INT_MAX);
         k.SetY_DistBetweenLabels(INT_MIN);
         k.SetY_DistBetweenLines(-1);
     }},
    {"one-pixel distances on a huge plot",
     [](KymoProbe &k) {
         // The negative margins stretch the plot over about two billion rows and columns with a
         // grid line on each, while the widget shows 500 rows. Drawing has to skip the lines
         // outside the picture to stay below HangLimit.
         k.SetY_DistBetweenLabels(1);
         k.SetY_DistBetweenLines(1);
         k.SetX_DistBetweenLines(1);
         k.SetMarginTop(-2000000000);
         k.SetMarginLeft(-2000000000);
     }},
    {"NaN and infinite samples",
     [](KymoProbe &k) {
         // All five values share one time inside the window; the loop after it does the reverse,
         // an ordinary value at impossible times.
         for (Single v : {NaNf, InfF, -InfF, MaxF, -MaxF})
             k.AddValue(1, static_cast<TDateTime>(End - 0.01L), v);
         for (double t : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300})
             k.AddValue(2, t, 50);
         k.Redraw();
     }},
    {"times stepping back an hour",
     [](KymoProbe &k) {
         // Ordinary's last sample lies at End + 0.0999 days, so the first one here steps back in
         // time. 1200 samples a second apart fill 20 minutes inside the 90-minute window.
         for (int c : {1, 2})
             for (int n = 0; n < 1200; ++n)
                 k.AddValue(c, static_cast<TDateTime>(End - 1.0L / 24 + n / 86400.0L),
                            static_cast<Single>(n % 100));
         k.SetChanLimitEnabled(1, true);
         k.Redraw();
         // At x 300 the pointer stands about 48 minutes before End, among the samples that were
         // added out of order.
         Drag(k, mbLeft, {}, {{300, 100}, {400, 100}});
     }},
    {"negative counts",
     [](KymoProbe &k) {
         k.SetNoOfChan(-5);
         k.SetDataDeep(-3);
         k.SetSelectedChan(-1);
         k.InitChannels(-7);
         k.ClearChanData(-1);
         k.Redraw();
     }},
    {"no slots", [](KymoProbe &k) { k.SetDataDeep(0), k.Redraw(); }},
    {"0 x 0 widget", [](KymoProbe &k) { k.resize(0, 0); }},
    {"1 x 1 widget", [](KymoProbe &k) { k.resize(1, 1); }},
    {"every mouse mode dragged far outside",
     [](KymoProbe &k) {
         for (TMouseButton b : {mbLeft, mbRight, mbMiddle})
             for (TShiftState s : {TShiftState {}, TShiftState {ssShift}})
                 Drag(k, b, s, FarOutside);
     }},
    {"every mouse mode with extreme margins",
     [](KymoProbe &k) {
         k.SetMarginLeft(INT_MIN);
         k.SetMarginRight(INT_MAX);
         for (TMouseButton b : {mbLeft, mbRight})
             for (TShiftState s : {TShiftState {}, TShiftState {ssShift}})
                 Drag(k, b, s, FarOutside);
         // The same drags again with the extremes swapped, so each side's margin is tried at both
         // ends of int.
         k.SetMarginLeft(INT_MAX);
         k.SetMarginRight(INT_MIN);
         for (TMouseButton b : {mbLeft, mbRight})
             for (TShiftState s : {TShiftState {}, TShiftState {ssShift}})
                 Drag(k, b, s, FarOutside);
     }},
    {"real mouse events dragged outside the widget",
     [](KymoProbe &k) {
         // These go through the widget's own Qt event handling, which Drag() bypasses. The release
         // outside the widget must end the drag as well.
         for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton})
             for (Qt::KeyboardModifiers m :
                  {Qt::KeyboardModifiers {}, Qt::KeyboardModifiers {Qt::ShiftModifier}}) {
                 QTest::mousePress(&k, b, m, QPoint(300, 200));
                 QTest::mouseMove(&k, QPoint(-3000, 9000));
                 QTest::mouseMove(&k, QPoint(9000, -3000));
                 QTest::mouseRelease(&k, b, m, QPoint(9000, -3000));
             }
     }},
};

// Each row gets a chart of its own, so one row's settings cannot hide or cause another's failure.
TEST(KymoHostile, EveryCallReturnsWithASanePicture)
{
    KymoProbe fresh;
    Ordinary(fresh);
    const QImage expected = fresh.Bitmap();
    for (const Row &r : Rows) {
        SCOPED_TRACE(r.name);
        KymoProbe k;
        k.show();
        Ordinary(k);
        // The time covers the action, a forced render and the painting, since a setter may return
        // quickly and leave the costly work to the next drawing.
        const auto begin = std::chrono::steady_clock::now();
        ASSERT_NO_THROW(r.act(k));
        ASSERT_NO_THROW(k.Redraw());
        const QImage shown = k.grab().toImage();
        EXPECT_LT(std::chrono::steady_clock::now() - begin, HangLimit);
        EXPECT_EQ(shown.size(), k.size());
        EXPECT_EQ(k.Bitmap().size(), QSize(k.RenderWidth(), k.RenderHeight()));
        // No drag or render may still be marked as under way after the row, also when it released
        // the button far outside.
        EXPECT_FALSE(k.FDragging);
        EXPECT_FALSE(k.FRendering);
        // Nothing was left behind: with ordinary settings again it draws as a fresh chart.
        Ordinary(k);
        k.grab();
        // Compares the pixels of the whole bitmap, so a single differing one fails the row.
        EXPECT_TRUE(k.Bitmap() == expected);
    }
}

} // namespace
