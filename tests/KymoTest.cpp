/*
 * Checks how a Qt plotting widget keeps its time window, margins and colours, and when each change
 * leads to a new render. A typical test notes RenderCount, calls a setter and compares the
 * difference, so the renders made by the constructor don't matter. KymoProbe stands in for TKymo
 * where a test has to reach state such as FDragging or call Paint directly. Pixel tests read the
 * finished picture through Bitmap. Several tests run a table of rows against one widget, so there
 * the order of the rows is part of the test.
 */
#include "KymoProbe.h"
#include "TestRegional.h"
#include "platform/Exception.h"
#include "platform/text/DateTime.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// NaN is unequal even to itself, so a stored NaN makes an EXPECT_EQ fail and has to be looked for
// with std::isnan.
constexpr Extended NaNx = std::numeric_limits<Extended>::quiet_NaN();

// Compares exactly, with no tolerance. Callers therefore have to build the expected values with
// the same Extended arithmetic as the widget, for example end - 0.0625L rather than a rounded
// decimal.
void ExpectWindow(const TKymo &k, Extended start, Extended end, Extended duration)
{
    EXPECT_EQ(k.StartTime(), start);
    EXPECT_EQ(k.EndTime(), end);
    EXPECT_EQ(k.Duration(), duration);
    EXPECT_EQ(k.TimeSpan(), k.EndTime() - k.StartTime());
}

TEST(Kymo, ConstructionState)
{
    // The default end is the current time, which can't be predicted, so two clock readings around
    // the constructor bracket it.
    const TDateTime before = Now();
    KymoProbe k;
    const TDateTime after = Now();
    EXPECT_EQ(k.width(), 600);
    EXPECT_EQ(k.height(), 500);
    EXPECT_EQ(k.RenderWidth(), 600);
    EXPECT_EQ(k.RenderHeight(), 500);
    // The plot is what the margins leave over: 600 - 50 - 10 = 540 wide and 500 - 10 - 40 = 450
    // high.
    EXPECT_EQ(k.PlotWidth(), 540);
    EXPECT_EQ(k.PlotHeight(), 450);
    // The flag is still set although the constructor has already rendered, so the first paint
    // renders once more; PaintTimeSizeCheck depends on this.
    EXPECT_TRUE(k.FSizeChanged);
    EXPECT_FALSE(k.FRendering);
    EXPECT_FALSE(k.FDragging);
    EXPECT_EQ(k.Duration(), 0.0625L);
    EXPECT_GE(k.EndTime(), before);
    EXPECT_LE(k.EndTime(), after);
    // 0.0625 is 1/16 of a day, or 90 minutes. It is exact in binary, so the subtraction can be
    // compared without tolerance.
    EXPECT_EQ(k.StartTime(), k.EndTime() - 0.0625L);
    EXPECT_EQ(k.TimeSpan(), k.EndTime() - k.StartTime());
    EXPECT_EQ(k.MarginTop(), 10);
    EXPECT_EQ(k.MarginBottom(), 40);
    EXPECT_EQ(k.MarginLeft(), 50);
    EXPECT_EQ(k.MarginRight(), 10);
    EXPECT_EQ(k.GridMode(), gmBoth);
    EXPECT_EQ(k.Color(), clWhite);
    EXPECT_EQ(k.BorderColor(), clSilver);
    EXPECT_EQ(k.GridColor(), clGray);
    EXPECT_EQ(k.X_DistBetweenLines(), 20);
    EXPECT_TRUE(k.X_LinesBetweenLabels());
    EXPECT_EQ(k.Y_DistBetweenLabels(), 50);
    EXPECT_EQ(k.Y_DistBetweenLines(), 25);
    EXPECT_TRUE(k.Y_LinesBetweenLabels());
    EXPECT_EQ(k.AdaptivePlot(), apNone);
    EXPECT_EQ(k.Version(), QStringLiteral("1.1.000"));
    EXPECT_FALSE(k.OnChangedMarker);
    EXPECT_EQ(k.Bitmap().size(), QSize(600, 500));
    EXPECT_GT(k.RenderCount(), 0);
}

