/*
 * Checks the chart with its enabled channels stacked in lanes over one time axis: what is drawn,
 * how the mouse acts on a lane, and what saved pictures show. The fixture builds on a
 * three-channel chart and switches lanes on. Drawing tests render into a recording canvas with
 * Draw() and compare the recorded calls with the lane layout the chart holds, so Draw() has to
 * come before that layout is read. The mouse tests render the chart itself first, because pointer
 * positions are looked up in the lanes of that render, whose text height can differ from the
 * recording canvas's.
 */
#include "ThreeChannelChart.h"
#include "chart/Kymo.h"
#include "chart/core/LaneLayout.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// The three channels in lanes: the recording canvas's 13-row text gives 14-row titles and lanes
// of 133 rows 151 apart from row 11.
class Lanes : public ThreeChannelChart
{
protected:
    void SetUp() override
    {
        ThreeChannelChart::SetUp();
        k.SetLanes(true);
    }

    // Returns a reference, so callers read the chart's current layout and not a snapshot of it.
    const TLaneLayout &Shown() const { return KymoTestAccess::Lanes(k); }

    // The lane whose frame rows hold Y, or -1.
    int LaneOfRow(int Y) const
    {
        // Both ends are inclusive. With frames on rows 25..158 and 176..309, row 158 belongs to
        // lane 0, while row 165, in the title between them, belongs to none.
        for (int i = 0; i < Shown().Count(); ++i)
            if (Y >= Shown().Lane(i).Margins().Top && Y <= Shown().Lane(i).FrameBottom())
                return i;
        return -1;
    }
};

// Takes every recorded rectangle for a frame, so the counts in the tests also fail if anything
// else is drawn as one.
std::vector<TCanvasCall> Frames(const TRecordingCanvas &c)
{
    return c.Of(TCanvasCall::Rectangle);
}

// Ticks pass this check too, as they are grid lines carried on below the frame. A line whose two
// ends coincide does not.
bool IsVerticalGridLine(const TCanvasCall &c)
{
    return c.Kind == TCanvasCall::Line && c.Pen.Color == clGray && c.Points[0].X == c.Points[1].X
        && c.Points[0].Y != c.Points[1].Y;
}

TEST_F(Lanes, OffByDefaultAndRedrawnWhenSwitched)
{
    TKymo fresh;
    EXPECT_FALSE(fresh.Lanes());
    const int renders = k.RenderCount();
    k.SetLanes(true);
    EXPECT_EQ(k.RenderCount(), renders); // no change, no render
    k.SetLanes(false);
    EXPECT_FALSE(k.Lanes());
    // The setter renders once and before it returns.
    EXPECT_EQ(k.RenderCount(), renders + 1);
}

TEST_F(Lanes, WithoutEnabledChannelsThePlotIsDrawnEmpty)
{
    for (int c = 0; c < 3; ++c)
        k.SetChanEnabled(c, false);
    const TRecordingCanvas c = Draw();
    const std::vector<TCanvasCall> frames = Frames(c);
    ASSERT_EQ(frames.size(), 1u);
    // Without lanes there is no title row, so the frame starts at the plain top margin, row 10,
    // not at 25.
    EXPECT_EQ(frames[0].Rect, (TRect {50, 10, 590, 460}));
    k.SetLanes(false);
    // Only the number of calls is compared here, not their contents.
    EXPECT_EQ(Draw().Calls.size(), c.Calls.size());
}

TEST_F(Lanes, EachLaneIsFramedOnItsRowsWithTheSameEdges)
{
    const TRecordingCanvas c = Draw();
    const std::vector<TCanvasCall> frames = Frames(c);
    ASSERT_EQ(frames.size(), 3u);
    ASSERT_EQ(Shown().Count(), 3);
    // The first title starts on row 11 and takes 14 rows, giving 25; each further lane lies 151
    // rows lower. The last one ends at 327 + 133 = 460, the bottom of the plot without lanes.
    const int tops[] = {25, 176, 327};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].Pen.Color, clBlack);
        EXPECT_EQ(frames[i].Rect, (TRect {50, tops[i], 590, tops[i] + 133}));
        EXPECT_EQ(Shown().Lane(i).Margins().Top, tops[i]);
    }
    // The whole chart's plot, which the markers and the readout use, spans the lanes.
    EXPECT_EQ(k.PlotHeight(), 460 - 25);
}

