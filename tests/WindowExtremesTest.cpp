// Ordered channels answer column extremes and limit tests from block summaries; everything else
// reads sample by sample. Random channels must give the same points and answers both ways.
#include "chart/Kymo.h"
#include "chart/core/ColumnReducer.h"
#include "chart/core/MinMaxSummary.h"
#include "chart/core/PointThinner.h"
#include "chart/core/SampleBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// As start values of a fold, -Inf for the largest and Inf for the smallest give way to the first
// number. They remain as they are if the range holds no number.
constexpr Single Inf = std::numeric_limits<Single>::infinity();
constexpr Single NaN = std::numeric_limits<Single>::quiet_NaN();

// One random channel to test. More values appended than there are slots make the ring wrap: 10321
// values in 6000 slots leave the last 6000. The shares are chances per value, from 0 to 1.
struct Scenario
{
    const char *Name;
    std::int64_t Slots;
    std::int64_t Appended;
    double NaNShare;
    double InfShare;
    std::int64_t ResizedTo; // 0: not resized afterwards
    bool Refilled;          // cleared once half way, then filled again
};

// Sorted times in stretches of equal, dense, regular and sparse steps; values with signed zeros,
// infinities and NaNs mixed in at the given shares.
class ChannelMaker
{
public:
    ChannelMaker(const Scenario &S, std::uint32_t Seed)
        : FScenario(S)
        , FRandom(Seed)
    {
    }

    // Gives the buffer and the chart the very same samples, so that their answers can be compared.
    // The time carries on from call to call, which keeps the samples sorted when more are appended
    // after a resize or a clear.
    void Append(SampleBuffer &Buffer, TKymo &Chart, std::int64_t Count)
    {
        for (std::int64_t k = 0; k < Count; ++k) {
            const Single v = NextValue();
            Buffer.Add(FTime, v);
            Chart.AddValue(0, FTime, v);
            FTime += NextStep();
        }
    }

private:
    TDateTime NextStep()
    {
        // A drawn length n gives n + 1 equal steps: the call that draws it and the n calls after
        // it. A step of 0 makes a stretch of equal times.
        if (FStretchLeft-- <= 0) {
            FStretchLeft = std::uniform_int_distribution<int>(1, 600)(FRandom);
            const TDateTime steps[] = {0, 1e-3, 1, 50};
            FStep = steps[std::uniform_int_distribution<int>(0, 3)(FRandom)];
        }
        return FStep;
    }
    Single NextValue()
    {
        // One roll decides the kind of value. With both shares at 0.002, a roll below 0.002 gives
        // NaN, below 0.003 Inf and below 0.004 -Inf. Rolls above 0.9975 give 0 and the 0.0025
        // below that -0; the others lead to a number between -100 and 100.
        const double roll = std::uniform_real_distribution<double>(0, 1)(FRandom);
        if (roll < FScenario.NaNShare)
            return NaN;
        if (roll < FScenario.NaNShare + FScenario.InfShare)
            return roll < FScenario.NaNShare + FScenario.InfShare / 2 ? Inf : -Inf;
        if (roll > 0.995)
            return roll > 0.9975 ? 0.0f : -0.0f;
        return std::uniform_real_distribution<Single>(-100, 100)(FRandom);
    }

    // Held by reference, so the scenario must outlive the maker.
    const Scenario &FScenario;
    std::mt19937 FRandom;
    TDateTime FTime = 100;
    TDateTime FStep = 1;
    int FStretchLeft = 0;
};

// A window edge before, on, between or beyond the stored samples.
TDateTime PickTime(const SampleBuffer &B, std::mt19937 &Random)
{
    const int last = B.LastIdx();
    const auto slot = std::uniform_int_distribution<int>(0, last)(Random);
    switch (std::uniform_int_distribution<int>(0, 3)(Random)) {
    case 0:
        return B.TimeAt(0) - 10;
    case 1:
        return B.TimeAt(slot);
    case 2:
        // The last slot has no next sample to take the middle with, so the edge is put half a day
        // after it.
        return slot < last ? (B.TimeAt(slot) + B.TimeAt(slot + 1)) / 2 : B.TimeAt(slot) + 0.5;
    default:
        return B.TimeAt(last) + 10;
    }
}

