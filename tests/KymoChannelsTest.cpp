/*
 * Checks the channel storage and channel settings of TKymo: ring-like sample buffers, selection,
 * time and value searches, limit tests, and when a change triggers a redraw. Each test builds its
 * own charts, feeds samples through AddValue or Fill, and reads the result back through the
 * getters. Channel count and depth are highest indices, not sizes, so a default chart has channels
 * 0 to 2 with slots 0 to 3000. Redraws are measured as differences in RenderCount, which must
 * therefore be read before the action under test.
 */
#include "KymoProbe.h"
#include "platform/Exception.h"
#include "platform/text/DateTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// NaN compares unequal even to itself, so results that may be NaN are tested with std::isnan
// instead of EXPECT_EQ.
constexpr float NaNf = std::numeric_limits<float>::quiet_NaN();

// Adds count samples one time unit apart whose values are their own position, 0 to count - 1. A
// value read back therefore tells which sample survived in a slot. Numbering restarts at 0 on each
// call, so a second Fill on the same channel repeats values.
void Fill(TKymo &k, int chan, int count, double t0 = 1000.0)
{
    for (int i = 0; i < count; ++i)
        k.AddValue(chan, t0 + i, static_cast<Single>(i));
}

TEST(KymoChannels, NewChartHasThreeDefaultChannels)
{
    TKymo k;
    EXPECT_EQ(k.NoOfChan(), 2);
    EXPECT_EQ(k.DataDeep(), 3000);
    EXPECT_EQ(k.SelChan(), 1);
    EXPECT_EQ(k.GetSelectedChan(), 1);
    for (int c = 0; c <= 2; ++c) {
        SCOPED_TRACE(c);
        // -1 marks an empty channel; the index of the newest sample becomes 0 with the first
        // AddValue.
        EXPECT_EQ(k.GetChanLastIdx(c), -1);
        // Slot 3000 is the last one that exists at the default depth. It reads as a zero sample
        // until something is written there.
        EXPECT_EQ(k.GetChanSample(c, 3000).Time, 0.0);
        EXPECT_EQ(k.GetChanName(c), QStringLiteral("Chan_%1").arg(c));
        EXPECT_EQ(k.GetChanDescr(c),
                  QStringLiteral("Description Channel_%1. Max Channels : 3").arg(c));
        EXPECT_EQ(k.GetChanUnit(c), QString());
        EXPECT_EQ(k.GetChanColor(c), clRed);
        EXPECT_EQ(k.GetChanLineStyle(c), psDash);
        EXPECT_EQ(k.GetChanScaleMax(c), 110.0f);
        EXPECT_EQ(k.GetChanScaleMin(c), -10.0f);
        EXPECT_EQ(k.GetChanLimitMax(c), 90.0f);
        EXPECT_EQ(k.GetChanLimitMin(c), 10.0f);
        EXPECT_FALSE(k.GetChanEnabled(c));
        EXPECT_FALSE(k.GetChanLimitEnabled(c));
        EXPECT_EQ(k.IsChanSelected(c), c == 1);
    }
}

TEST(KymoChannels, FullBufferScrollsKeepingTheNewestInOrder)
{
    TKymo k;
    // 3501 samples go into 3001 slots, so the oldest 500 fall out. Slot s then holds sample 500 +
    // s: slot 0 has time 1500 and slot 3000 has time 4500.
    Fill(k, 1, 3001 + 500);
    EXPECT_EQ(k.GetChanLastIdx(1), 3000);
    for (int s : {0, 1, 1500, 3000}) {
        EXPECT_EQ(k.GetChanSample(1, s).Time, 1000.0 + 500 + s);
        EXPECT_EQ(k.GetChanSample(1, s).Value, static_cast<Single>(500 + s));
    }
    EXPECT_EQ(k.GetChanLastIdx(0), -1); // other channels untouched
}

