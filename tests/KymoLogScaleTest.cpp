// Channels on a log scale: the value axis, the curves with their gaps, adaptive columns, limits
// and off-scale marks, and that the setting changes nothing where it cannot apply.
#include "KymoProbe.h"
#include "RecordingCanvas.h"
#include "chart/Kymo.h"
#include "platform/text/Regional.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace {

class LogProbe : public TKymo
{
public:
    using TKymo::RenderTo;
};

constexpr Extended Day0 = 45000;
constexpr Single NaNf = std::numeric_limits<Single>::quiet_NaN();

// A 512 x 384 plot (x 50..561, y 76..459) over 0.0625 days from day 45000.25: a pixel is
// exactly 2^-13 days. Channels 1 (selected) and 2 are on the log scale 1 .. 1000, 128 rows a
// decade: 1 on y 460, 10 on 332, 100 on 204, 1000 on 76.
class LogScale : public testing::Test
{
protected:
    LogScale()
    {
        k.SetMarginTop(76);
        k.SetMarginRight(38);
        k.SetEndTime(Day0 + 0.3125L);
        for (int c : {1, 2}) {
            k.SetChanScaleMin(c, 1);
            k.SetChanScaleMax(c, 1000);
            k.SetChanLogScale(c, true);
        }
        k.SetChanEnabled(2, true);
    }
    static TDateTime Px(Extended pixels)
    {
        return static_cast<TDateTime>(Day0 + 0.25L + pixels / 8192);
    }
    TRecordingCanvas Draw()
    {
        TRecordingCanvas c(k.width(), k.height());
        k.RenderTo(c);
        return c;
    }
    // The polylines drawn in Color.
    std::vector<std::vector<TPoint>> Curves(TColor Color)
    {
        std::vector<std::vector<TPoint>> out;
        for (const TCanvasCall &call : Draw().Of(TCanvasCall::Polyline))
            if (call.Pen.Color == Color)
                out.push_back(call.Points);
        return out;
    }
    void Fill(int Chan, const std::vector<std::pair<Extended, Single>> &Samples)
    {
        k.ClearChanData(Chan);
        for (const auto &[px, v] : Samples)
            k.AddValue(Chan, Px(px), v);
    }

    ScopedRegional regional {[] {
        TRegionalSettings r = Regional();
        r.DecimalSeparator = u',';
        return r;
    }()};
    LogProbe k;
};

struct ValueLine
{
    int Y;
    int Left; // 45 for a labelled line, 48 for one between labels
    bool operator==(const ValueLine &) const = default;
};

TEST_F(LogScale, ValueAxisAtDecadesWithLinesAtTwoAndFive)
{
    // 128 rows a decade: labels 50 apart fit every decade, lines 25 apart also 2 and 5
    // (log10 2 of a decade is 38.5 rows).
    std::vector<ValueLine> lines;
    std::vector<std::pair<QString, int>> labels;
    const TRecordingCanvas c = Draw();
    for (const TCanvasCall &call : c.Of(TCanvasCall::Line))
        if (call.Pen.Color == clGray && call.Points[0].Y == call.Points[1].Y
            && call.Points[1].X == 562)
            lines.push_back({call.Points[0].Y, call.Points[0].X});
    for (const TCanvasCall &call : c.Of(TCanvasCall::TextOut))
        if (call.Rect.Right == 50 - 7)
            labels.push_back({call.Text, call.Rect.Top + 13 / 2});
    const std::vector<ValueLine> expected = {
        {460 - 39, 48},
        {460 - 89, 48},
        {460 - 128 - 39, 48},
        {460 - 128 - 89, 48},
        {460 - 256 - 39, 48},
        {460 - 256 - 89, 48}, // 2, 5, 20, 50, 200, 500
        {460, 45},
        {332, 45},
        {204, 45}, // 1, 10, 100
    };
    EXPECT_EQ(lines, expected);
    const std::vector<std::pair<QString, int>> decades
        = {{QStringLiteral("1"), 460}, {QStringLiteral("10"), 332}, {QStringLiteral("100"), 204}};
    EXPECT_EQ(labels, decades);

    // Labels go to 2 and 5 once they fit; the unit pattern formats them, regionally.
    k.SetY_DistBetweenLabels(30);
    k.SetChanUnit(1, QStringLiteral("%.1f Pa"));
    k.SetChanScaleMin(1, 0.5f);
    labels.clear();
    for (const TCanvasCall &call : Draw().Of(TCanvasCall::TextOut))
        if (call.Rect.Right == 50 - 7)
            labels.push_back({call.Text, 0});
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels.front().first, QStringLiteral("0,5 Pa"));
    EXPECT_EQ(labels[1].first, QStringLiteral("1,0 Pa"));
    EXPECT_EQ(labels[2].first, QStringLiteral("2,0 Pa"));
    EXPECT_EQ(labels.back().first, QStringLiteral("500,0 Pa"));
}

