// TChartSink with a real chart: a delimited log's NaN samples stored as NaN, its units shown as
// plain labels beside the numbers, and scales from the values with NaN left out.
#include "ReaderFiles.h"
#include "TestRegional.h"
#include "chart/Kymo.h"
#include "log/ChartSink.h"
#include "log/CsvImport.h"
#include "platform/text/Format.h"
#include "shared/AutoScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TCsvOptions UnixSeconds()
{
    TCsvOptions o;
    o.TimeFormat = TTimeFormat::UnixS;
    o.UnitsRow = true;
    return o;
}

// Channel 1 has a gap, channel 2 is NaN throughout, channel 3 has values only.
constexpr const char *Log = "t,level,empty,flow\n"
                            "s,m,V,l/min\n"
                            "0,1.5,,4\n"
                            "1,,nan,-2\n"
                            "2,3.5,,8\n";

TEST(CsvChartSink, NaNSamplesAndScales)
{
    const ReaderFile file(Log);
    TKymo chart;
    TChartSink<TKymo> sink(chart);
    TCsvImport import(sink, UnixSeconds());
    ASSERT_TRUE(import.Run(file.Path()));
    ASSERT_EQ(chart.NoOfChan(), 2); // channels 0 .. 2
    EXPECT_EQ(chart.GetChanName(0), QStringLiteral("level"));
    EXPECT_FALSE(chart.GetChanEnabled(0));
    const std::vector<std::vector<Single>> stored
        = {{1.5f, NAN, 3.5f}, {NAN, NAN, NAN}, {4, -2, 8}};
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(chart.GetChanLastIdx(c), 2) << c;
        for (int s = 0; s < 3; ++s) {
            const Single v = chart.GetChanSample(c, s).Value;
            const Single want = stored[c][s];
            EXPECT_TRUE(std::isnan(want) ? std::isnan(v) : v == want) << c << " " << s << " " << v;
        }
    }
    const TSingleScale level = ImportScale(3.5f, 1.5f);
    EXPECT_EQ(chart.GetChanScaleMax(0), level.Max);
    EXPECT_EQ(chart.GetChanScaleMin(0), level.Min);
    EXPECT_EQ(chart.GetChanScaleMax(1), 0); // NaN alone: 0 .. 0
    EXPECT_EQ(chart.GetChanScaleMin(1), 0);
    const TSingleScale flow = ImportScale(8, -2);
    EXPECT_EQ(chart.GetChanScaleMax(2), flow.Max);
    EXPECT_EQ(chart.GetChanScaleMin(2), flow.Min);
}

// A unit is a label, never a pattern: whatever it holds shows as written after the number.
TEST(CsvChartSink, UnitsAreLabels)
{
    const ScopedRegional regional {WithDecimalSeparator(u'.')};
    const QStringList labels = {QStringLiteral("°C"),      QStringLiteral("%RH"),
                                QStringLiteral("100%"),    QStringLiteral("%d %s %5.2f"),
                                QStringLiteral("%%"),      QStringLiteral("  m/s  "),
                                QStringLiteral("\\n {0}"), QString()};
    TKymo chart;
    TChartSink<TKymo> sink(chart);
    sink.SetChannelCount(static_cast<int>(labels.size()));
    sink.SetChannelUnits(labels);
    for (int i = 0; i < labels.size(); ++i) {
        const QString label = labels[i].trimmed();
        if (label.isEmpty())
            EXPECT_TRUE(chart.GetChanUnit(i).isEmpty()); // a plain number then
        else
            EXPECT_EQ(Format(chart.GetChanUnit(i), 2.5), QStringLiteral("2.5 ") + label)
                << labels[i].toStdString();
    }
}

} // namespace
