/*
 * Checks how the value axes of several channels are placed left of the plot, from measured text
 * widths alone, without drawing anything. A table gives the chart's width and margins and the
 * axes' texts; each row builds a plain chart layout and the axes layout on top of it, then
 * compares positions and what must stay as in the plain chart. Two further tests cover the note
 * for a capped layout and widths near the limit of int.
 */
#include "chart/core/ValueAxesLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

constexpr TChartMargins Ordinary {50, 10, 10, 40};
constexpr int NameHeight = 13;

// Axes of Count channels with labels LabelWidth and names NameWidth wide.
std::vector<TValueAxisText> Alike(int Count, int LabelWidth, int NameWidth = 0)
{
    // Channels are numbered from 0 in order. Without a name width the labels decide: 24 gives
    // max(24 + 7, 0) + 8 = 39 columns an axis.
    std::vector<TValueAxisText> axes;
    for (int c = 0; c < Count; ++c)
        axes.push_back({c, LabelWidth, NameWidth});
    return axes;
}

TEST(ValueAxesLayout, AxesStandSideBySideAndMoveThePlotsLeftEdge)
{
    // An axis takes max(labels + 7, name) + 8 columns; the plot's left edge moves to their sum
    // (never left of the margin, never past the middle of the picture), the top to the names' row.
    const struct
    {
        const char *name;
        int width;
        TChartMargins margins;
        std::vector<TValueAxisText> axes;
        int plotLeft, top;
        std::vector<int> axisX; // empty: the layout is the chart's
        bool capped;
    } rows[] = {
        {"no axes: the chart as it is", 600, Ordinary, {}, 50, 10, {}, false},
        {"one narrow axis keeps the margin", 600, Ordinary, {{0, 24, 30}}, 50, 15, {50}, false},
        {"labels or names decide each width",
         600,
         Ordinary,
         {{2, 24, 18}, {0, 30, 12}, {1, 36, 60}},
         152,
         15,
         {152, 113, 68},
         false},
        {"a wide margin holds them",
         600,
         {200, 10, 10, 40},
         Alike(3, 24),
         200,
         15,
         {200, 161, 122},
         false},
        {"a high top margin holds the names",
         600,
         {50, 30, 10, 40},
         Alike(2, 24),
         78,
         30,
         {78, 39},
         false},
        {"eight axes",
         1000,
         Ordinary,
         Alike(8, 24),
         312,
         15,
         {312, 273, 234, 195, 156, 117, 78, 39},
         false},
        {"nine axes: the first only", 1000, Ordinary, Alike(9, 24), 50, 15, {50}, true},
        {"wider than half the picture: the first only",
         600,
         Ordinary,
         Alike(4, 100),
         115,
         15,
         {115},
         true},
        {"one axis wider than half the picture stops at the middle",
         600,
         Ordinary,
         Alike(1, 400),
         300,
         15,
         {300},
         false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const TChartLayout chart(r.width, 500, r.margins);
        // Without axes there is no row of names, so a height of 0 goes in and the top margin stays
        // 10.
        const TValueAxesLayout axes(chart, r.axes, r.axes.empty() ? 0 : NameHeight);
        EXPECT_EQ(axes.PlotLeft(), r.plotLeft);
        EXPECT_EQ(axes.Chart().Margins().Top, r.top);
        EXPECT_EQ(axes.Capped(), r.capped);
        // Wanted is the number asked for, even when capping leaves a Count of 1.
        EXPECT_EQ(axes.Wanted(), static_cast<int>(r.axes.size()));
        // ASSERT, because the loop below indexes axisX by the layout's count.
        ASSERT_EQ(axes.Count(), static_cast<int>(r.axisX.size()));
        for (int i = 0; i < axes.Count(); ++i) {
            EXPECT_EQ(axes.AxisX(i), r.axisX[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(axes.Chan(i), r.axes[static_cast<std::size_t>(i)].Chan) << i;
        }
        // The plot's other edges stay where the chart has them; the names stand above the frame.
        EXPECT_EQ(axes.Chart().PlotRight(), chart.PlotRight());
        EXPECT_EQ(axes.Chart().FrameBottom(), chart.FrameBottom());
        if (axes.Count() > 0) {
            EXPECT_GE(axes.NameTop(), 0);
            EXPECT_EQ(axes.NameTop() + NameHeight + TValueAxesLayout::NameGap, r.top);
        }
    }
}

// The note gets only the number of axes and picks its reason from that: 4 would fit by number, so
// width must be the cause.
TEST(ValueAxesLayout, TheNoteSaysWhyOnlyTheSelectedAxisIsShown)
{
    EXPECT_EQ(TValueAxesLayout::CappedNote(12),
              QStringLiteral("12 axes: too many, showing the selected one"));
    EXPECT_EQ(TValueAxesLayout::CappedNote(4),
              QStringLiteral("4 axes: too wide, showing the selected one"));
}

// Adding 7 to INT_MAX, or summing two such widths, would overflow an int. The result must be the
// ordinary capped one: the first axis alone, stopped at the middle, 600 / 2 = 300.
TEST(ValueAxesLayout, HugeWidthsSaturate)
{
    const TValueAxesLayout axes(TChartLayout(600, 500, Ordinary), Alike(2, INT_MAX, INT_MAX),
                                NameHeight);
    EXPECT_EQ(axes.Count(), 1);
    EXPECT_EQ(axes.PlotLeft(), 300);
}

} // namespace
