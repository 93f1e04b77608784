// NaN sample values are missing values: every curve leaves a gap there, the markers read NaN
// there, and pictures show the plot's background in the gap.
#include "KymoProbe.h"
#include "RecordingCanvas.h"
#include "chart/Kymo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

class GapProbe : public KymoProbe
{
public:
    using TKymo::RenderTo;
};

constexpr Extended Day0 = 45000;
constexpr Single NaNf = std::numeric_limits<Single>::quiet_NaN();

using Samples = std::vector<std::pair<Extended, Single>>; // (pixels from the start, value)
using Curves = std::vector<std::vector<TPoint>>;

// A 512 x 450 plot (x 50..561, y 10..459) over 0.0625 days from day 45000.25: a pixel is exactly
// 2^-13 days. Channel 2 (enabled, not selected: one pixel wide) has the scale 0..450, one value
// per pixel row: v lies on y 460 - v.
class Gaps : public testing::Test
{
protected:
    Gaps()
    {
        k.SetGridMode(gmNone);
        k.SetMarginRight(38);
        k.SetEndTime(Day0 + 0.3125L);
        k.SetChanScaleMin(2, 0);
        k.SetChanScaleMax(2, 450);
        k.SetChanEnabled(2, true);
    }
    static TDateTime Px(Extended pixels)
    {
        return static_cast<TDateTime>(Day0 + 0.25L + pixels / 8192);
    }
    void Fill(const Samples &S)
    {
        k.ClearChanData(2);
        for (const auto &[px, v] : S)
            k.AddValue(2, Px(px), v);
    }
    // The polylines drawn in channel 2's colour.
    Curves Drawn()
    {
        TRecordingCanvas c(k.width(), k.height());
        k.RenderTo(c);
        Curves out;
        for (const TCanvasCall &call : c.Of(TCanvasCall::Polyline))
            if (call.Pen.Color == clRed)
                out.push_back(call.Points);
        return out;
    }
    GapProbe k;
};

TEST_F(Gaps, PlainCurveBreaksAtNaN)
{
    const struct
    {
        const char *Name;
        Samples S;
        Curves Expected;
    } cases[] = {
        {"a NaN splits the curve",
         {{2, 10}, {4, 20}, {6, NaNf}, {8, 30}, {10, 40}},
         {{{52, 450}, {54, 440}}, {{58, 430}, {60, 420}}}},
        {"a lone sample between NaNs is a dot",
         {{2, 10}, {4, NaNf}, {6, 50}, {8, NaNf}, {10, 30}, {12, 30}},
         {{{52, 450}, {53, 450}}, {{56, 410}, {57, 410}}, {{60, 430}, {62, 430}}}},
        {"a NaN within a pixel of the last point breaks it too",
         {{2, 10}, {4, 20}, {4.5, NaNf}, {6, 30}, {8, 40}},
         {{{52, 450}, {54, 440}}, {{56, 430}, {58, 420}}}},
        {"a lone sample after a NaN is a dot",
         {{-1, 0}, {2, NaNf}, {4, 100}},
         {{{54, 360}, {55, 360}}}},
        {"no entry from a NaN, no exit toward one",
         {{-2, NaNf}, {2, 10}, {4, 20}, {520, NaNf}},
         {{{52, 450}, {54, 440}}}},
        {"NaN only: nothing", {{2, NaNf}, {4, NaNf}, {6, NaNf}}, {}},
    };
    for (const auto &c : cases) {
        Fill(c.S);
        EXPECT_EQ(Drawn(), c.Expected) << c.Name;
    }
}

