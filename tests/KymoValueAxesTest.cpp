#include "ThreeChannelChart.h"
#include "chart/Kymo.h"
#include "chart/core/ValueAxesLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The three channels named on one plot, channel 1 selected, an axis for each.
class ValueAxes : public ThreeChannelChart
{
protected:
    void SetUp() override
    {
        ThreeChannelChart::SetUp();
        for (int c = 0; c < 3; ++c)
            k.SetChanName(c, QString::fromUtf8(channels[c].name));
        k.SetSelectedChan(1);
        k.SetValueAxes(vaEnabled);
    }

    const TValueAxesLayout &Shown() const { return KymoTestAccess::Axes(k); }

    // The value labels of the axis whose line is at column X: right-aligned LabelGap left of it.
    static std::vector<TCanvasCall> LabelsOf(const TRecordingCanvas &C, int X)
    {
        std::vector<TCanvasCall> labels;
        for (const TCanvasCall &call : C.Of(TCanvasCall::TextOut))
            if (call.Rect.Right == X - TValueAxesLayout::LabelGap)
                labels.push_back(call);
        return labels;
    }
};

TEST_F(ValueAxes, SelectedByDefaultAndRedrawnWhenSwitched)
{
    TKymo fresh;
    EXPECT_EQ(fresh.ValueAxes(), vaSelected);
    const int renders = k.RenderCount();
    k.SetValueAxes(vaEnabled);
    EXPECT_EQ(k.RenderCount(), renders); // no change, no render
    k.SetValueAxes(vaSelected);
    EXPECT_EQ(k.ValueAxes(), vaSelected);
    EXPECT_EQ(k.RenderCount(), renders + 1);
    EXPECT_EQ(Shown().Count(), 0);
}

// The selected channel's axis against the plot, the others left of it in channel order; the
// frame, the time grid and the curves start at the moved edge.
TEST_F(ValueAxes, AxesStandSideBySideLeftOfTheMovedPlot)
{
    const TRecordingCanvas c = Draw();
    ASSERT_EQ(Shown().Count(), 3);
    const int left = Shown().PlotLeft();
    EXPECT_GT(left, 50);
    EXPECT_EQ(Shown().Chan(0), 1);
    EXPECT_EQ(Shown().Chan(1), 2);
    EXPECT_EQ(Shown().Chan(2), 0);
    EXPECT_LT(Shown().AxisX(2), Shown().AxisX(1));
    const std::vector<TCanvasCall> frames = c.Of(TCanvasCall::Rectangle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Rect,
              (TRect {left, Shown().Chart().Margins().Top, 590,
                      static_cast<int>(Shown().Chart().FrameBottom())}));
    EXPECT_EQ(k.PlotWidth(), 590 - left);
    for (const TCanvasCall &curve : c.Of(TCanvasCall::Polyline))
        for (const TPoint &p : curve.Points)
            ASSERT_GE(p.X, left);
    // Every text, the leftmost axis's labels included, inside the picture.
    for (const TCanvasCall &text : c.Of(TCanvasCall::TextOut))
        EXPECT_GE(text.Rect.Left, 0) << text.Text.toStdString();
}

