/*
 * Checks SampleBuffer, which keeps the newest time and value pairs in a fixed number of slots with
 * the oldest in slot 0, against slow but obvious references. ShiftModel supplies the expected
 * contents by really moving samples down, and ExpectSame compares it with the buffer slot by slot.
 * The later tests instead compute the expected answer from TimeAt and ValueAt with linear loops,
 * and hold the order flag, extremes, searches, time span and runs to it. They therefore rely on
 * the append tests having shown that slot access is right.
 */
#include "chart/core/SampleBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

// The defining behaviour: a full buffer shifts every sample one slot down.
struct ShiftModel
{
    // A negative count gives no slots. v takes its size from t, so t has to stay declared before
    // v. Both vectors start zeroed, which makes 0 the expected content of slots not yet filled.
    explicit ShiftModel(std::int64_t slotCount)
        : t(static_cast<std::size_t>(std::max<std::int64_t>(slotCount, 0)))
        , v(t.size())
    {
    }
    // While there is room only last advances; once full, last stays put and the samples move. With
    // 3 slots holding 0 1 2, adding 3 shifts to 1 2 2 and then overwrites slot 2, giving 1 2 3.
    void Add(double time, float value)
    {
        // Without slots last stays -1, and the writes below would index far outside the vectors.
        if (t.empty())
            return;
        // The size is cast to a signed type because last starts at -1.
        if (last + 1 < static_cast<int>(t.size()))
            ++last;
        else
            for (std::size_t k = 1; k < t.size(); ++k) {
                t[k - 1] = t[k];
                v[k - 1] = v[k];
            }
        t[static_cast<std::size_t>(last)] = time;
        v[static_cast<std::size_t>(last)] = value;
    }
    std::vector<double> t;
    std::vector<float> v;
    int last = -1;
};

// Compares every slot, also those past the last sample, so the buffer must read 0 there as the
// model does. A failing ASSERT leaves only this helper; the calling test carries on with its next
// append.
void ExpectSame(const SampleBuffer &b, const ShiftModel &m)
{
    ASSERT_EQ(b.Slots(), static_cast<std::int64_t>(m.t.size()));
    ASSERT_EQ(b.LastIdx(), m.last);
    for (std::size_t k = 0; k < m.t.size(); ++k) {
        ASSERT_EQ(b.TimeAt(static_cast<std::int64_t>(k)), m.t[k]) << "slot " << k;
        ASSERT_EQ(b.ValueAt(static_cast<std::int64_t>(k)), m.v[k]) << "slot " << k;
    }
}

TEST(SampleBuffer, AppendsMatchShiftingDownAtEveryDepth)
{
    for (std::int64_t slotCount : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(slotCount);
        SampleBuffer b(slotCount);
        ShiftModel m(slotCount);
        // The first slotCount appends fill the buffer and the other 2 * slotCount + 5 each push a
        // sample out, so the ring goes round more than twice. Times in halves and small whole
        // values are exact, so equality can be asserted.
        for (int i = 0; i < 3 * slotCount + 5; ++i) {
            b.Add(i * 0.5, static_cast<float>(i));
            m.Add(i * 0.5, static_cast<float>(i));
            ExpectSame(b, m);
        }
    }
}

TEST(SampleBuffer, WithoutSlotsStoresNothing)
{
    SampleBuffer b(0);
    b.Add(1.0, 2.0f);
    EXPECT_EQ(b.LastIdx(), -1);
    EXPECT_EQ(SampleBuffer(-5).Slots(), 0);
}