TEST(KymoChannels, DepthZeroKeepsOnlyTheNewestSample)
{
    TKymo k;
    // Depth 0 still leaves one slot, number 0, and each new sample replaces the one before it. Of
    // the values 0 to 4 only 4 remains.
    k.SetDataDeep(0);
    Fill(k, 0, 5);
    EXPECT_EQ(k.GetChanLastIdx(0), 0);
    EXPECT_EQ(k.GetChanSample(0, 0).Value, 4.0f);
    EXPECT_EQ(k.GetChanSample(0, 1).Value, 0.0f); // no such slot
}

TEST(KymoChannels, ChangingTheDepth)
{
    TKymo k;
    // Channel 0 is exactly full and channel 1 barely started, because shrinking treats the two
    // very differently.
    Fill(k, 0, 3001);
    Fill(k, 1, 10);
    const int renders = k.RenderCount();
    // Shrinking cuts slots from the front, whether or not they are in use. Going from 3001 to 101
    // slots removes slots 0 to 2899, so sample 2900 of channel 0 moves to slot 0.
    k.SetDataDeep(100);
    EXPECT_EQ(k.RenderCount(), renders); // no redraw
    EXPECT_EQ(k.GetChanLastIdx(0), 100);
    EXPECT_EQ(k.GetChanSample(0, 0).Value, 2900.0f);
    EXPECT_EQ(k.GetChanSample(0, 100).Value, 3000.0f);
    EXPECT_EQ(k.GetChanLastIdx(1), -1); // 10 samples were all among the dropped slots

    // Growing appends empty slots at the end: the samples stay where they are and the last index
    // remains 100.
    k.SetDataDeep(200);
    EXPECT_EQ(k.GetChanLastIdx(0), 100);
    EXPECT_EQ(k.GetChanSample(0, 100).Value, 3000.0f);
    EXPECT_EQ(k.GetChanSample(0, 200).Time, 0.0);
    // The 101 samples kept plus 150 new ones make 251 for 201 slots, so the 50 oldest drop out and
    // slot 0 moves on from value 2900 to 2950.
    Fill(k, 0, 150, 5000);
    EXPECT_EQ(k.GetChanLastIdx(0), 200);
    EXPECT_EQ(k.GetChanSample(0, 0).Value, 2950.0f);

    // A negative depth is accepted. AddValue then has nowhere to store the sample and drops it,
    // and reading slot 0 gives a zero sample.
    k.SetDataDeep(-3); // buffers without slots
    k.AddValue(0, 1.0, 1.0f);
    EXPECT_EQ(k.GetChanLastIdx(0), -1);
    EXPECT_EQ(k.GetChanSample(0, 0).Time, 0.0);
}

TEST(KymoChannels, DepthTooLargeForMemoryChangesNothing)
{
    TKymo k;
    Fill(k, 2, 50);
    // For INT_MAX the slot count deep + 1 no longer fits an int, while 1000000000 slots of 12
    // bytes would need about 12 GB per channel. Both must throw before the depth or any stored
    // sample changes.
    for (int deep : {INT_MAX, 1000000000}) {
        SCOPED_TRACE(deep);
        EXPECT_THROW(k.SetDataDeep(deep), EOutOfMemory);
        EXPECT_EQ(k.DataDeep(), 3000);
        EXPECT_EQ(k.GetChanLastIdx(2), 49);
        EXPECT_EQ(k.GetChanSample(2, 49).Value, 49.0f);
    }
    k.SetDataDeep(10000000); // 120 MB per channel, only touched where written
    EXPECT_THROW(k.SetNoOfChan(INT_MAX), EOutOfMemory);
    EXPECT_EQ(k.NoOfChan(), 2);
    // The 51st sample lands in slot 50, which shows that the old buffers are still usable after
    // the failed calls.
    k.AddValue(2, 5000, 1.0f);
    EXPECT_EQ(k.GetChanLastIdx(2), 50);
}

