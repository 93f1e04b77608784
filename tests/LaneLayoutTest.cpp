/*
 * Checks how a chart's plot height is divided into stacked lanes, one per channel, by arithmetic
 * on sizes alone, with no drawing. Each test builds a TChartLayout from a picture size and the
 * Ordinary margins, passes it to TLaneLayout with a channel list and a title height, and reads the
 * lanes back. ExpectStacked holds the geometry that a stack must keep; it runs on fresh layouts
 * and again after FitLabels, which moves the left edge shared by the lanes to make room for
 * labels.
 */
#include "chart/core/LaneLayout.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Leaves 10 rows above the plot and 40 below, so a 600 x 500 picture has 450 rows to share among
// lanes. The expected numbers below rest on this.
constexpr TChartMargins Ordinary {50, 10, 10, 40};
constexpr int Title = 15;

std::vector<int> FirstChannels(int Count)
{
    std::vector<int> channels(static_cast<std::size_t>(Count));
    std::iota(channels.begin(), channels.end(), 0);
    return channels;
}

// Every lane as tall as the others, one gap and one title strip between them, the last ending
// with the chart's plot, less than one row per lane left over above the first.
void ExpectStacked(const TLaneLayout &Lanes, const TChartLayout &Chart)
{
    // Lane(0) and Lane(Count() - 1) below need at least one lane. The assertion leaves only this
    // helper; the calling test goes on.
    ASSERT_GT(Lanes.Count(), 0);
    const int height = Lanes.Lane(0).PlotHeight();
    const int above = Lanes.TitleTop(0) - Chart.Margins().Top;
    EXPECT_GE(above, 0);
    // Lane heights are whole rows, and the rest of the division stays above the first title: 397
    // rows over 3 lanes give 132 each and 1 left, so that title starts at row 11 instead of 10.
    EXPECT_LT(above, Lanes.Count());
    for (int i = 0; i < Lanes.Count(); ++i) {
        SCOPED_TRACE(i);
        const TChartLayout &lane = Lanes.Lane(i);
        EXPECT_EQ(lane.PlotHeight(), height);
        EXPECT_EQ(lane.Margins().Left, Lanes.PlotLeft());
        EXPECT_EQ(lane.PlotRight(), Chart.PlotRight());
        EXPECT_EQ(lane.Margins().Top, Lanes.TitleTop(i) + Lanes.TitleHeight());
        if (i > 0) {
            EXPECT_EQ(Lanes.TitleTop(i) - Lanes.Lane(i - 1).FrameBottom(), TLaneLayout::LaneGap);
        }
    }
    EXPECT_EQ(Lanes.Lane(Lanes.Count() - 1).FrameBottom(), Chart.FrameBottom());
}

// The smallest lane decides how many fit, then those lanes share all the rows: twelve channels on
// 450 rows give 7 lanes of (450 - 105 - 24) / 7 = 45. Count and Hidden add up to the channels
// given.
TEST(LaneLayout, StacksEqualLanesAndHidesWhatIsTooLow)
{
    const struct
    {
        const char *name;
        int width, height, channels;
        int count, hidden, plotHeight;
    } rows[] = {
        // 450 rows: 3 lanes of 15 + h with two gaps of 4 -> h = (450 - 45 - 8) / 3.
        {"three channels", 600, 500, 3, 3, 0, 132},
        {"one channel", 600, 500, 1, 1, 0, 435},
        // A lane takes 15 + 40 + 4 rows at least: 454 / 59 = 7 fit.
        {"twelve channels on 500 rows", 600, 500, 12, 7, 5, 45},
        {"twelve channels on 1080 rows", 1920, 1080, 12, 12, 0, 67},
        {"64 channels on 1080 rows", 1920, 1080, 64, 17, 47, 41},
        {"too low for one lane: the first is shown", 600, 90, 4, 1, 3, 25},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const TChartLayout chart(r.width, r.height, Ordinary);
        const TLaneLayout lanes(chart, FirstChannels(r.channels), Title);
        EXPECT_EQ(lanes.Count(), r.count);
        EXPECT_EQ(lanes.Hidden(), r.hidden);
        EXPECT_EQ(lanes.Lane(0).PlotHeight(), r.plotHeight);
        // The minimum binds only from two lanes on. A picture 90 high leaves 40 plot rows, and its
        // single lane is kept with 25 under the title.
        if (r.count > 1) {
            EXPECT_GE(lanes.Lane(0).PlotHeight(), TLaneLayout::MinLaneHeight);
        }
        for (int i = 0; i < lanes.Count(); ++i)
            EXPECT_EQ(lanes.Chan(i), i);
        ExpectStacked(lanes, chart);
    }
}

