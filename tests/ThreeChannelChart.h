#pragma once
// The default 600 x 500 chart with three channels of their own scales, units and colours, each
// holding 91 samples at its scale's middle over the last 90 minutes of the window; drawn on a
// recording canvas of 6 x 13-pixel text cells under a decimal comma.
#include "KymoProbe.h"
#include "RecordingCanvas.h"
#include "TestRegional.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

class ThreeChannelChart : public testing::Test
{
protected:
    static constexpr Extended End = 45000.5L + 150.0L / 86400;
    static constexpr Extended Dur = 0.0625L; // 90 min
    static constexpr int CharW = 6, CharH = 13;

    struct Channel
    {
        const char *name; // the channel's name for charts that give one
        Single min, max;
        const char *unit;
        TColor color;
    };
    static constexpr Channel channels[3] = {{"volt", 0, 1, "%.2f V", clBlue},
                                            {"temp", -10, 110, "", clRed},
                                            {"pressure", 100, 500, "%.0f Pa", clGreen}};

    class Probe : public KymoProbe
    {
    public:
        using TKymo::RenderTo;
    };

    void SetUp() override
    {
        k.SetEndTime(End);
        k.SetDataDeep(100);
        for (int c = 0; c < 3; ++c) {
            const Channel &ch = channels[c];
            k.SetChanEnabled(c, true);
            k.SetChanScaleMin(c, ch.min);
            k.SetChanScaleMax(c, ch.max);
            k.SetChanUnit(c, QString::fromUtf8(ch.unit));
            k.SetChanColor(c, ch.color);
            for (int i = 0; i <= 90; ++i)
                k.AddValue(c, static_cast<TDateTime>(End - Dur + i / 1440.0L),
                           (ch.min + ch.max) / 2);
        }
    }

    TRecordingCanvas Draw()
    {
        TRecordingCanvas c(k.width(), k.height(), CharW, CharH);
        k.RenderTo(c);
        return c;
    }

    // Pictures draw what the chart shows: one at the chart's size is its bitmap, and an SVG at
    // another size holds each of Texts (as ">text<") once.
    void ExpectPicturesAsShown(std::initializer_list<const char *> Texts)
    {
        k.Redraw();
        EXPECT_EQ(k.Picture(600, 500), k.Bitmap());
        QTemporaryDir dir;
        const QString svg = dir.filePath(QStringLiteral("chart.svg"));
        k.SavePicture(svg, 800, 600);
        QFile f(svg);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        for (const char *t : Texts)
            EXPECT_EQ(text.count(QByteArray(">") + t + "<"), 1) << t;
    }

    ScopedRegional regional {WithDecimalSeparator(u',')};
    Probe k;
};