// The per-sample references: the first slot from From on after End, and the limit scans.
std::int64_t SlotAfter(const SampleBuffer &B, std::int64_t From, TDateTime End)
{
    // A From of -1 starts at slot 0. Samples exactly at End are passed over too, so the result is
    // an exclusive end with the window's last sample just before it. If no sample is later than
    // End, it is one past the last slot.
    std::int64_t k = std::max<std::int64_t>(From, 0);
    while (k <= B.LastIdx() && !(B.TimeAt(k) > End))
        ++k;
    return k;
}

// The plain scan that the chart's limit tests are held against. An empty range gives false, and a
// NaN is not beyond any limit, since comparisons with it are false.
template<typename Beyond>
bool AnyBeyond(const SampleBuffer &B, std::int64_t From, TDateTime End, Beyond beyond)
{
    const std::int64_t to = SlotAfter(B, From, End);
    for (std::int64_t k = std::max<std::int64_t>(From, 0); k < to; ++k)
        if (beyond(B.ValueAt(k)))
            return true;
    return false;
}

// NaN is not equal to itself, so two NaN extremes need a test of their own to count as the same.
bool SameExtreme(Single a, Single b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b; // a zero's sign maps to the same pixel
}

// Reduces the slots from From up to but not including To, either in one call that may use the
// summaries or sample by sample. Axis, scale and reducer are built anew with the same numbers each
// time, so any difference in the points comes from the path taken.
std::vector<TPoint> Columns(const SampleBuffer &B, std::int64_t From, std::int64_t To,
                            TDateTime Start, TDateTime ColumnTime, bool Summarised)
{
    const TTimeAxis time(Start, ColumnTime / 3, 0);
    TCurveScale scale;
    scale.SetCurveScale(-100, 100, 400, 0, 0);
    std::vector<TPoint> points;
    ColumnReducer r(time, scale, points);
    r.Begin(Start, ColumnTime);
    if (Summarised)
        r.AddSorted(B, From, To);
    else
        for (std::int64_t k = From; k < To; ++k)
            r.Add(B.TimeAt(k), B.ValueAt(k));
    // On both paths this comes after the last sample and before the points are read.
    r.Finish();
    return points;
}

// Works as Columns does, for the thinner. The range first moves up to the first sample at or after
// Start. If that lies beyond To, it is cut back to To and becomes empty, and both paths must then
// give no points.
std::vector<TPoint> Thinned(const SampleBuffer &B, std::int64_t From, std::int64_t To,
                            TDateTime Start, TDateTime PixelTime, bool Summarised)
{
    const TTimeAxis time(Start, PixelTime, 0);
    TCurveScale scale;
    scale.SetCurveScale(-100, 100, 400, 0, 0);
    std::vector<TPoint> points;
    PointThinner thin(time, scale, points);
    thin.Begin(Start, PixelTime);
    // As the renderer: only samples from the start on.
    From = std::min(B.FirstSlotWhere(From, [&](TDateTime t) { return t >= Start; }), To);
    if (Summarised)
        thin.AddSorted(B, From, To);
    else
        for (std::int64_t k = From; k < To; ++k)
            thin.Add(B.TimeAt(k), B.ValueAt(k));
    return points;
}