// Each axis: a line in its channel's colour down the plot's rows (the selected one's is the
// frame), labels of its own scale and unit in that colour, its name above it, right-aligned.
TEST_F(ValueAxes, EachAxisIsLabelledByItsOwnChannelInItsColour)
{
    const TRecordingCanvas c = Draw();
    ASSERT_EQ(Shown().Count(), 3);
    const TChartLayout &chart = Shown().Chart();
    const struct
    {
        int chan;
        QString suffix;
    } axes[] = {{1, QString()}, {2, QStringLiteral(" Pa")}, {0, QStringLiteral(" V")}};
    for (int i = 0; i < 3; ++i) {
        const int x = Shown().AxisX(i);
        const Channel &ch = channels[axes[i].chan];
        SCOPED_TRACE(ch.name);
        const std::vector<TCanvasCall> labels = LabelsOf(c, x);
        ASSERT_GE(labels.size(), 2u);
        for (const TCanvasCall &label : labels) {
            SCOPED_TRACE(label.Text.toStdString());
            EXPECT_EQ(label.FontColor, ch.color);
            ASSERT_TRUE(label.Text.endsWith(axes[i].suffix));
            QString number = label.Text.chopped(axes[i].suffix.size());
            bool ok = false;
            const double v = number.replace(u',', u'.').toDouble(&ok);
            ASSERT_TRUE(ok);
            EXPECT_GE(v, ch.min);
            EXPECT_LT(v, ch.max);
        }
        int names = 0;
        for (const TCanvasCall &text : c.Of(TCanvasCall::TextOut))
            if (text.Text == QString::fromLatin1(ch.name)) {
                ++names;
                EXPECT_EQ(text.Rect.Right, x);
                EXPECT_EQ(text.Rect.Bottom, chart.Margins().Top - TValueAxesLayout::NameGap);
                EXPECT_EQ(text.FontColor, ch.color);
            }
        EXPECT_EQ(names, 1);
        if (i == 0)
            continue;
        int lines = 0;
        for (const TCanvasCall &line : c.Of(TCanvasCall::Line))
            lines += line.Pen.Color == ch.color && line.Points[0] == TPoint {x, chart.Margins().Top}
                && line.Points[1] == TPoint {x, static_cast<int>(chart.FrameBottom())};
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(ValueAxes, ALogScaledChannelsAxisLabelsItsLogTicks)
{
    k.SetChanScaleMin(2, 1);
    k.SetChanScaleMax(2, 10000);
    k.SetChanLogScale(2, true);
    const TRecordingCanvas c = Draw();
    ASSERT_EQ(Shown().Chan(1), 2);
    std::set<QString> labels;
    for (const TCanvasCall &label : LabelsOf(c, Shown().AxisX(1)))
        labels.insert(label.Text);
    for (const char *decade : {"1 Pa", "10 Pa", "100 Pa", "1000 Pa"})
        EXPECT_EQ(labels.count(QString::fromLatin1(decade)), 1u) << decade;
    for (const QString &label : labels) {
        const QString digits = label.chopped(3);
        EXPECT_TRUE(digits.startsWith(u'1') || digits.startsWith(u'2') || digits.startsWith(u'5'))
            << label.toStdString();
        EXPECT_EQ(digits.mid(1), QString(digits.size() - 1, u'0')) << label.toStdString();
    }
}

// Lines across the plot are the selected channel's only; the other axes draw ticks.
TEST_F(ValueAxes, OnlyTheSelectedChannelsGridCrossesThePlot)
{
    k.SetGridMode(gmBoth);
    const TRecordingCanvas c = Draw();
    std::set<int> selectedRows;
    for (const TCanvasCall &label : LabelsOf(c, Shown().PlotLeft()))
        selectedRows.insert((label.Rect.Top + label.Rect.Bottom) / 2);
    ASSERT_FALSE(selectedRows.empty());
    int crossing = 0;
    for (const TCanvasCall &line : c.Of(TCanvasCall::Line)) {
        const bool horizontal = line.Points[0].Y == line.Points[1].Y;
        if (!horizontal || line.Points[1].X != 590 || line.Pen.Color != k.GridColor())
            continue;
        // A label line starts at its tick, a line between labels two columns left of the plot.
        if (line.Points[0].X == Shown().PlotLeft() - 5) {
            ++crossing;
            EXPECT_EQ(selectedRows.count(line.Points[0].Y), 1u) << line.Points[0].Y;
        } else {
            EXPECT_EQ(line.Points[0].X, Shown().PlotLeft() - 2);
        }
    }
    EXPECT_EQ(crossing, static_cast<int>(selectedRows.size()));
    for (int i = 1; i < Shown().Count(); ++i) {
        int ticks = 0;
        for (const TCanvasCall &line : c.Of(TCanvasCall::Line))
            ticks += line.Points[0].Y == line.Points[1].Y && line.Points[1].X == Shown().AxisX(i)
                && line.Pen.Color == channels[Shown().Chan(i)].color;
        EXPECT_GE(ticks, 2) << i;
    }
}

TEST_F(ValueAxes, MoreThanEightAxesLeaveTheSelectedOneAndANote)
{
    k.SetNoOfChan(11);
    for (int ch = 0; ch <= 11; ++ch)
        k.SetChanEnabled(ch, true);
    const TRecordingCanvas c = Draw();
    EXPECT_EQ(Shown().Count(), 1);
    EXPECT_EQ(Shown().Chan(0), 1);
    int notes = 0;
    for (const TCanvasCall &text : c.Of(TCanvasCall::TextOut))
        notes += text.Text == QStringLiteral("12 axes: too many, showing the selected one");
    EXPECT_EQ(notes, 1);
    // Eight fit on a picture wide enough for them; on the narrow one they are too wide.
    for (int ch = 8; ch <= 11; ++ch)
        k.SetChanEnabled(ch, false);
    k.resize(1200, 500);
    k.Paint();
    EXPECT_EQ(Shown().Count(), 8);
    k.resize(500, 500);
    k.Paint();
    EXPECT_EQ(Shown().Count(), 1);
    EXPECT_EQ(Shown().Wanted(), 8);
}

TEST_F(ValueAxes, LanesHaveTheirOwnAxesAndIgnoreIt)
{
    k.SetLanes(true);
    const TRecordingCanvas with = Draw();
    EXPECT_EQ(Shown().Count(), 0);
    k.SetValueAxes(vaSelected);
    const TRecordingCanvas without = Draw();
    ASSERT_EQ(with.Calls.size(), without.Calls.size());
    for (std::size_t i = 0; i < with.Calls.size(); ++i) {
        EXPECT_EQ(with.Calls[i].Text, without.Calls[i].Text) << i;
        EXPECT_EQ(with.Calls[i].Points, without.Calls[i].Points) << i;
        EXPECT_EQ(with.Calls[i].Rect, without.Calls[i].Rect) << i;
    }
}

// The marker and the band zoom map time by the moved plot edge.
TEST_F(ValueAxes, MarkerAndBandZoomMapTimeByTheMovedEdge)
{
    k.Redraw();
    const int left = Shown().PlotLeft();
    ASSERT_GT(left, 50);
    std::vector<TDateTime> at;
    k.OnChangedMarker
        = [&](TKymo *, TDateTime dt, const std::vector<Single> &) { at.push_back(dt); };
    k.ChartMouseDown(mbLeft, {}, left, 300);
    k.ChartMouseUp(mbLeft, {}, left, 300);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at.front(), static_cast<TDateTime>(k.StartTime()));

    const Extended start = k.StartTime();
    const int width = k.PlotWidth();
    k.ChartMouseDown(mbLeft, {ssShift}, left + width / 2, 100);
    k.ChartMouseMove({ssShift}, left + width, 300);
    k.ChartMouseUp(mbLeft, {ssShift}, left + width, 300);
    // Whole seconds: the band's start column times the time per column.
    EXPECT_NEAR(static_cast<double>(k.StartTime() - start),
                static_cast<double>(Dur * (width / 2) / width), 1.0 / 86400);
}

TEST_F(ValueAxes, PicturesDrawTheAxesAsTheChartShowsThem)
{
    ExpectPicturesAsShown({"volt", "temp", "pressure"});
}

} // namespace