TEST(LaneLayout, KeepsTheChannelsOrder)
{
    const TLaneLayout lanes(TChartLayout(600, 500, Ordinary), {1, 4, 7}, Title);
    ASSERT_EQ(lanes.Count(), 3);
    EXPECT_EQ(lanes.Chan(0), 1);
    EXPECT_EQ(lanes.Chan(1), 4);
    EXPECT_EQ(lanes.Chan(2), 7);
}

// With no lane to name, LaneAt gives -1, and Span falls back to the chart's own layout.
TEST(LaneLayout, NoChannelsNoLanes)
{
    const TChartLayout chart(600, 500, Ordinary);
    const TLaneLayout lanes(chart, {}, Title);
    EXPECT_EQ(lanes.Count(), 0);
    EXPECT_EQ(lanes.Hidden(), 0);
    EXPECT_EQ(lanes.LaneAt(100), -1);
    EXPECT_EQ(lanes.Span(), chart);
}

// Labels of 1 to 20 characters (7 pixels each) on one lane: every lane's plot moves right
// together, so that one time axis still serves them all.
TEST(LaneLayout, LabelsOfAnyWidthKeepThePlotEdgesAligned)
{
    const TChartLayout chart(800, 600, Ordinary);
    for (int chars = 1; chars <= 20; ++chars) {
        SCOPED_TRACE(chars);
        TLaneLayout lanes(chart, FirstChannels(4), Title);
        const int widest = 7 * chars;
        lanes.FitLabels(widest);
        // LabelRoom is 9 pixels: five characters need 35 + 9 = 44 and the edge stays at 50, six
        // need 51 and move it. Twenty need 149, still far from half of the 800 pixels.
        EXPECT_EQ(lanes.PlotLeft(), std::max(Ordinary.Left, widest + TLaneLayout::LabelRoom));
        EXPECT_EQ(lanes.Span().Margins().Left, lanes.PlotLeft());
        EXPECT_EQ(lanes.Span().PlotRight(), chart.PlotRight());
        ExpectStacked(lanes, chart);
    }
}

TEST(LaneLayout, LabelsNeverTakeMoreThanHalfThePicture)
{
    TLaneLayout lanes(TChartLayout(300, 400, Ordinary), FirstChannels(2), Title);
    // Uncapped, the edge would land at 1009, outside the 300-pixel picture.
    lanes.FitLabels(1000);
    EXPECT_EQ(lanes.PlotLeft(), 150);
}

TEST(LaneLayout, SpanReachesFromTheFirstPlotToTheLast)
{
    TLaneLayout lanes(TChartLayout(600, 500, Ordinary), FirstChannels(3), Title);
    lanes.FitLabels(70);
    const TChartLayout span = lanes.Span();
    EXPECT_EQ(span.Margins().Top, lanes.Lane(0).Margins().Top);
    EXPECT_EQ(span.FrameBottom(), lanes.Lane(2).FrameBottom());
    EXPECT_EQ(span.Margins().Left, 79);
    EXPECT_EQ(span.PlotWidth(), lanes.Lane(1).PlotWidth());
}

// Titles start at rows 11, 162 and 313. A gap counts to the lane above it, as row 159 between the
// first plot's bottom at 158 and the next title shows, and rows outside the stack go to the
// nearest lane.
TEST(LaneLayout, TheLaneUnderAPointer)
{
    // Three lanes from row 11, each 15 title rows, 132 plot rows and 4 gap rows: 151 a lane.
    const TLaneLayout lanes(TChartLayout(600, 500, Ordinary), FirstChannels(3), Title);
    const struct
    {
        const char *name;
        int y, lane;
    } rows[] = {
        {"above every lane", -50, 0},  {"first title", 12, 0},   {"first plot", 100, 0},
        {"first gap", 159, 0},         {"second title", 163, 1}, {"last plot's bottom", 462, 2},
        {"below every lane", 2000, 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(lanes.LaneAt(r.y), r.lane);
    }
}

} // namespace
