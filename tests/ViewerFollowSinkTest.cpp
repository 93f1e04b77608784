// The sink of followed rows: buffers that double when full, within a memory bound past which the
// oldest samples go and are counted.
#include "chart/Kymo.h"
#include "log/FollowChartSink.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

// The chart operations a sink uses, with its buffers' resizes counted and their rings kept as
// counts of samples.
struct CountingChart
{
    int DataDeep() const { return Deep; }
    void SetDataDeep(int Value)
    {
        // Each call counts, even one that leaves the size as it was, so the total bounds how often
        // a sink asks for new buffers.
        ++Resizes;
        Deep = Value;
        // A smaller size cuts what is held at once: with 10 samples and a Value of 4, n becomes 5,
        // since a depth of 4 has the slots 0 to 4.
        for (int &n : Held)
            n = std::min(n, Deep + 1);
    }
    // The highest channel index, not a count: one entry in Held gives 0.
    int NoOfChan() const { return static_cast<int>(Held.size()) - 1; }
    // Value is the highest index too, so 2 makes three rings. All of them start empty, whatever
    // was held before.
    void SetNoOfChan(int Value) { Held.assign(static_cast<std::size_t>(Value + 1), 0); }
    void InitChannels(int) { }
    void BeginUpdate() { }
    void EndUpdate() { }
    void SetChanUnit(int, const QString &) { }
    void SetChanName(int, const QString &) { }
    void SetChanEnabled(int, bool) { }
    void SetChanScaleMax(int, Single) { }
    void SetChanScaleMin(int, Single) { }
    Single GetChanMaxValue(int) const { return 0; }
    Single GetChanMinValue(int) const { return 0; }
    std::optional<std::pair<Single, Single>> GetChanValueRange(int, Extended, Extended) const
    {
        return std::nullopt;
    }
    // An empty ring gives -1.
    int GetChanLastIdx(int Chan) const { return Held[static_cast<std::size_t>(Chan)] - 1; }
    void AddValue(int Chan, TDateTime, Single)
    {
        int &n = Held[static_cast<std::size_t>(Chan)];
        // A full ring stays at Deep + 1, as a new sample then takes the place of the oldest.
        n = std::min(n + 1, Deep + 1);
    }

    int Deep = 0;
    int Resizes = 0;
    std::vector<int> Held {0};
};

void AddRows(TLogSink &Sink, int From, int Count, int Channels)
{
    std::vector<Single> values(static_cast<std::size_t>(Channels), 1.5F);
    // The row's number serves as its time, so a stored sample's Time tells which row it came from.
    for (int i = From; i < From + Count; ++i)
        Sink.AddRow(i, values.data(), Channels);
}

TEST(ViewerFollowSinkTest, AMillionRowsResizeTheBuffersAFewTimesAndKeepThemAll)
{
    CountingChart chart;
    // At 16 bytes a sample, 2^30 bytes over 3 channels allow about 22 million slots, so the bound
    // plays no part here and only the doubling is measured.
    TFollowChartSink<CountingChart> sink(chart, std::int64_t {1} << 30);
    sink.SetChannelCount(3);
    AddRows(sink, 0, 1'000'000, 3);
    EXPECT_LE(chart.Resizes, 12); // doubling from 1024 slots: 10 resizes reach 2^20
    EXPECT_EQ(chart.GetChanLastIdx(0), 999'999);
    EXPECT_EQ(chart.GetChanLastIdx(2), 999'999);
    EXPECT_EQ(sink.Dropped(), 0);
}

TEST(ViewerFollowSinkTest, BoundsOfTheBuffers)
{
    struct Case
    {
        const char *Name;
        std::int64_t Bytes;
        int Channels;
        std::int64_t Slots;
    };
    // Slots is Bytes / (16 * Channels), rounded down and kept within 1 and INT_MAX. The second
    // case is 4847 / 48 = 100.98, so 100; the last is 2^40 / 16 = 2^36, which no int index
    // reaches.
    const Case cases[] = {
        {"16 KiB over 2 channels", 16 * 1024, 2, 512},
        {"a part sample rounds down", 16 * 3 * 100 + 47, 3, 100},
        {"below one sample still holds one", 5, 4, 1},
        {"none given", 0, 1, 1},
        {"beyond a buffer's index", std::int64_t {1} << 40, 1, INT_MAX},
    };
    for (const Case &c : cases) {
        CountingChart chart;
        const TFollowChartSink<CountingChart> sink(chart, c.Bytes);
        EXPECT_EQ(sink.MostSlots(c.Channels), c.Slots) << c.Name;
    }
}

TEST(ViewerFollowSinkTest, PastTheBoundTheOldestGoAndAreCounted)
{
    TKymo chart;
    // Room for 3000 samples in each of the two channels.
    TFollowChartSink<TKymo> sink(chart, 2 * TFollowChartSink<TKymo>::SampleBytes * 3000);
    sink.Clear();
    sink.SizeBuffers(100); // as an import of 99 rows sizes them
    sink.SetChannelCount(2);
    AddRows(sink, 0, 10'000, 2);
    EXPECT_EQ(chart.DataDeep(), 2999);
    // Samples are counted, not rows: 7000 rows lost from 2 channels make 14000.
    EXPECT_EQ(sink.Dropped(), 2 * (10'000 - 3000));
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(chart.GetChanLastIdx(c), 2999) << c;
        // Rows 0 to 6999 are gone, so index 0 now holds row 7000.
        EXPECT_EQ(chart.GetChanSample(c, 0).Time, 7000) << c;
        EXPECT_EQ(chart.GetChanSample(c, 2999).Time, 9999) << c;
    }
    sink.Clear();
    EXPECT_EQ(sink.Dropped(), 0);
}

TEST(ViewerFollowSinkTest, AnImportsSizeIsKeptWithinTheBound)
{
    TKymo chart;
    TFollowChartSink<TKymo> sink(chart, TFollowChartSink<TKymo>::SampleBytes * 50);
    sink.Clear();
    // No channel count is set, so the whole bound serves one channel: 50 slots, whose highest
    // index is 49.
    sink.SizeBuffers(1'000'000);
    EXPECT_EQ(chart.DataDeep(), 49);
}

} // namespace