TEST(KymoChannels, GrowingAndShrinkingTheChannelCount)
{
    TKymo k;
    Fill(k, 2, 5);
    k.SetChanName(2, QStringLiteral("flow"));
    k.SetChanEnabled(2, true);
    k.SetSelectedChan(2);
    // Adds channels 3 and 4. Existing channels keep their settings and samples, but the selection
    // made just above is lost.
    k.SetNoOfChan(4);
    EXPECT_EQ(k.GetChanName(2), QStringLiteral("flow"));
    EXPECT_TRUE(k.GetChanEnabled(2));
    EXPECT_EQ(k.GetChanLastIdx(2), 4);
    EXPECT_EQ(k.GetChanName(4), QStringLiteral("Chan_4"));
    // The description is text fixed when a channel gets its defaults, with the count of that
    // moment. Channel 4 says 5, while channel 2 still says 3 from construction.
    EXPECT_EQ(k.GetChanDescr(4), QStringLiteral("Description Channel_4. Max Channels : 5"));
    EXPECT_EQ(k.GetChanDescr(2), QStringLiteral("Description Channel_2. Max Channels : 3"));
    EXPECT_EQ(k.SelChan(), 1); // the new channels' defaults select channel 1 again
    EXPECT_TRUE(k.IsChanSelected(1));
    EXPECT_FALSE(k.IsChanSelected(2));

    // Selects a channel that the next shrink removes, so that the stored index and the scan over
    // the channels' selected flags can disagree.
    k.SetSelectedChan(4);
    const int renders = k.RenderCount();
    k.SetNoOfChan(1);
    EXPECT_EQ(k.RenderCount(), renders); // shrinking does not redraw
    EXPECT_EQ(k.GetChanName(4), QString());
    EXPECT_EQ(k.SelChan(), 4);         // keeps the old index ...
    EXPECT_EQ(k.GetSelectedChan(), 0); // ... while the scan finds none

    // With -1 as highest index there is no channel left, not even 0, so the calls below must cope
    // with an empty chart.
    k.SetNoOfChan(-7); // below -1 acts as -1
    EXPECT_EQ(k.NoOfChan(), -1);
    k.AddValue(0, 1.0, 1.0f);
    EXPECT_EQ(k.GetChanLastIdx(0), -1);
    EXPECT_EQ(k.GetLastTime(), 0.0);
    EXPECT_EQ(k.GetChanMinValue(0), 0.0f);
    // Without samples GetFirstTime falls back to the current time, so a clock reading taken
    // beforehand is its lower bound.
    const TDateTime before = Now();
    EXPECT_GE(k.GetFirstTime(), before);
}

TEST(KymoChannels, SelectionRulesOfChannelZero)
{
    TKymo k;
    k.SetSelectedChan(0);
    EXPECT_EQ(k.SelChan(), 0);
    EXPECT_TRUE(k.IsChanSelected(0));
    EXPECT_FALSE(k.IsChanSelected(1));
    EXPECT_EQ(k.GetSelectedChan(), 0);

    const int renders = k.RenderCount();
    k.SetSelectedChan(0); // selected already: redraws all the same
    EXPECT_EQ(k.RenderCount(), renders + 1);
    // Channel 3 is one past the highest index. Unlike the repeated valid selection above, an
    // invalid one neither redraws nor clears the current selection.
    k.SetSelectedChan(3); // invalid: nothing at all
    k.SetSelectedChan(-1);
    EXPECT_EQ(k.RenderCount(), renders + 1);
    EXPECT_EQ(k.SelChan(), 0);

    k.SetNoOfChan(0); // only channel 0: InitChannels cannot select channel 1
    // Restores the channel defaults, which normally move the selection to channel 1. As that
    // channel does not exist here, channel 0 stays selected.
    k.InitChannels(0);
    EXPECT_EQ(k.SelChan(), 0);
    EXPECT_TRUE(k.IsChanSelected(0));
}