// Every lane crosses the same time grid columns; ticks and time labels come once, under the
// last lane, as the chart without lanes draws them.
TEST_F(Lanes, OneTimeGridWithItsLabelsUnderTheLastLane)
{
    const TRecordingCanvas c = Draw();
    std::vector<std::set<int>> columns(3);
    std::vector<int> ticks(3);
    for (const TCanvasCall &call : c.Calls) {
        if (!IsVerticalGridLine(call))
            continue;
        // A line is assigned by its first point, which therefore has to be the end inside the
        // lane: a tick's other end lies below the frame.
        const int lane = LaneOfRow(call.Points[0].Y);
        ASSERT_GE(lane, 0) << call.Points[0].Y;
        const int bottom = Shown().Lane(lane).FrameBottom();
        // A tick reaches below the frame: the last lane's only.
        if (call.Points[1].Y > bottom)
            ++ticks[static_cast<std::size_t>(lane)];
        columns[static_cast<std::size_t>(lane)].insert(call.Points[0].X);
    }
    // Guards the two comparisons below, which would also hold for three empty sets.
    EXPECT_GT(columns[0].size(), 5u);
    EXPECT_EQ(columns[1], columns[0]);
    EXPECT_EQ(columns[2], columns[0]);
    EXPECT_EQ(ticks[0], 0);
    EXPECT_EQ(ticks[1], 0);
    EXPECT_GT(ticks[2], 2);

    const auto timeLabels = [](const TRecordingCanvas &canvas) {
        std::vector<std::pair<QString, TRect>> out;
        // Time labels start below the plot's last row, 459; titles and value labels start higher
        // up.
        for (const TCanvasCall &call : canvas.Of(TCanvasCall::TextOut))
            if (call.Rect.Top > 459)
                out.emplace_back(call.Text, call.Rect);
        return out;
    };
    const auto inLanes = timeLabels(c);
    EXPECT_FALSE(inLanes.empty());
    k.SetLanes(false);
    EXPECT_EQ(inLanes, timeLabels(Draw()));
}

TEST_F(Lanes, ValueLabelsFollowEachLanesScaleAndUnit)
{
    const TRecordingCanvas c = Draw();
    const struct
    {
        // What each lane's labels must end with, and the range their numbers must lie in.
        QString suffix;
        double min, max;
    } lanes[]
        = {{QStringLiteral(" V"), 0, 1}, {QString(), -10, 110}, {QStringLiteral(" Pa"), 100, 500}};
    std::vector<int> labels(3);
    for (const TCanvasCall &call : c.Of(TCanvasCall::TextOut)) {
        // Value labels are right-aligned 7 pixels left of the plot's edge at 50, so their right
        // edge is 43. Titles begin at 50 and cannot match.
        if (call.Rect.Right != 50 - 7)
            continue; // titles, time labels
        // The middle row decides the lane, because a label near the top of a frame may reach above
        // it.
        const int lane = LaneOfRow((call.Rect.Top + call.Rect.Bottom) / 2);
        ASSERT_GE(lane, 0) << call.Text.toStdString();
        const auto &l = lanes[lane];
        SCOPED_TRACE(call.Text.toStdString());
        ASSERT_TRUE(call.Text.endsWith(l.suffix));
        QString number = call.Text.chopped(l.suffix.size());
        bool ok = false;
        const double v = number.replace(u',', u'.').toDouble(&ok);
        ASSERT_TRUE(ok);
        EXPECT_GE(v, l.min);
        // The lower end of the scale may carry a label, the upper end may not.
        EXPECT_LT(v, l.max);
        ++labels[static_cast<std::size_t>(lane)];
    }
    for (int n : labels)
        EXPECT_GE(n, 1) << testing::PrintToString(labels);
}