TEST_F(LogScale, ValuesAtOrBelowZeroBreakTheCurve)
{
    const struct
    {
        const char *Name;
        std::vector<std::pair<Extended, Single>> Samples; // (pixels from the start, value)
        std::vector<std::vector<TPoint>> Curves;
    } cases[] = {
        {"no gap: one polyline, entering and leaving on the edges",
         {{-2, 10}, {2, 10}, {4, 100}, {520, 100}},
         {{{50, 332}, {52, 332}, {54, 204}, {562, 204}}}},
        {"0 splits it",
         {{2, 10}, {4, 100}, {6, 0}, {8, 100}, {10, 10}},
         {{{52, 332}, {54, 204}}, {{58, 204}, {60, 332}}}},
        {"negative values and NaN too; lone points are dots",
         {{2, 10}, {4, -5}, {6, 100}, {8, NaNf}, {10, 10}, {12, 10}},
         {{{52, 332}, {53, 332}}, {{56, 204}, {57, 204}}, {{60, 332}, {62, 332}}}},
        {"no entry from a gap",
         {{-2, 0}, {2, 10}, {4, 100}, {6, 10}},
         {{{52, 332}, {54, 204}, {56, 332}}}},
        {"no exit toward a gap", {{2, 10}, {4, 100}, {520, 0}}, {{{52, 332}, {54, 204}}}},
        {"nothing to draw", {{2, 0}, {4, -1}, {6, 0}}, {}},
    };
    for (const auto &c : cases) {
        Fill(2, c.Samples);
        EXPECT_EQ(Curves(clRed), c.Curves) << c.Name;
    }
}

TEST_F(LogScale, AdaptiveColumnsSkipColumnsWithoutPositiveValues)
{
    // Four samples a pixel over 12 one-pixel columns (channel 2 is not selected), 10 and 100 in
    // turn; columns 4 and 5 hold only 0, column 8 starts with two.
    k.SetChanAdaptive(2, true);
    std::vector<std::pair<Extended, Single>> samples;
    for (int n = 1; n <= 48; ++n) {
        const int column = (n - 1) / 4;
        const bool zero = column == 4 || column == 5 || n == 33 || n == 34;
        samples.push_back({n / 4.0L, zero ? 0.0f : n % 2 ? 10.0f : 100.0f});
    }
    Fill(2, samples);
    const auto strokes = [](int from, int to) {
        std::vector<TPoint> out;
        for (int x = 50 + from; x <= 50 + to; ++x) {
            out.push_back({x, 204});
            out.push_back({x, x == 58 ? 460 : 332}); // column 8 reaches down to the edge
        }
        return out;
    };
    const std::vector<std::vector<TPoint>> expected = {strokes(0, 3), strokes(6, 11)};
    EXPECT_EQ(Curves(clRed), expected);
}

TEST_F(LogScale, LimitLinesAndOffScaleMarksFollowTheMapping)
{
    k.SetChanEnabled(1, true);
    k.SetChanColor(1, clBlue);
    k.SetChanLimitEnabled(1, true);
    k.SetChanLimitMax(1, 100);
    k.SetChanLimitMin(1, 10);
    k.SetOffScaleMarks(true);
    Fill(1, {{2, 5000}, {4, 50}, {6, 0.5f}, {8, 0}, {10, 50}});
    std::vector<std::pair<int, int>> limits; // (y, pen width)
    for (const TCanvasCall &call : Draw().Of(TCanvasCall::Line))
        if (call.Pen.Color == clBlue && call.Points[0].X == 50 && call.Points[1].X == 562)
            limits.push_back({call.Points[0].Y, call.Pen.Width});
    const std::vector<std::pair<int, int>> expected = {{204, 3}, {332, 3}};
    EXPECT_EQ(limits, expected);
    // Channel 1 is drawn last: its marks are the ones kept.
    const OffScaleColumns &marks = KymoTestAccess::OffScale(k);
    EXPECT_TRUE(marks.Above(52));
    EXPECT_TRUE(marks.Below(56));
    EXPECT_FALSE(marks.Below(58)); // a gap, not a value below the scale
    EXPECT_FALSE(marks.Above(54) || marks.Below(54));
}

TEST_F(LogScale, EndsThatForbidItDrawLinearAndSayWhy)
{
    k.SetChanEnabled(1, true);
    for (int c : {1, 2})
        Fill(c, {{2, 10}, {50, 80}, {100, -5}, {400, 100}});
    EXPECT_TRUE(k.ChanLogScaleProblem(1).isEmpty());
    k.SetChanLogScale(2, false);
    k.SetChanScaleMin(1, -10);
    k.SetChanScaleMax(1, 110);
    const QImage forbidden = k.Picture(600, 500);
    EXPECT_TRUE(k.GetChanLogScale(1));
    EXPECT_EQ(k.ChanLogScaleProblem(1), QStringLiteral("ScaleMin must be above 0 for a log scale"));
    k.SetChanLogScale(1, false);
    EXPECT_TRUE(k.ChanLogScaleProblem(1).isEmpty()); // not asked for
    const QImage linear = k.Picture(600, 500);
    EXPECT_TRUE(linear == forbidden);
    k.SetChanLogScale(2, true); // channel 2 keeps 1 .. 1000: its curve is drawn logarithmic
    EXPECT_FALSE(k.Picture(600, 500) == linear);

    // Off by default, and again after InitChannels; no problem for a channel that is not there.
    k.InitChannels(0);
    for (int c = 0; c <= k.NoOfChan(); ++c)
        EXPECT_FALSE(k.GetChanLogScale(c)) << c;
    k.SetChanLogScale(7, true);
    EXPECT_FALSE(k.GetChanLogScale(7));
    EXPECT_TRUE(k.ChanLogScaleProblem(7).isEmpty());
}

TEST_F(LogScale, SettingRedrawsOnChangeOnly)
{
    const int before = k.RenderCount();
    k.SetChanLogScale(2, true);
    EXPECT_EQ(k.RenderCount(), before);
    k.SetChanLogScale(2, false);
    EXPECT_EQ(k.RenderCount(), before + 1);
}

} // namespace
