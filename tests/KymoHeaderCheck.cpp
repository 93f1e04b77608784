// Compiled with only chart/Kymo.h and platform/Types.h on the include path, as a program that
// embeds the chart sees them: the public header needs none of the chart's internal headers.
#include "chart/Kymo.h"

#include <type_traits>

static_assert(std::is_base_of_v<QWidget, TKymo>);

// A program's use of the chart: build one, feed it, set it up, take a picture, read it back.
[[maybe_unused]] static QImage UseTheChart()
{
    TKymo chart;
    chart.SetNoOfChan(1);
    chart.AddValue(1, 45000.5, 1.0f);
    chart.SetGridMode(gmBoth);
    chart.SetAdaptivePlot(apAll);
    chart.SetMarginLeft(20);
    chart.SetDuration(0.0625L);
    chart.OnChangedMarker = [](TKymo *, TDateTime, const std::vector<Single> &) {};
    const TTrendSample sample = chart.GetChanSample(1, 0);
    chart.SetStartTime(sample.Time);
    chart.ChartMouseDown(mbLeft, TShiftState {ssShift}, 10, 10);
    chart.ChartMouseUp(mbLeft, TShiftState {}, 10, 10);
    return chart.RenderCount() > 0 ? chart.Picture(chart.PlotWidth(), chart.PlotHeight())
                                   : chart.Bitmap();
}