TEST_F(Lanes, ALogScaledLaneLabelsItsDecades)
{
    // The ends are made positive before the log scale is switched on, as the old range may have no
    // logarithm.
    k.SetChanScaleMin(2, 1);
    k.SetChanScaleMax(2, 10000);
    k.SetChanLogScale(2, true);
    const TRecordingCanvas c = Draw();
    std::set<QString> labels;
    // The right edge comes from the layout, not from the usual 50, so the filter still matches if
    // wide labels move the plot.
    for (const TCanvasCall &call : c.Of(TCanvasCall::TextOut))
        if (call.Rect.Right == Shown().PlotLeft() - 7
            && LaneOfRow((call.Rect.Top + call.Rect.Bottom) / 2) == 2)
            labels.insert(call.Text);
    // Four decades on 133 rows: labels every other decade, no linear steps.
    for (const char *decade : {"1 Pa", "100 Pa"})
        EXPECT_EQ(labels.count(QString::fromLatin1(decade)), 1u) << decade;
    for (const QString &label : labels) {
        // Drops the three characters of " Pa". What remains must be 1, 2 or 5 followed by zeros
        // only: "100" passes, "150" does not.
        const QString digits = label.chopped(3);
        EXPECT_TRUE(digits.startsWith(u'1') || digits.startsWith(u'2') || digits.startsWith(u'5'))
            << label.toStdString();
        EXPECT_EQ(digits.mid(1), QString(digits.size() - 1, u'0')) << label.toStdString();
    }
}

// Labels 1 to 20 characters wide in the last lane: the plot's left edge moves for all lanes
// alike, far enough for the labels to stay inside the picture.
TEST_F(Lanes, PlotEdgesAlignForLabelsOfAnyWidth)
{
    k.SetChanScaleMin(2, 0);
    k.SetChanScaleMax(2, 9); // one-digit labels
    for (int chars = 1; chars <= 20; ++chars) {
        SCOPED_TRACE(chars);
        // The format prints one digit and the x's follow it: for chars 4 the unit is "%.0fxxx" and
        // a label reads like "5xxx".
        k.SetChanUnit(2, QStringLiteral("%.0f") + QString(chars - 1, u'x'));
        const TRecordingCanvas c = Draw();
        // Narrow labels leave the edge at the margin of 50; it moves only once the label and its
        // room need more.
        const int left = std::max(50, chars * CharW + TLaneLayout::LabelRoom);
        for (const TCanvasCall &frame : Frames(c)) {
            EXPECT_EQ(frame.Rect.Left, left);
            EXPECT_EQ(frame.Rect.Right, 590);
        }
        for (const TCanvasCall &text : c.Of(TCanvasCall::TextOut))
            EXPECT_GE(text.Rect.Left, 0) << text.Text.toStdString();
    }
}

// Seven lanes take 7 * 54 + 6 * 4 = 402 rows. An eighth would need 460, more than the 450
// available.
TEST_F(Lanes, LanesTooLowAreLeftOutAndCounted)
{
    // 450 rows hold 7 lanes of 14 title rows, 40 plot rows and a 4-row gap at most.
    const struct
    {
        const char *name;
        int channels, shown;
        const char *note;
    } rows[] = {
        {"all fit", 3, 3, nullptr},
        {"one more", 8, 7, "+1 more channel"},
        {"twelve", 12, 7, "+5 more channels"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // Channels count from 0, so SetNoOfChan(7) gives the eight channels 0..7.
        k.SetNoOfChan(r.channels - 1);
        for (int ch = 0; ch < r.channels; ++ch)
            k.SetChanEnabled(ch, true);
        const TRecordingCanvas c = Draw();
        const std::vector<TCanvasCall> frames = Frames(c);
        ASSERT_EQ(static_cast<int>(frames.size()), r.shown);
        for (const TCanvasCall &f : frames)
            EXPECT_GE(f.Rect.Bottom - f.Rect.Top, TLaneLayout::MinLaneHeight);
        std::vector<TCanvasCall> notes;
        for (const TCanvasCall &t : c.Of(TCanvasCall::TextOut))
            if (t.Text.startsWith(u'+'))
                notes.push_back(t);
        // A null note means all lanes fit, and then no text may start with a plus sign.
        if (!r.note) {
            EXPECT_TRUE(notes.empty());
            continue;
        }
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].Text, QString::fromLatin1(r.note));
        EXPECT_EQ(notes[0].Rect.Right, 590); // at the right of the last lane's title
        EXPECT_EQ(notes[0].Rect.Top, Shown().TitleTop(r.shown - 1));
    }
}