TEST(Kymo, TimeWindowSettersKeepTheirInvariants)
{
    TKymo k;
    // Moving either end shifts the other and keeps the duration, while changing the duration holds
    // the end and moves the start.
    k.SetEndTime(45000.5L);
    ExpectWindow(k, 45000.5L - 0.0625L, 45000.5L, 0.0625L);
    k.SetStartTime(45100.25L);
    ExpectWindow(k, 45100.25L, 45100.25L + 0.0625L, 0.0625L);
    // Read after SetStartTime, so it is 45100.3125; every later duration change in this test is
    // measured back from this end.
    const Extended end = k.EndTime();
    k.SetDuration(2.0L);
    ExpectWindow(k, end - 2.0L, end, 2.0L);
    k.SetDuration(0);
    ExpectWindow(k, end, end, 0);
    k.SetDuration(-1.0L); // no sign check: the start lies after the end
    ExpectWindow(k, end + 1.0L, end, -1.0L);
    // One and a half hours is 1.5 / 24 = 0.0625 days, which also brings the window back from a
    // negative duration.
    k.SetDurationStr(QStringLiteral("01:30:00"));
    ExpectWindow(k, end - 0.0625L, end, 0.0625L);
}

TEST(Kymo, TimeWindowRendersOncePerLevelThatChanged)
{
    TKymo k;
    k.SetEndTime(45000.0L);
    struct Row
    {
        const char *name;
        std::function<void()> set;
        int renders;
    };
    // The rows share one widget and build on each other: "same end" expects no render only because
    // the row before it stored 45001. A real change costs two renders, since moving one value
    // moves a second with it.
    const Row rows[] = {
        {"end", [&] { k.SetEndTime(45001.0L); }, 2},
        {"same end", [&] { k.SetEndTime(45001.0L); }, 0},
        {"start", [&] { k.SetStartTime(45002.0L); }, 2},
        {"same start", [&] { k.SetStartTime(45002.0L); }, 0},
        {"NaN start", [&] { k.SetStartTime(NaNx); }, 0},
        {"duration", [&] { k.SetDuration(0.5L); }, 2},
        {"same duration", [&] { k.SetDuration(0.5L); }, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const int before = k.RenderCount();
        r.set();
        EXPECT_EQ(k.RenderCount() - before, r.renders);
        // Also proves that the NaN start was not stored, because a NaN on both sides would compare
        // unequal.
        EXPECT_EQ(k.TimeSpan(), k.EndTime() - k.StartTime());
    }
}

// Extreme windows are stored and drawn: each call leaves the values it sets, a NaN end leaves the
// start alone, a finite window set afterwards comes back exactly, and every call's render
// completes with the frame in place.
TEST(Kymo, TimeWindowSurvivesExtremeValues)
{
    TKymo k;
    // ASSERT_EQ leaves only this lambda, not the test, but that is enough to prevent pixel reads
    // from an image of the wrong size. With the default margins, (50, 10) is the top left corner
    // of the frame.
    const auto expectRendered = [&](const char *step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(k.Bitmap().size(), QSize(600, 500));
        EXPECT_EQ(QColor(k.Bitmap().pixel(0, 0)), QColor(0xC0, 0xC0, 0xC0)) << "border";
        EXPECT_EQ(QColor(k.Bitmap().pixel(50, 10)), QColor(Qt::black)) << "frame";
    };
    const Extended inf = std::numeric_limits<Extended>::infinity();
    // 1e4000L and -1e-4000L lie beyond the range of a double, so they exercise the full Extended
    // range. The cast in the trace below only makes a label, which can't show those two
    // faithfully.
    for (Extended v : {inf, -inf, 1e4000L, -1e-4000L, 1e300L, 45000.1234567L}) {
        SCOPED_TRACE(static_cast<double>(v));
        const int renders = k.RenderCount();
        // 0.0625 on the first pass and 0.1 on later ones, as each pass ends with that duration.
        const Extended duration = k.Duration();
        k.SetEndTime(v);
        k.SetStartTime(-v);
        // The duration has to be held as a value of its own: with infinite ends, end - start would
        // be NaN, and at 1e300 it would be 0.
        EXPECT_EQ(k.Duration(), duration) << "moving the window keeps its duration";
        k.SetDuration(v);
        EXPECT_EQ(k.Duration(), v);
        k.SetDuration(0.1L);
        EXPECT_EQ(k.Duration(), 0.1L);
        const Extended start = k.StartTime();
        k.SetEndTime(NaNx);
        EXPECT_TRUE(std::isnan(k.EndTime()));
        // An infinite start passes here, since equal infinities compare equal; only a start turned
        // into NaN or moved would fail.
        EXPECT_EQ(k.StartTime(), start) << "a NaN end leaves the start";
        EXPECT_FALSE(std::isnan(k.StartTime()));
        expectRendered("NaN end");
        k.SetEndTime(45000.0L);
        ExpectWindow(k, 45000.0L - 0.1L, 45000.0L, 0.1L);
        // Only an increase is asked for, because how many of the steps change a value depends on
        // v.
        EXPECT_GT(k.RenderCount(), renders);
        expectRendered("finite window");
    }
    // Durations far below the times' resolution: adding then subtracting may not settle, yet the
    // setters return with the duration asked for and a window that long.
    k.SetDuration(1e-17L);
    // With a 64-bit mantissa, neighbouring values near 45000 are about 3.6e-15 apart, so
    // subtracting 1e-17 gives 45000 again. The duration must survive although start and end
    // coincide.
    EXPECT_EQ(k.Duration(), 1e-17L);
    EXPECT_EQ(k.EndTime(), 45000.0L) << "the end stays";
    k.SetEndTime(45000.0L + 3e-17L);
    const int renders = k.RenderCount();
    // Close to zero the spacing is fine enough to hold a span of 1e-17, so here the window can
    // really have the requested length.
    k.SetStartTime(1e-30L);
    EXPECT_EQ(k.Duration(), 1e-17L);
    // The start may drift by rounding, within a thousandth of the duration, whereas the length
    // checked next must match exactly.
    EXPECT_LT(std::fabs(k.StartTime() - 1e-30L), 1e-20L);
    EXPECT_EQ(k.EndTime() - k.StartTime(), k.Duration());
    EXPECT_EQ(k.TimeSpan(), k.EndTime() - k.StartTime());
    EXPECT_GT(k.RenderCount(), renders);
    expectRendered("window of 1e-17 days");
}

TEST(Kymo, SetDurationStrRejectsBadText)
{
    TKymo k;
    k.SetEndTime(45000.0L);
    // The text must be rejected before anything is stored, so the window afterwards is still the
    // default duration before the end set above.
    EXPECT_THROW(k.SetDurationStr(QStringLiteral("1 1/2 hours")), EConvertError);
    ExpectWindow(k, 45000.0L - 0.0625L, 45000.0L, 0.0625L);
}

TEST(Kymo, PropertySettersRedrawByTheirRule)
{
    TKymo k;
    struct Row
    {
        const char *name;
        std::function<void()> set;
        int first;  // renders for a changed value
        int second; // renders when called again with the same value
    };
    // Each setter that should redraw gets a value different from the constructed one, such as 12
    // against a top margin of 10. The distance and font setters redraw even for an unchanged
    // value. The zero Y line distance stays in place, so the renders after it must cope with it.
    const Row rows[] = {
        {"MarginTop", [&] { k.SetMarginTop(12); }, 1, 0},
        {"MarginBottom", [&] { k.SetMarginBottom(30); }, 1, 0},
        {"MarginLeft", [&] { k.SetMarginLeft(60); }, 1, 0},
        {"MarginRight", [&] { k.SetMarginRight(5); }, 1, 0},
        {"GridMode", [&] { k.SetGridMode(gmVer); }, 1, 0},
        {"Color", [&] { k.SetColor(clYellow); }, 1, 0},
        {"BorderColor", [&] { k.SetBorderColor(clBtnFace); }, 1, 0},
        {"GridColor", [&] { k.SetGridColor(clBlack); }, 1, 0},
        {"X_LinesBetweenLabels", [&] { k.SetX_LinesBetweenLabels(false); }, 1, 0},
        {"Y_LinesBetweenLabels", [&] { k.SetY_LinesBetweenLabels(false); }, 1, 0},
        {"X_DistBetweenLines", [&] { k.SetX_DistBetweenLines(30); }, 1, 1},
        {"Y_DistBetweenLabels", [&] { k.SetY_DistBetweenLabels(40); }, 1, 1},
        {"Y_DistBetweenLines", [&] { k.SetY_DistBetweenLines(0); }, 1, 1},
        {"Font", [&] { k.SetFont(QFont(QStringLiteral("DejaVu Sans"), 9)); }, 1, 1},
        {"Version", [&] { k.SetVersion(QStringLiteral("9.9")); }, 0, 0},
        {"NoOfChan shrink", [&] { k.SetNoOfChan(1); }, 0, 0},
        {"DataDeep", [&] { k.SetDataDeep(10); }, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        int before = k.RenderCount();
        r.set();
        EXPECT_EQ(k.RenderCount() - before, r.first);
        before = k.RenderCount();
        r.set();
        EXPECT_EQ(k.RenderCount() - before, r.second);
    }
    // SetVersion is accepted but has no effect, which is why its row expects no render.
    EXPECT_EQ(k.Version(), QStringLiteral("1.1.000"));
    EXPECT_EQ(k.Y_DistBetweenLines(), 0); // stored as given
    // Unlike the Y distance, the X distance is raised to at least 1, so both 0 and -40 read back
    // as 1.
    k.SetX_DistBetweenLines(0);
    EXPECT_EQ(k.X_DistBetweenLines(), 1);
    k.SetX_DistBetweenLines(-40);
    EXPECT_EQ(k.X_DistBetweenLines(), 1);
    k.SetMarginLeft(-20); // negative margins are stored as they come
    EXPECT_EQ(k.MarginLeft(), -20);
}

TEST(Kymo, MarginsChangeThePlotAreaAtOnce)
{
    TKymo k;
    k.SetMarginLeft(100);
    EXPECT_EQ(k.PlotWidth(), 600 - 100 - 10);
    k.SetMarginBottom(200);
    EXPECT_EQ(k.PlotHeight(), 500 - 10 - 200);
    k.SetMarginRight(600); // an empty plot area is stored as it comes
    // 600 - 100 - 600 = -100: the width is plain arithmetic and is not cut off at zero.
    EXPECT_EQ(k.PlotWidth(), -100);
}

TEST(Kymo, RedrawDoesNothingDuringADragOrARender)
{
    KymoProbe k;
    // Each flag is tested alone and cleared before the next pass, so either one by itself has to
    // block both the render and the repaint request.
    for (bool *flag : {&k.FDragging, &k.FRendering}) {
        *flag = true;
        const int renders = k.RenderCount();
        const int invalidations = k.FInvalidateCount;
        k.Redraw();
        k.SetColor(clBlue + *flag);
        EXPECT_EQ(k.RenderCount(), renders);
        EXPECT_EQ(k.FInvalidateCount, invalidations);
        *flag = false;
    }
    // The counterpart with both flags clear: one Redraw gives exactly one invalidation, so the
    // unchanged counts above came from the flags.
    const int invalidations = k.FInvalidateCount;
    k.Redraw();
    EXPECT_EQ(k.FInvalidateCount, invalidations + 1);
}

TEST(Kymo, PaintTimeSizeCheck)
{
    KymoProbe k;
    // The first paint after construction renders: the size changed then.
    int renders = k.RenderCount();
    k.Paint();
    EXPECT_EQ(k.RenderCount(), renders + 1);
    EXPECT_FALSE(k.FSizeChanged);
    // Nothing changed: only a copy.
    renders = k.RenderCount();
    k.Paint();
    EXPECT_EQ(k.RenderCount(), renders);
    // Resizing does not render by itself; the next paint does, at the new size.
    k.resize(800, 300);
    EXPECT_EQ(k.RenderCount(), renders);
    // Render size and widget size differ between a resize and the next paint; code reading
    // RenderWidth in that gap sees the old 600.
    EXPECT_EQ(k.RenderWidth(), 600);
    k.Paint();
    EXPECT_EQ(k.RenderCount(), renders + 1);
    EXPECT_EQ(k.RenderWidth(), 800);
    EXPECT_EQ(k.RenderHeight(), 300);
    EXPECT_EQ(k.PlotWidth(), 740);
    EXPECT_EQ(k.Bitmap().size(), QSize(800, 300));
    // During a drag every paint renders.
    k.FDragging = true;
    renders = k.RenderCount();
    // Redraw is blocked while dragging, so the paint itself has to render, even with the size
    // unchanged.
    k.Paint();
    k.Paint();
    EXPECT_EQ(k.RenderCount(), renders + 2);
    k.FDragging = false;
    // A width of 0 keeps the last positive render size.
    k.resize(0, 300);
    k.Paint();
    EXPECT_EQ(k.RenderWidth(), 800);
}

TEST(Kymo, RenderFillsBorderPlotAndFrame)
{
    KymoProbe k;
    // A fixed window and grid lines only as ticks outside the plot keep the probed pixels clear.
    k.SetEndTime(45000.5L);
    k.SetGridMode(gmNone);
    k.SetColor(clYellow);
    k.SetBorderColor(clSilver);
    const QImage &img = k.Bitmap();
    // QImage::pixel returns alpha in the top byte; the mask drops it, leaving red, green and blue
    // to compare.
    const auto at = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(0, 0), 0xC0C0C0u);     // border
    // Probes on both sides of each vertical line pin the frame to one pixel. The 540 plot columns
    // run from 50 to 50 + 540 - 1 = 589 and include the frame.
    EXPECT_EQ(at(49, 200), 0xC0C0C0u);  // left of the frame
    EXPECT_EQ(at(50, 200), 0x000000u);  // frame at MarginLeft
    EXPECT_EQ(at(51, 200), 0xFFFF00u);  // plot area (clYellow is red + green)
    EXPECT_EQ(at(589, 200), 0x000000u); // frame at Width - MarginRight - 1
    EXPECT_EQ(at(590, 200), 0xC0C0C0u);
    EXPECT_EQ(at(300, 10), 0x000000u);  // top frame line at MarginTop
    EXPECT_EQ(at(300, 459), 0x000000u); // bottom frame line at Height - MarginBottom - 1
    EXPECT_EQ(at(300, 460), 0xC0C0C0u);
}

TEST(Kymo, ConstructsUnderAnyTimeSeparator)
{
    // Must come before the widget is built, as the constructor has to run under these settings.
    const ScopedRegional regional(WithPointTimeSeparator());
    // Held by pointer so that construction can happen inside ASSERT_NO_THROW and the widget can
    // still be used after it.
    std::unique_ptr<TKymo> k;
    ASSERT_NO_THROW(k = std::make_unique<TKymo>());
    EXPECT_EQ(k->Duration(), 0.0625L);
    EXPECT_EQ(k->StartTime(), k->EndTime() - 0.0625L);
}

TEST(Kymo, DurationTextIsATimeOfDayFirst)
{
    // With the point as time separator, "01.12.00" is 72 minutes, or 72 / 1440 = 0.05 days.
    // "2.1.1900" can't be a time of day, so it is read as 2 January 1900, which is day 3 when
    // counting from 30 December 1899.
    const struct
    {
        const char *name;
        TRegionalSettings regional;
        const char *text;
        Extended duration;
    } rows[] = {
        {"colon", TRegionalSettings {}, "01:30:00", 0.0625L},
        {"point, hours and minutes", WithPointTimeSeparator(), "01.12.00", 72.0L / 1440},
        {"point, no seconds", WithPointTimeSeparator(), "1.30", 0.0625L},
        {"point, a date all the same", WithPointTimeSeparator(), "2.1.1900", 3.0L},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const ScopedRegional regional(r.regional);
        TKymo k;
        k.SetDurationStr(QString::fromLatin1(r.text));
        // The expected value passes through TDateTime because 0.05 has no exact binary form, and
        // it must be rounded the same way as the parsed one.
        EXPECT_EQ(k.Duration(), static_cast<Extended>(static_cast<TDateTime>(r.duration)));
    }
}

TEST(Kymo, FontColorIsBlackAndRedrawsOnChange)
{
    TKymo k;
    EXPECT_EQ(k.FontColor(), clBlack);
    int renders = k.RenderCount();
    k.SetFontColor(clWhite);
    EXPECT_EQ(k.FontColor(), clWhite);
    EXPECT_EQ(k.RenderCount(), renders + 1);
    renders = k.RenderCount();
    // Setting the same colour again is free, in contrast to SetFont, which redraws each time.
    k.SetFontColor(clWhite);
    EXPECT_EQ(k.RenderCount(), renders);
}

// Work that changes many settings renders once, at its end.
TEST(Kymo, ManyChangesAtOnceRenderOnce)
{
    // The last row ends an update that was never begun: this must not upset the nesting, so the
    // colour change after it still renders at once.
    const struct
    {
        const char *name;
        std::function<void(TKymo &)> change;
        int renders;
    } rows[] = {
        {"adding 20000 channels",
         [](TKymo &k) {
             k.SetDataDeep(10); // small buffers: the renders are the point, not the memory
             // Growing the channel count renders once however many channels are added, while
             // shrinking it, as tested above, doesn't render.
             k.SetNoOfChan(20000);
         },
         1},
        {"setters inside an update",
         [](TKymo &k) {
             k.BeginUpdate();
             k.BeginUpdate();
             for (int c = 0; c <= k.NoOfChan(); ++c)
                 k.SetChanScaleMax(c, 50.0f + static_cast<Single>(c));
             // Closes only the inner of two nested updates, so the render has to wait for the
             // outer EndUpdate.
             k.EndUpdate();
             EXPECT_EQ(k.GetChanScaleMax(2), 52.0f); // stored at once, drawn at the end
             k.EndUpdate();
         },
         1},
        {"an update that changes nothing", [](TKymo &k) { k.BeginUpdate(), k.EndUpdate(); }, 0},
        {"an unpaired end", [](TKymo &k) { k.EndUpdate(), k.SetColor(clBlue); }, 1},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // A new widget for each row keeps channels and update nesting from carrying over into the
        // next count.
        TKymo k;
        const int before = k.RenderCount();
        r.change(k);
        EXPECT_EQ(k.RenderCount() - before, r.renders);
    }
}

} // namespace