// Tries 60 random windows on one channel. In each, the extremes, the NaN test, the drawn points
// and the limit tests must equal those found by going through the samples one at a time.
void ExpectSameThroughBothPaths(const SampleBuffer &B, TKymo &Chart, std::mt19937 &Random)
{
    // The summaries are used for ordered times only. On an unordered channel the comparison would
    // not exercise them, so the test stops here.
    ASSERT_TRUE(B.TimesNonDecreasing());
    ASSERT_TRUE(Chart.ChanTimesNonDecreasing(0));
    ASSERT_EQ(Chart.GetChanLastIdx(0), B.LastIdx());
    const TDateTime columnTimes[] = {1e-3, 0.7, 3, 40, 900};
    for (int w = 0; w < 60; ++w) {
        SCOPED_TRACE(w);
        TDateTime start = PickTime(B, Random), end = PickTime(B, Random);
        // The two edges are picked independently and may come out in reverse.
        if (end < start)
            std::swap(start, end);
        std::int64_t from = 0; // as the renderer: the last sample before the start, or slot 0
        while (from < B.LastIdx() && !(B.TimeAt(from + 1) >= start))
            ++from;
        // Moves the start one slot either way, so it can be -1 or one past the last slot. The
        // range functions get it clamped to 0 as first, while the chart's limit tests get it as it
        // is and must cope with -1 themselves.
        from += std::uniform_int_distribution<int>(-1, 1)(Random);
        const std::int64_t to = SlotAfter(B, from, end);
        const std::int64_t first = std::max<std::int64_t>(from, 0);

        Single largest = -Inf, smallest = Inf, refLargest = -Inf, refSmallest = Inf;
        B.FoldValues(first, to, largest, smallest);
        bool refNaN = false;
        for (std::int64_t k = first; k < to; ++k) {
            const Single v = B.ValueAt(k);
            // The reference folds a single value at a time, so no block summary and no wide step
            // of the fold is involved.
            FoldExtremes(&v, 1, refLargest, refSmallest);
            refNaN = refNaN || std::isnan(v);
        }
        EXPECT_TRUE(SameExtreme(largest, refLargest)) << largest << " " << refLargest;
        EXPECT_TRUE(SameExtreme(smallest, refSmallest)) << smallest << " " << refSmallest;
        EXPECT_EQ(B.AnyNaN(first, to), refNaN);

        // The five widths take turns, so each serves 12 of the 60 windows, from one that holds few
        // samples to one that spans many.
        const TDateTime columnTime = columnTimes[w % 5];
        EXPECT_EQ(Columns(B, first, to, start, columnTime, true),
                  Columns(B, first, to, start, columnTime, false))
            << "column time " << columnTime << ", slots " << first << ".." << to;
        EXPECT_EQ(Thinned(B, first, to, start, columnTime, true),
                  Thinned(B, first, to, start, columnTime, false))
            << "pixel time " << columnTime << ", slots " << first << ".." << to;

        Chart.SetEndTime(end);
        // The limits reach 120 while the finite values stay within 100. Beyond 100 only an
        // infinity can break a limit, so windows without a hit are tested as well.
        const Single limitMax = std::uniform_real_distribution<Single>(0, 120)(Random);
        const Single limitMin = std::uniform_real_distribution<Single>(-120, 0)(Random);
        Chart.SetChanLimitMax(0, limitMax);
        Chart.SetChanLimitMin(0, limitMin);
        // The end is read back from the chart, so the reference scan uses the same end as the
        // limit tests.
        const TDateTime chartEnd = static_cast<TDateTime>(Chart.EndTime());
        const int slot = static_cast<int>(from);
        EXPECT_EQ(Chart.ChanAboveLimitMax(0, slot),
                  AnyBeyond(B, from, chartEnd, [&](Single v) { return v > limitMax; }));
        EXPECT_EQ(Chart.ChanBelowLimitMin(0, slot),
                  AnyBeyond(B, from, chartEnd, [&](Single v) { return v < limitMin; }));
    }
}

} // namespace