TEST_F(Lanes, TitlesInTheChannelsColourTheSelectedOneBold)
{
    const struct
    {
        const char *name;
        int selected;
        bool bold[3];
    } rows[] = {{"channel 1 selected", 1, {false, true, false}},
                {"channel 2 selected", 2, {false, false, true}}};
    // The unit follows the name in brackets; a channel without a unit has no brackets.
    const QString titles[]
        = {QStringLiteral("Chan_0 (V)"), QStringLiteral("Chan_1"), QStringLiteral("Chan_2 (Pa)")};
    const TColor colors[] = {clBlue, clRed, clGreen};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        k.SetSelectedChan(r.selected);
        const TRecordingCanvas c = Draw();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const auto texts = c.Of(TCanvasCall::TextOut);
            const auto title = std::find_if(texts.begin(), texts.end(), [&](const TCanvasCall &t) {
                return t.Text == titles[i];
            });
            // Stops here if the title was not drawn, since the iterator is dereferenced next.
            ASSERT_NE(title, texts.end());
            EXPECT_EQ(title->Rect.Left, 50);
            EXPECT_EQ(title->Rect.Top, Shown().TitleTop(i));
            EXPECT_EQ(title->FontColor, colors[i]);
            EXPECT_EQ(title->Brush.Color, clWhite); // on the plot's colour
            EXPECT_EQ(title->Bold, r.bold[i]);
        }
    }
}

// As without lanes, once per SetChanUnit, the picture drawn whole with plain numbers; here for
// a channel that is not selected, whose labels every render draws.
TEST_F(Lanes, ABadUnitInAnyLaneIsReportedOnce)
{
    // The setter itself reports the bad format; the renders after it must not throw again.
    EXPECT_THROW(k.SetChanUnit(2, QStringLiteral("%d")), EConvertError);
    EXPECT_NO_THROW(k.Redraw());
    const TRecordingCanvas c = Draw();
    EXPECT_EQ(Frames(c).size(), 3u);
    const auto texts = c.Of(TCanvasCall::TextOut);
    // Only channel 2's range, 100..500, contains 200, so this label is its own, printed without a
    // unit.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const TCanvasCall &t) {
        return t.Text == QStringLiteral("200") && t.Rect.Right == 50 - 7;
    }));
}