TEST(KymoChannels, FirstAndLastTime)
{
    TKymo k;
    // An empty chart reports the current time as its first time, so the result is bracketed
    // between two readings of Now().
    const TDateTime before = Now();
    const TDateTime first = k.GetFirstTime();
    EXPECT_GE(first, before);
    EXPECT_LE(first, Now());
    EXPECT_EQ(k.GetLastTime(), 0.0);

    k.AddValue(2, 100.0, 1);
    k.AddValue(2, 300.0, 1);
    EXPECT_EQ(k.GetFirstTime(), 100.0); // channel 0 empty: starts from Now
    EXPECT_EQ(k.GetLastTime(), 300.0);
    k.AddValue(0, 200.0, 1);
    k.AddValue(1, 50.0, 1);
    k.AddValue(1, 400.0, 1);
    EXPECT_EQ(k.GetFirstTime(), 50.0);
    EXPECT_EQ(k.GetLastTime(), 400.0);

    // A channel 0 whose samples lie in the future still starts the search.
    TKymo f;
    // Had the search started from Now(), neither sample would be earlier and the result would be
    // the current time instead of 1e6.
    f.AddValue(0, 1e6, 1);
    f.AddValue(1, 2e6, 1);
    EXPECT_EQ(f.GetFirstTime(), 1e6);
    // Negative times: channel 0 gives the start value of the last-time search too.
    TKymo n;
    // A search starting from 0.0 would never accept -5.0 as later and would return 0.0.
    n.AddValue(0, -5.0, 1);
    EXPECT_EQ(n.GetLastTime(), -5.0);
}

TEST(KymoChannels, Extremes)
{
    TKymo k;
    EXPECT_EQ(k.GetChanMaxValue(1), 0.0f); // empty
    k.AddValue(1, 1, 7.0f);
    EXPECT_EQ(k.GetChanMaxValue(1), 7.0f); // one sample
    EXPECT_EQ(k.GetChanMinValue(1), 7.0f);
    // A new chart is used because channel 1 of k already holds a sample. With rising values the
    // minimum is the first sample and the maximum the last, so both ends of the buffer must be
    // looked at.
    TKymo m;
    for (float v : {1.0f, 5.0f, 9.0f})
        m.AddValue(0, 1, v);
    EXPECT_EQ(m.GetChanMaxValue(0), 9.0f);
    EXPECT_EQ(m.GetChanMinValue(0), 1.0f);
    EXPECT_EQ(m.GetChanMaxValue(99), 0.0f);
    EXPECT_EQ(m.GetChanMinValue(-1), 0.0f);
}

TEST(KymoChannels, ValueRangeInsideAWindow)
{
    // Both charts cover the times 0 to 999 once each, since 7 and 1000 share no factor. Only the
    // order of arrival differs, so a lookup relying on sorted times would fail on the second
    // chart.
    TKymo ordered, unordered;
    ordered.SetDataDeep(1000);
    unordered.SetDataDeep(1000);
    for (int i = 0; i < 1000; ++i) {
        const auto v = static_cast<Single>(i % 100); // 0 .. 99 once every 100 samples
        // Only the ordered chart has NaN at time 500; the unordered one has 0 there. Its range for
        // 500 to 501 would be 1 and 0, which is why that case is skipped for it below.
        ordered.AddValue(0, i, i == 500 ? NaNf : v);
        unordered.AddValue(0, (i * 7) % 1000, static_cast<Single>((i * 7) % 1000 % 100));
    }
    const struct
    {
        const char *Name;
        Extended From, To;
        // Largest value first, then smallest; nullopt when no sample lies in the window. From 250
        // to 400 the values run 50 to 99, then 0 to 99, then 0, giving 99 and 0.
        std::optional<std::pair<Single, Single>> Range;
    } cases[] = {
        {"ends included", 10, 20, std::pair {20.0f, 10.0f}},
        {"NaN left out", 500, 501, std::pair {1.0f, 1.0f}},
        {"a whole cycle", 250, 400, std::pair {99.0f, 0.0f}},
        {"between samples", 10.25L, 10.75L, std::nullopt},
        {"after the data", 2000, 3000, std::nullopt},
        {"backwards", 20, 10, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ordered.GetChanValueRange(0, c.From, c.To), c.Range);
        if (std::string_view(c.Name) != "NaN left out") {
            EXPECT_EQ(unordered.GetChanValueRange(0, c.From, c.To), c.Range) << "times unordered";
        }
    }
    EXPECT_EQ(ordered.GetChanValueRange(7, 0, 1000), std::nullopt) << "no such channel";
}