TEST_F(Gaps, AdaptiveColumnsOfNaNOnlyBreakTheCurve)
{
    k.SetChanAdaptive(2, true);
    // Four samples a pixel over 12 one-pixel columns, 10 and 100 in turn; columns 4 and 5 hold
    // only NaN, column 8 NaN and one 100.
    Samples s;
    for (int n = 1; n <= 48; ++n) {
        const int column = (n - 1) / 4;
        const bool missing = column == 4 || column == 5 || (n >= 33 && n <= 35);
        s.push_back({n / 4.0L, missing ? NaNf : n % 2 ? 10.0f : 100.0f});
    }
    Fill(s);
    const auto strokes = [](int from, int to) {
        std::vector<TPoint> out;
        for (int x = 50 + from; x <= 50 + to; ++x) {
            out.push_back({x, 360});
            out.push_back({x, x == 58 ? 360 : 450}); // column 8: its one value
        }
        return out;
    };
    EXPECT_EQ(Drawn(), (Curves {strokes(0, 3), strokes(6, 11)}));

    // Sparse samples close a column each: a lone one between NaNs is a dot.
    Fill({{2, NaNf}, {4, 50}, {6, NaNf}, {8, 20}, {10, 30}});
    EXPECT_EQ(Drawn(),
              (Curves {{{54, 410}, {55, 410}}, {{58, 440}, {58, 440}, {60, 430}, {60, 430}}}));
}

TEST_F(Gaps, LanesAndLogScalesBreakAtNaN)
{
    const Samples s = {{2, 10}, {4, 20}, {6, NaNf}, {8, 30}, {10, 40}};
    const struct
    {
        const char *Name;
        bool Lanes, Log, Adaptive;
    } cases[] = {
        {"lanes", true, false, false},
        {"lanes, adaptive", true, false, true},
        {"log scale", false, true, false},
        {"log scale, adaptive", false, true, true},
    };
    for (const auto &c : cases) {
        k.SetLanes(c.Lanes);
        k.SetChanScaleMin(2, 1);
        k.SetChanLogScale(2, c.Log);
        k.SetChanAdaptive(2, c.Adaptive);
        Fill(s);
        const Curves drawn = Drawn();
        ASSERT_EQ(drawn.size(), 2u) << c.Name;
        EXPECT_LT(drawn[0].back().X, drawn[1].front().X) << c.Name;
    }
}

TEST_F(Gaps, PicturesShowTheBackgroundInTheGap)
{
    // A flat curve at 225 (row 235), a sample every half pixel, NaN from pixel 200 to 260.
    Samples s;
    for (int h = -8; h <= 1040; ++h)
        s.push_back({h / 2.0L, h >= 400 && h < 520 ? NaNf : 225.0f});
    Fill(s);
    for (bool adaptive : {false, true}) {
        SCOPED_TRACE(adaptive ? "adaptive" : "plain");
        k.SetChanAdaptive(2, adaptive);
        const QImage picture = k.Picture(600, 500);
        const QRgb background = picture.pixel(50 + 100, 100);
        EXPECT_NE(picture.pixel(50 + 100, 235), background) << "the curve before the gap";
        EXPECT_NE(picture.pixel(50 + 300, 235), background) << "the curve after it";
        for (int x : {50 + 205, 50 + 230, 50 + 255})
            for (int y = 11; y < 459; ++y)
                ASSERT_EQ(picture.pixel(x, y), background) << "column " << x << ", row " << y;
    }
}

TEST(GapMarkers, ReadNaNWhereTheValueIsMissing)
{
    KymoProbe k;
    k.SetGridMode(gmNone);
    k.SetEndTime(45000.5L);
    const Extended start = k.StartTime();
    const Extended pixelTime = k.Duration() / 540; // the default plot is 540 pixels wide
    for (int n = 0; n <= 540; ++n) {
        k.AddValue(1, static_cast<TDateTime>(start + n * pixelTime),
                   n >= 90 && n <= 110 ? NaNf : static_cast<Single>(n));
        k.AddValue(2, static_cast<TDateTime>(start + n * pixelTime), 7);
    }
    (void)k.grab();
    std::vector<Single> values;
    k.OnChangedMarker = [&](TKymo *, TDateTime, const std::vector<Single> &v) { values = v; };
    const auto readAt = [&](int x) {
        k.ChartMouseDown(mbLeft, {}, x, 100);
        k.ChartMouseUp(mbLeft, {}, x, 100);
        return values;
    };
    const std::vector<Single> inGap = readAt(50 + 99);
    ASSERT_GE(inGap.size(), 3u);
    EXPECT_TRUE(std::isnan(inGap[1]));
    EXPECT_EQ(inGap[2], 7);
    const std::vector<Single> beside = readAt(50 + 39);
    ASSERT_GE(beside.size(), 3u);
    EXPECT_FALSE(std::isnan(beside[1]));
}

} // namespace