TEST(SampleBuffer, LargeBuffersStartZeroedAndClearToZero)
{
    const std::int64_t slotCount = 300000; // past the size that maps pages straight from the kernel
    SampleBuffer b(slotCount);
    // A stride of 4099 probes 74 slots spread over the whole buffer instead of all 300000.
    for (std::int64_t k = 0; k < slotCount; k += 4099)
        ASSERT_EQ(b.TimeAt(k), 0.0);
    // Ten appends more than there are slots: each slot has been written with value 1 and the ring
    // has wrapped, so zeros read after Clear can only come from Clear.
    for (int i = 0; i < slotCount + 10; ++i)
        b.Add(i, 1.0f);
    b.Clear();
    EXPECT_EQ(b.LastIdx(), -1);
    for (std::int64_t k = 0; k < slotCount; k += 4099) {
        ASSERT_EQ(b.TimeAt(k), 0.0);
        ASSERT_EQ(b.ValueAt(k), 0.0f);
    }
}

// Shrinking removes slots from the low end, filled or not, rather than picking the newest samples
// that would fit. Going from 10 to 4 slots drops slots 0 to 5: of 8 stored samples only those in
// slots 6 and 7 survive, and of 3 none do.
TEST(SampleBuffer, ResizedKeepsTheNewestAndDropsTheOldestSlots)
{
    struct Row
    {
        const char *name;
        int stored; // samples appended to a 10-slot buffer
        int newSlots;
        int lastIdx;  // expected
        double first; // expected time of slot 0 when not empty
    };
    const Row rows[] = {
        {"full, shrink", 25, 4, 3, 21},      // keeps 21..24
        {"partly full, shrink", 8, 4, 1, 6}, // drops 6 slots, 2 samples remain
        {"few, shrink empties", 3, 4, -1, 0}, {"full, grow", 25, 20, 9, 15},
        {"partly full, grow", 8, 20, 7, 0},   {"to no slotCount", 25, 0, -1, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        SampleBuffer b(10);
        for (int i = 0; i < r.stored; ++i)
            b.Add(i, static_cast<float>(i));
        const SampleBuffer c = b.Resized(r.newSlots);
        EXPECT_EQ(c.Slots(), r.newSlots);
        EXPECT_EQ(c.LastIdx(), r.lastIdx);
        if (r.lastIdx >= 0) {
            EXPECT_EQ(c.TimeAt(0), r.first);
        }
        // Times were appended as consecutive whole numbers, so a step of exactly 1 shows that no
        // sample was lost, repeated or reordered in the copy.
        for (int k = 1; k <= c.LastIdx(); ++k)
            EXPECT_EQ(c.TimeAt(k), c.TimeAt(k - 1) + 1);
        for (int k = c.LastIdx() + 1; k < c.Slots(); ++k)
            EXPECT_EQ(c.TimeAt(k), 0.0);
    }
}

// Equal neighbours count as in order. The flag describes only what is stored now, so it has to
// recover once the offending pair has left the buffer, and an empty buffer is in order.
TEST(SampleBuffer, OrderFlagFollowsTheStoredTimes)
{
    SampleBuffer b(4);
    for (double t : {1.0, 2.0, 2.0, 3.0})
        b.Add(t, 0);
    EXPECT_TRUE(b.TimesNonDecreasing());
    b.Add(0.5, 0); // 2 2 3 0.5
    EXPECT_FALSE(b.TimesNonDecreasing());
    for (double t : {4.0, 5.0, 6.0})
        b.Add(t, 0); // 0.5 4 5 6: the step back has scrolled out
    EXPECT_TRUE(b.TimesNonDecreasing());
    b.Add(std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_FALSE(b.TimesNonDecreasing());
    b.Clear();
    EXPECT_TRUE(b.TimesNonDecreasing());
}

TEST(SampleBuffer, OrderFlagAgreesWithAFullScanUnderRandomAppends)
{
    std::mt19937 rng(7);
    // One step in six goes back on average. Nine slots have eight neighbouring pairs, so a full
    // buffer is in order about (5/6)^8, or 23%, of the time, and both answers get exercised.
    std::uniform_real_distribution<double> step(-0.2, 1.0);
    SampleBuffer b(9);
    double t = 0;
    for (int i = 0; i < 2000; ++i) {
        t += step(rng);
        b.Add(t, 0);
        bool sorted = true;
        for (int k = 1; k <= b.LastIdx(); ++k)
            sorted = sorted && b.TimeAt(k) >= b.TimeAt(k - 1);
        ASSERT_EQ(b.TimesNonDecreasing(), sorted) << "after append " << i;
        if (i % 100 == 0) {
            // The resized copy has to answer for its own five slots: a step back among the dropped
            // ones must not leave its flag false.
            const SampleBuffer r = b.Resized(5);
            bool rs = true;
            for (int k = 1; k <= r.LastIdx(); ++k)
                rs = rs && r.TimeAt(k) >= r.TimeAt(k - 1);
            ASSERT_EQ(r.TimesNonDecreasing(), rs);
        }
    }
}

// Order and extremes are brought up to date by the first question after appends: asked at random
// moments between random appends, clears and resizes, they must answer as a plain scan of the
// stored samples does. Times step back now and then and may be NaN; values hold NaN, infinities
// and zeros of both signs. A zero's sign may differ between the two, as it maps to the same pixel.
TEST(SampleBuffer, QuestionsBetweenAppendsAnswerAsAPlainScan)
{
    constexpr Single Inf = std::numeric_limits<Single>::infinity();
    constexpr Single NaN = std::numeric_limits<Single>::quiet_NaN();
    const struct
    {
        const char *name;
        std::int64_t slots;
        int operations;
        double specials; // share of NaN, infinite and zero values
    } rows[] = {
        {"one slot", 1, 400, 0.05},
        {"two slots", 2, 400, 0.05},
        {"short of a block", 63, 30000, 0.05},
        {"one block", 64, 30000, 0.05},
        {"past a block", 65, 30000, 0.05},
        {"blocks and a short one", 1000, 300000, 0.01},
        {"groups", 2 * 4096 + 100, 400000, 0.0002},
        {"groups, many specials", 2 * 4096 + 100, 100000, 0.01},
    };
    std::mt19937 rng(11);
    const auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
    const auto anyValue = [&](double specials) -> Single {
        const Single special[] = {NaN, Inf, -Inf, 0.0f, -0.0f};
        if (chance(specials))
            return special[std::uniform_int_distribution<>(0, 4)(rng)];
        return std::uniform_real_distribution<Single>(-100, 100)(rng);
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        SampleBuffer b(row.slots);
        double t = 0;
        // Questions come after a few appends or after many, a wrap of the ring included.
        const int slots = static_cast<int>(row.slots);
        // The longest wait before a question, per choice. For 1000 slots these are 2, 127, 502 and
        // 2002 operations, so what is brought up to date ranges from a few samples to more than
        // the buffer holds.
        const int gaps[] = {2, slots / 8 + 2, slots / 2 + 2, 2 * slots + 2};
        int nextQuestion = 0;
        // For 1000 slots this is 1 in 2200. The added 100 keeps small buffers from being cleared
        // constantly: one slot gives 1 in 202 instead of 1 in 2.
        const double rareChance = 0.5 / static_cast<double>(slots + 100); // about two laps apart
        for (int op = 0; op < row.operations; ++op) {
            if (chance(rareChance)) {
                b.Clear();
            } else if (chance(rareChance)) {
                // Drawn from the row's original count, not the current one, so repeated resizes
                // cannot make the buffer grow without limit.
                const auto n = std::uniform_int_distribution<std::int64_t>(1, 2 * row.slots)(rng);
                b = b.Resized(n);
            } else {
                t += chance(0.002) ? -3.0 : chance(0.3) ? 0.0 : 1.0;
                // A NaN is stored in place of t but not put into it, so later times continue from
                // the last real one.
                b.Add(chance(0.001) ? std::numeric_limits<double>::quiet_NaN() : t,
                      anyValue(row.specials));
            }
            if (op < nextQuestion)
                continue;
            const int gap = gaps[std::uniform_int_distribution<>(0, 3)(rng)];
            nextQuestion = op + std::uniform_int_distribution<>(1, gap)(rng);
            // Any comparison with NaN is false, so a NaN time beside another sample counts as out
            // of order. With fewer than two samples no pair is compared and the answer is true,
            // even for a lone NaN.
            bool sorted = true;
            for (int k = 1; k <= b.LastIdx(); ++k)
                sorted = sorted && b.TimeAt(k) >= b.TimeAt(k - 1);
            ASSERT_EQ(b.TimesNonDecreasing(), sorted) << "operation " << op;
            // Any range, and short ones in which one or two blocks' figures decide.
            const int stored = b.LastIdx() + 1;
            const int anyTo = std::uniform_int_distribution<>(0, stored)(rng);
            const int anyFrom = std::uniform_int_distribution<>(0, anyTo)(rng);
            const int shortFrom = std::uniform_int_distribution<>(0, stored)(rng);
            // This end may lie past the last sample; the scan below clips it to stored, and the
            // buffer must do the same. Either range may also be empty.
            const int shortTo = shortFrom + std::uniform_int_distribution<>(128, 192)(rng);
            for (const auto &[from, to] : {std::pair {anyFrom, anyTo}, {shortFrom, shortTo}}) {
                SCOPED_TRACE(testing::Message()
                             << "operation " << op << ", slots " << from << ".." << to);
                // The starting values are those of an empty fold, so a range without samples must
                // leave them untouched. As NaN equals nothing, the equality checks also demand
                // that NaN values never become an extreme; AnyNaN reports them instead.
                Single largest = -Inf, smallest = Inf, refLargest = -Inf, refSmallest = Inf;
                bool refNaN = false;
                for (int k = from; k < std::min(to, stored); ++k) {
                    const Single v = b.ValueAt(k);
                    // Folding one value at a time uses the same function as the definition of an
                    // extreme, so this tests how the buffer combines its samples, not FoldExtremes
                    // itself.
                    FoldExtremes(&v, 1, refLargest, refSmallest);
                    refNaN = refNaN || std::isnan(v);
                }
                b.FoldValues(from, to, largest, smallest);
                ASSERT_EQ(largest, refLargest);
                ASSERT_EQ(smallest, refSmallest);
                ASSERT_EQ(b.AnyNaN(from, to), refNaN);
            }
        }
    }
}

// The searches gallop while the times are in order and scan otherwise: on every kind of buffer
// they must answer as the linear definitions do, for bounds before, on, between and after the
// stored times, with >= and with >.
TEST(SampleBuffer, SearchesAnswerAsTheLinearDefinitions)
{
    constexpr double Inf = std::numeric_limits<double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char *name;
        std::int64_t slots;
        std::vector<double> times; // appended in turn; the buffer keeps the newest
        bool ordered;
    } rows[] = {
        {"empty", 4, {}, true},
        {"one sample", 4, {2}, true},
        {"in order with repeats, wrapped", 9, {0, 1, 1, 2, 3, 3, 3, 5, 8, 8, 9, 12, 12}, true},
        {"infinite ends", 6, {-Inf, 1, 2, 2, 4, Inf}, true},
        {"stepping back", 8, {1, 2, 3, 0.5, 4, 4, 6, 2}, false},
        {"a NaN time", 6, {1, 2, NaN, 3, 4}, false},
    };
    const double bounds[] = {-Inf, -1, 0, 0.5, 1, 2, 2.5, 3, 4, 8, 12, 13, Inf, NaN};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        SampleBuffer b(row.slots);
        // Values cycle through 0, 1, 2, except that the sixth sample is NaN. In the wrapped row
        // the first four of 13 samples are pushed out, so that NaN ends up in slot 1.
        for (std::size_t k = 0; k < row.times.size(); ++k)
            b.Add(row.times[k],
                  k == 5 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(k % 3));
        ASSERT_EQ(b.TimesNonDecreasing(), row.ordered);
        const std::int64_t end = b.LastIdx() + 1;
        for (const double bound : bounds) {
            const auto atOrAfter = [&](double t) { return t >= bound; };
            const auto after = [&](double t) { return t > bound; };
            // Starts outside the stored slots are included. A negative one counts as 0, while one
            // past the end is returned unchanged: for the empty buffer, starts -1, 0 and 1 give 0,
            // 0 and 1.
            for (std::int64_t from = -1; from <= end + 1; ++from) {
                SCOPED_TRACE(testing::Message() << "bound " << bound << " from " << from);
                std::int64_t first = std::max<std::int64_t>(from, 0), firstAfter = first;
                // Written as a negated >= because a NaN time or bound must count as not found;
                // testing for < would stop there. With a NaN bound the search therefore runs to
                // the end.
                while (first < end && !(b.TimeAt(first) >= bound))
                    ++first;
                while (firstAfter < end && !(b.TimeAt(firstAfter) > bound))
                    ++firstAfter;
                EXPECT_EQ(b.FirstSlotWhere(from, atOrAfter), first);
                EXPECT_EQ(b.FirstSlotWhere(from, after), firstAfter);

                constexpr float InfValue = std::numeric_limits<float>::infinity();
                float largest = -InfValue, smallest = InfValue;
                float refLargest = -InfValue, refSmallest = InfValue;
                bool refNaN = false;
                for (std::int64_t k = std::max<std::int64_t>(from, 0); k < end; ++k) {
                    // Samples beyond the bound are skipped, but the scan goes on, since out of
                    // order times may come back under it. For the row stepping back with bound 3,
                    // slots 0 to 3 and 7 are folded; slot 5, at time 4, holds the NaN, which is
                    // reported only from bound 4 on. A NaN time is not beyond any bound, so its
                    // value counts.
                    if (b.TimeAt(k) > bound)
                        continue;
                    const float v = b.ValueAt(k);
                    FoldExtremes(&v, 1, refLargest, refSmallest);
                    refNaN = refNaN || std::isnan(v);
                }
                EXPECT_EQ(b.FoldUntil(from, after, largest, smallest), refNaN);
                EXPECT_EQ(largest, refLargest);
                EXPECT_EQ(smallest, refSmallest);
            }
        }
        // Stays empty when no finite time is stored. Infinite and NaN times are passed over: the
        // row with infinite ends gives 1 to 4.
        std::optional<std::pair<double, double>> span;
        for (std::int64_t k = 0; k < end; ++k) {
            const double t = b.TimeAt(k);
            if (std::isfinite(t))
                span = span ? std::pair {std::min(span->first, t), std::max(span->second, t)}
                            : std::pair {t, t};
        }
        EXPECT_EQ(b.FiniteTimeSpan(), span);
    }
}

TEST(SampleBuffer, RunsCoverTheRequestedSlotsInOrder)
{
    SampleBuffer b(5);
    for (int i = 0; i < 8; ++i)
        b.Add(i, static_cast<float>(i)); // ring has wrapped: slots hold 3..7
    std::vector<double> seen;
    int runs = 0;
    // The range reaches past both ends and must be clipped to the five stored slots. They come in
    // two runs because the wrapped ring is not contiguous in memory, and the oldest part must come
    // first.
    b.ForEachRun(-3, 99, [&](const double *t, const float *, std::int64_t n) {
        ++runs;
        seen.insert(seen.end(), t, t + n);
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seen, (std::vector<double> {3, 4, 5, 6, 7}));
    seen.clear();
    // The end is exclusive: slots 1 and 2 hold times 4 and 5. The number of runs is not asserted
    // here, only their joined content.
    b.ForEachRun(1, 3, [&](const double *t, const float *, std::int64_t n) {
        seen.insert(seen.end(), t, t + n);
    });
    EXPECT_EQ(seen, (std::vector<double> {4, 5}));
}

} // namespace
