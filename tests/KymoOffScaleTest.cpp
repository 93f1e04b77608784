#include "KymoProbe.h"
#include "RecordingCanvas.h"
#include "chart/Kymo.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

class OffScaleProbe : public TKymo
{
public:
    using TKymo::RenderTo;
};

constexpr Extended Day0 = 45000;

// A 512-pixel plot (x 50..561, y 10..459) over 0.0625 days from day 45000.25: one pixel is
// exactly 2^-13 days. Channel 2 (not selected) is drawn with the scale 0..450.
class OffScale : public testing::Test
{
protected:
    OffScale()
    {
        k.SetMarginRight(38);
        k.SetEndTime(Day0 + 0.3125L);
        k.SetChanEnabled(2, true);
        k.SetChanScaleMin(2, 0);
        k.SetChanScaleMax(2, 450);
    }
    static TDateTime Px(Extended pixels)
    {
        return static_cast<TDateTime>(Day0 + 0.25L + pixels / 8192);
    }
    // The channel's polygons (its marks) in drawing order.
    std::vector<std::vector<TPoint>> Marks(int chan = 2)
    {
        TRecordingCanvas c(k.width(), k.height());
        k.RenderTo(c);
        std::vector<std::vector<TPoint>> out;
        for (const TCanvasCall &call : c.Of(TCanvasCall::Polygon))
            if (call.Brush.Color == k.GetChanColor(chan) && call.Pen.Color == k.GetChanColor(chan))
                out.push_back(call.Points);
        return out;
    }

    OffScaleProbe k;
};

TEST_F(OffScale, OffByDefault)
{
    for (int p = 0; p < 512; ++p)
        k.AddValue(2, Px(p), 1000);
    EXPECT_FALSE(k.OffScaleMarks());
    EXPECT_TRUE(Marks().empty());
}

TEST_F(OffScale, OneShapePerRunAtTheTopAndBottomEdges)
{
    for (int p = 0; p < 512; ++p) {
        Single v = 200;
        if (p >= 100 && p < 110)
            v = 451; // above ScaleMax
        if (p >= 200 && p < 205)
            v = -0.5f; // below ScaleMin
        if (p == 300)
            v = 450; // on the scale's end: not beyond it
        k.AddValue(2, Px(p), v);
    }
    k.SetOffScaleMarks(true);
    // Columns 150..159 above (apex row 11, base row 16: 6 pixels tall), 250..254 below (apex row
    // 458, base 453); the base reaches 3 pixels beyond the run's first and last column.
    const std::vector<std::vector<TPoint>> expected = {
        {{147, 16}, {150, 11}, {159, 11}, {162, 16}},
        {{247, 453}, {250, 458}, {254, 458}, {257, 453}},
    };
    EXPECT_EQ(Marks(), expected);
}

TEST_F(OffScale, MarksStayInsideTheFrame)
{
    for (int p = 0; p < 512; ++p)
        k.AddValue(2, Px(p), p < 2 || p > 509 ? 1000 : 10);
    k.SetOffScaleMarks(true);
    const auto marks = Marks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].front().X, 51);
    EXPECT_EQ(marks[1].back().X, 560);
}

TEST_F(OffScale, MarginsFarBeyondTheImageFlagOnlyColumnsItShows)
{
    for (int p = 0; p < 512; ++p)
        k.AddValue(2, Px(p), p == 300 ? 1000 : 10);
    k.SetOffScaleMarks(true);
    const struct
    {
        const char *Name;
        int Left, Right;
        std::size_t Marks;
    } cases[] = {
        {"a plot inside the image", 50, 38, 1},
        {"a plot from far left of the image", -1'000'000'000, 38, 0},
        {"a plot far wider than the image", INT_MIN, INT_MIN, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        k.SetMarginLeft(c.Left);
        k.SetMarginRight(c.Right);
        EXPECT_EQ(Marks().size(), c.Marks);
        EXPECT_LE(KymoTestAccess::OffScale(k).Columns(), static_cast<std::size_t>(k.width()) + 6);
    }
}

TEST_F(OffScale, AdaptiveChannelsMarkEverySample)
{
    // Ten samples per pixel and a single spike: the column's extremes carry it.
    for (int i = 0; i < 5120; ++i)
        k.AddValue(2, Px(i / 10.0L), i == 3005 ? 900 : 100);
    k.SetChanAdaptive(2, true);
    k.SetOffScaleMarks(true);
    const auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0][1].X, 350, 1);
    EXPECT_EQ(marks[0][1].X, marks[0][2].X); // one column
    EXPECT_EQ(marks[0][1].Y, 11);
}

} // namespace