// The extremes are the first sample beaten by later ones, sample by sample, whatever the buffer's
// blocks: NaN only when it comes first, the first zero of equal zeros, after wrapping too.
TEST(KymoChannels, ExtremesFollowTheSamplesInOrder)
{
    struct Row
    {
        const char *name;
        int deep; // the buffer keeps deep + 1 samples
        std::vector<float> values;
    };
    // 7919 and 1000 share no factor, so the ramp holds each value from -500.5 to 498.5 once, in
    // scattered order. The extremes thus do not sit at the ends by design.
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>((i * 7919) % 1000) - 500.5f;
    std::vector<float> nanInside = ramp;
    nanInside[130] = NaNf;
    // Every third zero, starting with index 0, is negative. At depth 1000 all are kept and the
    // first is -0; at depth 998 only 999 fit, index 0 drops out and the first becomes +0.
    std::vector<float> zeros(1000);
    for (std::size_t i = 0; i < zeros.size(); ++i)
        zeros[i] = i % 3 ? 0.0f : -0.0f;
    std::vector<float> nanFirst = ramp;
    nanFirst[1000 - 300] = NaNf; // the oldest sample kept by a 300-slot buffer
    const Row rows[] = {
        {"many blocks", 1000, ramp},
        {"wrapped ring", 299, ramp},
        {"NaN inside never wins", 1000, nanInside},
        {"NaN first stays", 299, nanFirst},
        {"zeros: the first one wins", 500, {-0.0f, 0.0f, -3, 0.0f, -0.0f}},
        {"a largest zero after smaller values", 500, {-5, 0.0f, -0.0f, -2}},
        {"a smallest zero after larger values", 500, {5, -0.0f, 0.0f, 2}},
        {"zeros of both signs, -0 first", 1000, zeros},
        {"zeros of both signs, +0 first", 998, zeros},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TKymo k;
        k.SetDataDeep(row.deep);
        for (std::size_t i = 0; i < row.values.size(); ++i)
            k.AddValue(0, static_cast<double>(i), row.values[i]);
        // Finds the oldest sample still in the buffer. For depth 299 and 1000 values, 300 are kept
        // and the reference scan starts at index 700.
        const std::size_t kept = static_cast<std::size_t>(row.deep) + 1;
        const std::size_t first = row.values.size() > kept ? row.values.size() - kept : 0;
        float largest = row.values[first];
        float smallest = largest;
        // This plain scan defines the expected result. The strict comparisons are false for NaN
        // and for equal zeros, so a leading NaN is never replaced, a later NaN never wins, and the
        // first of equal zeros stays.
        for (std::size_t i = first + 1; i < row.values.size(); ++i) {
            largest = row.values[i] > largest ? row.values[i] : largest;
            smallest = row.values[i] < smallest ? row.values[i] : smallest;
        }
        const float gotMax = k.GetChanMaxValue(0);
        const float gotMin = k.GetChanMinValue(0);
        EXPECT_EQ(std::isnan(gotMax), std::isnan(largest));
        EXPECT_EQ(std::isnan(gotMin), std::isnan(smallest));
        if (!std::isnan(largest)) {
            EXPECT_EQ(gotMax, largest);
            // -0.0f == 0.0f is true, so the sign bit has to be compared separately to tell which
            // zero was returned.
            EXPECT_EQ(std::signbit(gotMax), std::signbit(largest));
            EXPECT_EQ(gotMin, smallest);
            EXPECT_EQ(std::signbit(gotMin), std::signbit(smallest));
        }
    }
}