TEST_F(Lanes, EveryLaneDrawsItsOwnLimitLines)
{
    for (int c : {0, 2})
        k.SetChanLimitEnabled(c, true);
    // Three quarters and a quarter of each range: 0.75 and 0.25 of 0..1, and 400 and 200 of
    // 100..500.
    k.SetChanLimitMax(0, 0.75f);
    k.SetChanLimitMin(0, 0.25f);
    k.SetChanLimitMax(2, 400);
    k.SetChanLimitMin(2, 200);
    const TRecordingCanvas c = Draw();
    // Limit lines are the dashed ones that cross the plot from edge to edge.
    std::vector<int> rowsPerLane[3];
    for (const TCanvasCall &call : c.Of(TCanvasCall::Line))
        if (call.Pen.Style == psDash && call.Points[0].X == 50 && call.Points[1].X == 590)
            rowsPerLane[LaneOfRow(call.Points[0].Y)].push_back(call.Points[0].Y);
    // At three quarters and a quarter of each range, on the lane's own rows.
    const auto rowsOf = [&](int lane, Single min, Single max) {
        const TCurveScale scale = Shown().Lane(lane).CurveScale(min, max);
        return std::vector<int> {scale.CurveValueToY(min + (max - min) * 3 / 4),
                                 scale.CurveValueToY(min + (max - min) / 4)};
    };
    // The rows are kept in drawing order, so the upper limit's line has to be drawn first.
    EXPECT_EQ(rowsPerLane[0], rowsOf(0, 0, 1));
    EXPECT_TRUE(rowsPerLane[1].empty()); // limits off, selected or not
    EXPECT_EQ(rowsPerLane[2], rowsOf(2, 100, 500));
}

// ---- the mouse on lanes ----

class LanesMouse : public Lanes
{
protected:
    void SetUp() override
    {
        Lanes::SetUp();
        // Records the channel of each scale change, so tests can tell which lane the mouse acted
        // on.
        k.OnChangedChanScale = [this](TKymo *, int chan) { chanScale.push_back(chan); };
        k.Redraw(); // the shown render lays out the lanes the mouse finds
        ASSERT_EQ(Shown().Count(), 3);
    }
    void CtrlWheel(int X, int Y, int Delta)
    {
        const QPointF at(X, Y);
        // A real Qt wheel event, sent and handled before sendEvent() returns. A delta of 120 is
        // one notch of a common wheel.
        QWheelEvent event(at, k.mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&k, &event);
    }
    std::vector<int> chanScale;
};

TEST_F(LanesMouse, RightDragShiftsTheScaleOfTheLaneUnderThePointer)
{
    const struct
    {
        const char *name;
        int lane, chan;
        Single min, max;
    } rows[] = {{"first lane", 0, 0, 0, 1}, {"last lane", 2, 2, 100, 500}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const TChartLayout &lane = Shown().Lane(r.lane);
        const int y = lane.Margins().Top + 20;
        k.ChartMouseDown(mbRight, {}, 300, y);
        k.ChartMouseMove({}, 300, y + 10);
        k.ChartMouseUp(mbRight, {}, 300, y + 10);
        // Ten rows of the lane's height: the curve follows the pointer.
        const Single shift = 10 * (r.max - r.min) / static_cast<Single>(lane.PlotHeight());
        // Dragging down raises both ends alike. If the lane were 100 rows high, ten rows would
        // turn 100..500 into 140..540.
        EXPECT_FLOAT_EQ(k.GetChanScaleMin(r.chan), r.min + shift);
        EXPECT_FLOAT_EQ(k.GetChanScaleMax(r.chan), r.max + shift);
        EXPECT_EQ(chanScale.back(), r.chan);
        EXPECT_FLOAT_EQ(k.GetChanScaleMin(1), -10); // the selected channel stays
        EXPECT_FLOAT_EQ(k.GetChanScaleMax(1), 110);
    }
}

// A drag over the lane's whole height moves a log scale by its whole range, as a ratio.
TEST_F(LanesMouse, RightDragMovesALogLaneByRatiosOverItsRows)
{
    k.SetChanScaleMin(2, 1);
    k.SetChanScaleMax(2, 10000);
    k.SetChanLogScale(2, true);
    const TChartLayout &lane = Shown().Lane(2);
    const int y = lane.Margins().Top + 5;
    k.ChartMouseDown(mbRight, {}, 300, y);
    // The drag ends five rows below the lane's frame, yet it must keep moving the lane it was
    // pressed in.
    k.ChartMouseMove({}, 300, y + lane.PlotHeight());
    k.ChartMouseUp(mbRight, {}, 300, y + lane.PlotHeight());
    // The range spans a ratio of 10000, so both ends are multiplied by it: 1 becomes 1e4 and 1e4
    // becomes 1e8.
    EXPECT_NEAR(k.GetChanScaleMin(2), 1e4f, 1);
    // Compared as a ratio, since neighbouring Singles near 1e8 are 8 apart.
    EXPECT_NEAR(k.GetChanScaleMax(2) / 1e8f, 1, 1e-4);
    EXPECT_EQ(chanScale.back(), 2);
}