TEST(WindowExtremes, SummaryAndPerSamplePathsAgreeOnRandomChannels)
{
    const Scenario scenarios[] = {
        {"partly filled", 5000, 3333, 0.002, 0.002, 0, false},
        {"wrapped, depth not a whole number of blocks", 6000, 10321, 0.002, 0.002, 0, false},
        {"wrapped many times", 1000, 7777, 0.01, 0.01, 0, false},
        {"full to a block end", 1280, 2560, 0.001, 0, 0, false},
        {"NaN in every block", 4096, 9000, 0.3, 0.05, 0, false},
        {"no NaN", 9000, 12000, 0, 0.001, 0, false},
        {"groups of blocks, wrapped", 40000, 53210, 0.0005, 0.0005, 0, false},
        {"groups of blocks, rare NaN", 40000, 61000, 0.00005, 0, 0, false},
        {"resized smaller after wrapping", 8000, 12345, 0.002, 0.002, 5000, false},
        {"resized larger after wrapping", 8000, 12345, 0.002, 0.002, 9500, false},
        {"cleared and refilled", 7000, 9999, 0.002, 0.002, 0, true},
    };
    std::uint32_t seed = 1;
    for (const Scenario &s : scenarios) {
        SCOPED_TRACE(s.Name);
        // The windows and the channel start from the same seed, and the next scenario gets the
        // next number. A failure therefore repeats exactly.
        std::mt19937 random(seed);
        ChannelMaker maker(s, seed++);
        SampleBuffer buffer(s.Slots);
        TKymo chart;
        // Both settings take the highest index and not a count: 0 gives one channel, and Slots - 1
        // gives the chart the depth of the buffer.
        chart.SetNoOfChan(0);
        chart.SetDataDeep(static_cast<int>(s.Slots - 1));
        // With 9999 values, 4999 go in before the clear. What the summaries held of them must not
        // show up in the answers after the refill.
        if (s.Refilled) {
            maker.Append(buffer, chart, s.Appended / 2);
            buffer.Clear();
            chart.ClearChanData(0);
        }
        maker.Append(buffer, chart, s.Appended);
        if (s.ResizedTo > 0) {
            // The buffer and the chart are resized alike and compared at once. Then more is
            // appended: for 9500 slots that is 3166 + 77 = 3243 values on top of the 8000 kept,
            // which makes the ring wrap again.
            buffer = buffer.Resized(s.ResizedTo);
            chart.SetDataDeep(static_cast<int>(s.ResizedTo - 1));
            ExpectSameThroughBothPaths(buffer, chart, random);
            maker.Append(buffer, chart, s.ResizedTo / 3 + 77); // appends after the rebuild
        }
        ExpectSameThroughBothPaths(buffer, chart, random);
    }
}

// A sample takes 8 + 4 = 12 bytes, and the summary may add a twentieth of that and 64 bytes. For
// 1000000 slots the limit is 600064 bytes; for a single slot the twentieth rounds down to 0 and
// only the 64 remain.
TEST(WindowExtremes, SummaryStaysSmall)
{
    for (std::int64_t slotCount : {std::int64_t {1}, std::int64_t {5000}, std::int64_t {1000000}})
        EXPECT_LE(MinMaxSummary::BytesFor(slotCount),
                  static_cast<std::uint64_t>(slotCount) * (sizeof(TDateTime) + sizeof(Single)) / 20
                      + 64)
            << slotCount;
}