TEST(KymoChannels, LimitTests)
{
    TKymo k; // limits 10..90
    // Samples later than 100 are left out of the limit tests, while one at exactly 100 still
    // counts.
    k.SetEndTime(100.0);
    struct Row
    {
        const char *name;
        std::vector<std::pair<double, float>> samples;
        // First slot to examine, not a time.
        int from;
        bool above;
        bool below;
    };
    // The limits themselves are allowed values: 90 is not above and 10 is not below. In the
    // set-back clock row the sample at 101 is skipped, yet the scan goes on to find 200 at time 99
    // and -5 at time 100.
    const Row rows[] = {
        {"inside", {{50, 50}, {60, 20}}, 0, false, false},
        {"exactly at the limits", {{50, 90}, {60, 10}}, 0, false, false},
        {"above", {{50, 50}, {60, 90.5f}}, 0, true, false},
        {"below", {{50, 9.5f}}, 0, false, true},
        {"NaN is neither", {{50, NaNf}}, 0, false, false},
        {"after the window end ignored", {{50, 50}, {101, 200}, {102, -5}}, 0, false, false},
        {"a late sample hides none after it (a clock set back)",
         {{101, 50}, {99, 200}, {100, -5}},
         0,
         true,
         true},
        {"from beyond LastIdx", {{50, 200}}, 5, false, false},
        {"from a later slot", {{50, 200}, {60, 50}}, 1, false, false},
        {"negative from reads from slot 0", {{50, 200}}, -4, true, false},
        {"empty", {}, 0, false, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // One chart serves all rows, so old samples must go first. Clearing leaves the limits at
        // 10 and 90, on which the expected results rely.
        k.ClearChanData(1);
        for (auto [t, v] : r.samples)
            k.AddValue(1, t, v);
        EXPECT_EQ(k.ChanAboveLimitMax(1, r.from), r.above);
        EXPECT_EQ(k.ChanBelowLimitMin(1, r.from), r.below);
    }
    EXPECT_FALSE(k.ChanAboveLimitMax(7, 0));
    EXPECT_FALSE(k.ChanBelowLimitMin(-1, 0));
}

TEST(KymoChannels, InvalidIndicesDoNothing)
{
    TKymo k;
    const int renders = k.RenderCount();
    // 3 is the first index past the default channels; the two extreme values would expose index
    // arithmetic that overflows before the range check.
    for (int c : {-1, 3, INT_MAX, INT_MIN}) {
        k.SetChanScaleMax(c, 5);
        k.SetChanName(c, QStringLiteral("x"));
        k.SetChanUnit(c, QStringLiteral("%f"));
        k.SetChanEnabled(c, true);
        k.AddValue(c, 1, 1);
        k.ClearChanData(c);
        EXPECT_EQ(k.GetChanScaleMax(c), 0.0f);
        EXPECT_EQ(k.GetChanName(c), QString());
        EXPECT_FALSE(k.GetChanEnabled(c));
        EXPECT_FALSE(k.IsChanSelected(c));
        EXPECT_EQ(k.GetChanLastIdx(c), -1);
        EXPECT_EQ(k.GetChanSample(c, 0).Time, 0.0);
    }
    // The slot number is range-checked as well as the channel, and a bad one yields a zero sample.
    EXPECT_EQ(k.GetChanSample(0, -1).Time, 0.0);
    EXPECT_EQ(k.GetChanSample(0, INT_MAX).Time, 0.0);
    EXPECT_EQ(k.RenderCount(), renders);
}

TEST(KymoChannels, SettersRedrawOnlyOnChange)
{
    TKymo k;
    struct Row
    {
        const char *name;
        std::function<void()> set;
        int renders; // the first call; a second identical call redraws again only for Unit
        int again;
    };
    // The rows share one chart and run in order, so a row depends on those before it: "ScaleMax
    // same" expects no redraw because 50 is already stored. Unit redraws even though the empty
    // text equals the default. Changing only the samples does not redraw.
    const Row rows[] = {
        {"ScaleMax", [&] { k.SetChanScaleMax(1, 50); }, 1, 0},
        {"ScaleMax same", [&] { k.SetChanScaleMax(1, 50); }, 0, 0},
        {"ScaleMin NaN", [&] { k.SetChanScaleMin(1, NaNf); }, 0, 0},
        {"LimitMax", [&] { k.SetChanLimitMax(1, 80); }, 1, 0},
        {"LimitMin", [&] { k.SetChanLimitMin(1, 20); }, 1, 0},
        {"Enabled", [&] { k.SetChanEnabled(1, true); }, 1, 0},
        {"LimitEnabled", [&] { k.SetChanLimitEnabled(1, true); }, 1, 0},
        {"Name", [&] { k.SetChanName(1, QStringLiteral("p")); }, 1, 0},
        {"Descr", [&] { k.SetChanDescr(1, QStringLiteral("d")); }, 1, 0},
        {"Color", [&] { k.SetChanColor(1, clBlue); }, 1, 0},
        {"LineStyle", [&] { k.SetChanLineStyle(1, psDot); }, 1, 0},
        {"Unit", [&] { k.SetChanUnit(1, QString()); }, 1, 1},
        {"ClearChanData", [&] { k.ClearChanData(1); }, 0, 0},
        {"AddValue", [&] { k.AddValue(1, 1, 1); }, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        int before = k.RenderCount();
        r.set();
        EXPECT_EQ(k.RenderCount() - before, r.renders);
        // The baseline is read again so that the second, identical call is counted on its own.
        before = k.RenderCount();
        r.set();
        EXPECT_EQ(k.RenderCount() - before, r.again);
    }
    EXPECT_EQ(k.GetChanScaleMin(1), -10.0f); // NaN was not stored
}

TEST(KymoChannels, ApplyPaletteColoursEveryChannelInOneRender)
{
    TKymo k;
    // Gives twelve channels, 0 to 11, two more than the palette's ten colours, so the wrap-around
    // is exercised.
    k.SetNoOfChan(11);
    for (int c = 0; c <= 11; ++c)
        ASSERT_EQ(k.GetChanColor(c), clRed) << c;
    const int before = k.RenderCount();
    // Twelve colours change here, yet only one redraw may follow, whereas separate SetChanColor
    // calls would redraw once per change.
    k.ApplyPalette();
    EXPECT_EQ(k.RenderCount(), before + 1);
    EXPECT_EQ(k.GetChanColor(0), RGBColor(0x4E, 0x79, 0xA7)); // Tableau 10 begins with blue
    for (int c = 0; c <= 11; ++c)
        EXPECT_EQ(k.GetChanColor(c), TKymo::PaletteColor(c)) << c;
    EXPECT_EQ(k.GetChanColor(10), k.GetChanColor(0)); // it cycles
    EXPECT_NE(k.GetChanColor(9), k.GetChanColor(0));
    // The setters do it: a channel's colour set afterwards wins, InitChannels gives clRed back.
    k.SetChanColor(3, clBlack);
    EXPECT_EQ(k.GetChanColor(3), clBlack);
    // The argument 0 does not limit the reset to channel 0: channel 4 loses its palette colour
    // too.
    k.InitChannels(0);
    EXPECT_EQ(k.GetChanColor(4), clRed);
}

} // namespace