TEST_F(LanesMouse, CtrlWheelScalesTheLaneUnderThePointerAroundItsValue)
{
    const TChartLayout &lane = Shown().Lane(2);
    const int y = static_cast<int>(lane.FrameBottom() - lane.PlotHeight() / 4);
    // The value under the pointer, from the same rounded quarter as y; with 133 rows that is 33
    // rows up, about 199.25, not 200.
    const Extended v = 100
        + 400 * static_cast<Extended>(lane.PlotHeight() / 4)
            / static_cast<Extended>(lane.PlotHeight());
    CtrlWheel(300, y, 120);
    // One notch narrows the range by 1.25 and keeps v in its place. For v = 200 the scale 100..500
    // would become 120..440.
    EXPECT_FLOAT_EQ(k.GetChanScaleMin(2), static_cast<Single>(v - (v - 100) / 1.25L));
    EXPECT_FLOAT_EQ(k.GetChanScaleMax(2), static_cast<Single>(v + (500 - v) / 1.25L));
    EXPECT_EQ(chanScale, std::vector<int> {2});
    EXPECT_FLOAT_EQ(k.GetChanScaleMin(0), 0);
    EXPECT_FLOAT_EQ(k.GetChanScaleMax(1), 110);
}

// Wide labels move the lanes' left edge: the marker and the band zoom map time by that edge.
TEST_F(LanesMouse, MarkerAndBandZoomMapTimeByTheLanesLeftEdge)
{
    k.SetChanUnit(2, QStringLiteral("%.0f pascal per area"));
    const int left = Shown().PlotLeft();
    // With the edge still at 50 the test could not tell the lanes' edge from the fixed margin.
    ASSERT_GT(left, 50);
    std::vector<TDateTime> at;
    std::vector<std::vector<Single>> values;
    k.OnChangedMarker = [&](TKymo *, TDateTime dt, const std::vector<Single> &v) {
        at.push_back(dt);
        values.push_back(v);
    };
    k.ChartMouseDown(mbLeft, {}, left, 400);
    k.ChartMouseUp(mbLeft, {}, left, 400);
    ASSERT_FALSE(at.empty());
    // The plot's leftmost column reads the start of the window, which holds only if the moved edge
    // is used.
    EXPECT_EQ(at.front(), static_cast<TDateTime>(k.StartTime()));
    // The expected values are the middles of the three scales, indexed by channel.
    EXPECT_FLOAT_EQ(values.front()[0], 0.5f); // every lane's channel is read
    EXPECT_FLOAT_EQ(values.front()[1], 50);
    EXPECT_FLOAT_EQ(values.front()[2], 300);

    // Start and width are copied first, because the zoom changes the window.
    const Extended start = k.StartTime();
    const int width = k.PlotWidth();
    k.ChartMouseDown(mbLeft, {ssShift}, left + width / 2, 100);
    k.ChartMouseMove({ssShift}, left + width, 300);
    k.ChartMouseUp(mbLeft, {ssShift}, left + width, 300);
    // Zooming into the right half moves the start by half the window; one second is allowed for
    // rounding to pixels.
    EXPECT_NEAR(static_cast<double>(k.StartTime() - start), static_cast<double>(Dur / 2),
                1.0 / 86400);
}

// ---- pictures ----

TEST_F(Lanes, PicturesDrawTheLanesAsTheChartShowsThem)
{
    // The texts to look for are the three lane titles, with Chan_1 lacking a unit.
    ExpectPicturesAsShown({"Chan_0 (V)", "Chan_1", "Chan_2 (Pa)"});
}

} // namespace