// One value that differs from all the others, at slots on and around block and group edges: every
// range holding it must find it, whether the range ends in a block, a run of blocks or of groups.
TEST(WindowExtremes, ASingleOutlierIsFoundWhereverItLies)
{
    constexpr std::int64_t Slots = 3 * MinMaxSummary::Block * MinMaxSummary::Group + 100;
    constexpr std::int64_t Dropped = 1000; // the ring has wrapped: slot 0 is mid-block
    const std::int64_t groupSlots = MinMaxSummary::Block * MinMaxSummary::Group;
    // Blocks lie on the ring's storage, which starts Dropped slots into the stored samples.
    std::vector<std::int64_t> outliers;
    // Turns a position in the storage into a slot by taking off Dropped. The remainder of a
    // negative number is negative in C++, so Slots is added before the second remainder: position
    // 0 with d = -1 gives -1001 and ends as slot Slots - 1001.
    for (std::int64_t edge : {std::int64_t {0}, MinMaxSummary::Block, 5 * MinMaxSummary::Block,
                              groupSlots, 2 * groupSlots, Dropped, Slots - 1})
        for (std::int64_t d : {-1, 0, 1})
            outliers.push_back(((edge + d - Dropped) % Slots + Slots) % Slots);
    for (const Single outlier : {Single {1}, NaN}) {
        for (const std::int64_t p : outliers) {
            SampleBuffer b(Slots);
            // The last Dropped values overwrite the first ones, so slot p holds the value added as
            // number p + Dropped, and its time is that number.
            for (std::int64_t j = 0; j < Slots + Dropped; ++j)
                b.Add(static_cast<TDateTime>(j), j - Dropped == p ? outlier : Single {0});
            // The ranges start more than a group before the outlier, just before it, on it or
            // right after it, and end in the same manner. With p + 1 as the start, the outlier
            // must not be found.
            for (std::int64_t from :
                 {std::int64_t {0}, p - groupSlots - 70, p - 65, p - 1, p, p + 1})
                for (std::int64_t to : {p, p + 1, p + 64, p + 2 * groupSlots + 3, Slots}) {
                    // Leaves out starts before slot 0 and empty ranges. An end beyond Slots is
                    // passed on as it is, so the buffer has to stop at its last sample by itself.
                    if (from < 0 || from >= std::min(to, Slots))
                        continue;
                    SCOPED_TRACE(testing::Message() << "outlier " << outlier << " at " << p
                                                    << ", slots " << from << ".." << to);
                    const bool inside = from <= p && p < std::min(to, Slots);
                    Single largest = -Inf, smallest = Inf;
                    b.FoldValues(from, to, largest, smallest);
                    // Tells whether the range holds a zero besides the outlier. From p to p + 1 it
                    // doesn't: the largest value is then 1, or still -Inf if the outlier is a NaN,
                    // which the fold passes over.
                    const bool zeros = std::min(to, Slots) - from > (inside ? 1 : 0);
                    EXPECT_EQ(largest, inside && outlier == 1 ? 1 : zeros ? 0 : -Inf);
                    EXPECT_EQ(b.AnyNaN(from, to), inside && std::isnan(outlier));
                }
        }
    }
}

// The fold runs eight and four values at a time and the rest one by one: an extreme at any place
// of a run of any length is found, and a NaN already in the extremes stays there.
TEST(WindowExtremes, FoldFindsTheExtremeAtEveryPlaceOfEveryLength)
{
    // Lengths up to 40 cover up to five steps of eight, with and without a step of four and single
    // values after them.
    for (std::int64_t n = 1; n <= 40; ++n) {
        for (std::int64_t at = 0; at < n; ++at) {
            std::vector<Single> values(static_cast<std::size_t>(n), Single {0});
            values[static_cast<std::size_t>(at)] = 5;
            // A NaN right after the extreme shows that it neither hides its neighbour nor gets
            // into the result.
            if (at + 1 < n)
                values[static_cast<std::size_t>(at + 1)] = NaN;
            SCOPED_TRACE(testing::Message() << n << " values, extreme at " << at);
            Single largest = -Inf, smallest = Inf;
            FoldExtremes(values.data(), n, largest, smallest);
            EXPECT_EQ(largest, 5);
            // A zero is left only if the run is longer than the 5 and the NaN together. The two
            // values 5 and NaN give 5 as the smallest, while 0 and 5 give 0.
            EXPECT_EQ(smallest, n > 1 + (at + 1 < n ? 1 : 0) ? 0 : 5);
            Single nanLargest = NaN, nanSmallest = NaN;
            FoldExtremes(values.data(), n, nanLargest, nanSmallest);
            EXPECT_TRUE(std::isnan(nanLargest) && std::isnan(nanSmallest));
        }
    }
}
