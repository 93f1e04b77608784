// The chart's legend: off by default, then one row per enabled channel in its colour, in the
// corner chosen, with the unit's text.
#include "RecordingCanvas.h"
#include "chart/Kymo.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

// Renders a chart into a canvas that records its calls, then looks for the legend among the
// recorded texts; one test compares finished pictures instead. The using-declaration makes
// RenderTo callable from the tests. googletest builds a new fixture for each test, so each starts
// with the legend still off.
class LegendProbe : public TKymo
{
public:
    using TKymo::RenderTo;
};

class KymoLegend : public testing::Test
{
protected:
    KymoLegend()
    {
        k.resize(600, 400);
        k.SetNoOfChan(3);
        const char *names[] = {"Level", "Flow", "Rate", "Spare"};
        const TColor colours[] = {clRed, clBlue, clGreen, clFuchsia};
        // The bound is inclusive: SetNoOfChan(3) is used with channels 0 to 3, so four are set up
        // and only channel 3 is disabled.
        for (int c = 0; c <= 3; ++c) {
            k.SetChanName(c, QString::fromLatin1(names[c]));
            k.SetChanColor(c, colours[c]);
            k.SetChanEnabled(c, c != 3);
        }
        k.SetChanUnit(1, QStringLiteral("%.1f m³/h"));
    }
    // The texts drawn, with their colours, in order.
    std::vector<std::pair<QString, TColor>> Texts()
    {
        TRecordingCanvas canvas(k.width(), k.height());
        k.RenderTo(canvas);
        std::vector<std::pair<QString, TColor>> texts;
        for (const TCanvasCall &call : canvas.Of(TCanvasCall::TextOut))
            texts.emplace_back(call.Text, call.FontColor);
        return texts;
    }
    // Text and colour must match in the same call, so a channel's name drawn in another colour
    // does not count.
    static bool Has(const std::vector<std::pair<QString, TColor>> &texts, const QString &text,
                    TColor colour)
    {
        return std::find(texts.begin(), texts.end(), std::pair {text, colour}) != texts.end();
    }

    LegendProbe k;
};

TEST_F(KymoLegend, OffByDefaultThenARowPerEnabledChannel)
{
    EXPECT_FALSE(k.Legend());
    EXPECT_EQ(k.LegendCorner(), lcTopLeft);
    EXPECT_FALSE(Has(Texts(), QStringLiteral("Level"), clRed));
    // Read after the Texts() call above, so that only SetLegend can account for the one extra
    // render.
    const int renders = k.RenderCount();
    k.SetLegend(true);
    EXPECT_EQ(k.RenderCount(), renders + 1);
    const auto texts = Texts();
    EXPECT_TRUE(Has(texts, QStringLiteral("Level"), clRed));
    EXPECT_TRUE(Has(texts, QStringLiteral("Flow m³/h"), clBlue))
        << "the unit's text, not its pattern";
    EXPECT_TRUE(Has(texts, QStringLiteral("Rate"), clGreen));
    EXPECT_FALSE(Has(texts, QStringLiteral("Spare"), clFuchsia)) << "a disabled channel";
}

TEST_F(KymoLegend, TheCornerMovesTheBox)
{
    k.SetLegend(true);
    // Gives the top left of the first "Level" text, whatever its colour. If there is none, the -1
    // coordinates make the comparisons below fail.
    const auto levelAt = [&] {
        TRecordingCanvas canvas(k.width(), k.height());
        k.RenderTo(canvas);
        for (const TCanvasCall &call : canvas.Of(TCanvasCall::TextOut))
            if (call.Text == QLatin1String("Level"))
                return TPoint {call.Rect.Left, call.Rect.Top};
        return TPoint {-1, -1};
    };
    const TPoint topLeft = levelAt();
    k.SetLegendCorner(lcBottomRight);
    const TPoint bottomRight = levelAt();
    EXPECT_GT(bottomRight.X, topLeft.X);
    EXPECT_GT(bottomRight.Y, topLeft.Y);
    // Only the text's left edge is tested against the margins, not its full width.
    EXPECT_GT(topLeft.X, k.MarginLeft());
    EXPECT_LT(bottomRight.X, k.width() - k.MarginRight());
}

TEST_F(KymoLegend, PicturesCarryIt)
{
    // Both pictures must have the same size, since QImages of different sizes compare unequal even
    // without a legend.
    const QImage without = k.Picture(600, 400);
    k.SetLegend(true);
    EXPECT_NE(k.Picture(600, 400), without);
}

} // namespace
