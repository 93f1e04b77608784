#include "chart/core/ColumnReducer.h"
#include "chart/core/PointThinner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// One pixel per time unit from x 0, and values 0..100 on y 100..0 (one pixel per unit).
struct Mapping
{
    Mapping() { Scale.SetCurveScale(0, 100, 100, 0, 0); }
    TTimeAxis Time {0, 1, 0};
    TCurveScale Scale;
};

struct Sample
{
    TDateTime T;
    Single V;
};

std::vector<TPoint> Reduce(const std::vector<Sample> &samples, TDateTime columnTime)
{
    const Mapping m;
    std::vector<TPoint> points;
    ColumnReducer r(m.Time, m.Scale, points);
    r.Begin(0, columnTime);
    for (const Sample &s : samples)
        r.Add(s.T, s.V);
    r.Finish();
    return points;
}

TEST(ColumnReducer, StrokesPerColumn)
{
    const struct
    {
        const char *Name;
        std::vector<Sample> Samples;
        TDateTime ColumnTime;
        std::vector<TPoint> Expected;
    } cases[] = {
        {"no sample", {}, 1, {}},
        // The sample at 1.2 closes the first column and counts in it; the next column starts at
        // 1.2 and is closed by the lone sample at 2.5, drawn at its own x.
        {"closer counts in its column",
         {{0.1, 10}, {0.5, 30}, {1.2, 5}, {2.5, 50}},
         1,
         {{0, 70}, {0, 95}, {2, 50}, {2, 50}}},
        {"lone samples draw themselves twice",
         {{1, 10}, {2, 20}, {3.5, 30}},
         1,
         {{1, 90}, {1, 90}, {2, 80}, {2, 80}, {3, 70}, {3, 70}}},
        {"open column closed at the end", {{0.2, 40}, {0.4, 60}}, 1, {{0, 40}, {0, 60}}},
        {"3-pixel columns",
         {{0.5, 10}, {2.5, 90}, {3.1, 50}, {5, 20}},
         3,
         {{0, 10}, {0, 90}, {3, 80}, {3, 80}}},
        {"NaN first in a column is passed over",
         {{0.1, std::numeric_limits<Single>::quiet_NaN()}, {0.2, 90}, {1.5, 10}},
         1,
         {{0, 10}, {0, 90}}},
        {"NaN later is passed over",
         {{0.1, 20}, {0.2, std::numeric_limits<Single>::quiet_NaN()}, {0.3, 90}},
         1,
         {{0, 10}, {0, 80}}},
        // The NaN at 1.5 closes the first column, which draws its value; the lone NaN at 2.8
        // closes the next, which is a gap.
        {"a column of NaN only breaks the curve",
         {{0.2, 20},
          {1.5, std::numeric_limits<Single>::quiet_NaN()},
          {2.8, std::numeric_limits<Single>::quiet_NaN()},
          {4, 40}},
         1,
         {{0, 80}, {0, 80}, CurveGap, {4, 60}, {4, 60}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Reduce(c.Samples, c.ColumnTime), c.Expected) << c.Name;
}

// A column's off-scale mark comes from its values, NaN passed over wherever it lies; a NaN alone
// marks nothing.
TEST(ColumnReducer, OffScaleMarksPassNaNOver)
{
    constexpr Single NaN = std::numeric_limits<Single>::quiet_NaN();
    const Mapping m;
    std::vector<TPoint> points;
    OffScaleColumns marks;
    marks.Begin(0, 10, 0, 100);
    ColumnReducer r(m.Time, m.Scale, points);
    r.Begin(0, 1);
    r.NoteOffScale(&marks);
    for (const Sample &s : std::vector<Sample> {
             {0.1, NaN}, {0.5, 200}, {1, 50}, {2, NaN}, {3, -5}, {3.5, NaN}, {4, 50}})
        r.Add(s.T, s.V);
    r.Finish();
    EXPECT_TRUE(marks.Above(0));
    EXPECT_FALSE(marks.Below(2) || marks.Above(2));
    EXPECT_TRUE(marks.Below(3));
}

// Non-decreasing times, some of them repeated, at the given mean density per time unit, with
// a sprinkle of NaN values.
std::vector<Sample> SortedSamples(std::mt19937 &rng, int n, double perUnit)
{
    std::exponential_distribution<double> gap(perUnit);
    std::uniform_real_distribution<float> value(-20, 120);
    std::vector<Sample> out;
    double t = 0;
    for (int k = 0; k < n; ++k) {
        if (k % 7 != 3)
            t += gap(rng);
        const bool missing = k % 101 == 50;
        out.push_back({t, missing ? std::numeric_limits<Single>::quiet_NaN() : value(rng)});
    }
    return out;
}

// Feeds the samples in runs cut at the given places, as a ring buffer hands them out.
template<typename Thinning>
void FeedInRuns(Thinning &thin, const std::vector<Sample> &samples, std::size_t cut)
{
    std::vector<TDateTime> t;
    std::vector<Single> v;
    for (const Sample &s : samples) {
        t.push_back(s.T);
        v.push_back(s.V);
    }
    cut = std::min(cut, samples.size());
    thin.AddSorted(t.data(), v.data(), static_cast<std::int64_t>(cut));
    thin.AddSorted(t.data() + cut, v.data() + cut, static_cast<std::int64_t>(samples.size() - cut));
}

template<typename Thinning> void ExpectSortedPathEqualsSampleBySample(TDateTime unit)
{
    std::mt19937 rng(7);
    const Mapping m;
    for (double perUnit : {0.3, 1.0, 5.0, 300.0}) {
        const std::vector<Sample> samples = SortedSamples(rng, 3000, perUnit);
        for (std::size_t cut :
             {std::size_t {0}, std::size_t {1}, std::size_t {1234}, samples.size()}) {
            std::vector<TPoint> one, runs;
            Thinning a(m.Time, m.Scale, one), b(m.Time, m.Scale, runs);
            a.Begin(0.25, unit);
            b.Begin(0.25, unit);
            for (const Sample &s : samples)
                a.Add(s.T, s.V);
            FeedInRuns(b, samples, cut);
            if constexpr (requires { a.Finish(); }) {
                a.Finish();
                b.Finish();
            }
            EXPECT_EQ(runs, one) << perUnit << " per unit, cut at " << cut;
            EXPECT_FALSE(one.empty());
        }
    }
}

TEST(ColumnReducer, SortedRunsGiveTheSamePointsAsEachSample)
{
    ExpectSortedPathEqualsSampleBySample<ColumnReducer>(1);
    ExpectSortedPathEqualsSampleBySample<ColumnReducer>(3);
}

TEST(PointThinner, OnePointPerPixelOfTime)
{
    const Mapping m;
    std::vector<TPoint> points;
    PointThinner thin(m.Time, m.Scale, points);
    thin.Begin(10, 1);
    // 10.5 lies within a pixel of the start, 11.5 within a pixel of 11.
    for (const Sample &s :
         std::vector<Sample> {{10.5, 1}, {11, 2}, {11.5, 3}, {12, 4}, {12.9, 5}, {13.2, 6}})
        thin.Add(s.T, s.V);
    EXPECT_EQ(points, (std::vector<TPoint> {{11, 98}, {12, 96}, {13, 94}}));
}

TEST(PointThinner, NaNBreaksTheCurve)
{
    constexpr Single NaN = std::numeric_limits<Single>::quiet_NaN();
    const struct
    {
        const char *Name;
        std::vector<Sample> Samples;
        std::vector<TPoint> Expected;
    } cases[] = {
        {"a NaN a pixel on", {{1, 10}, {2, NaN}, {3, 30}}, {{1, 90}, CurveGap, {3, 70}}},
        {"a NaN within a pixel", {{1, 10}, {1.5, NaN}, {2, 20}}, {{1, 90}, CurveGap, {2, 80}}},
        {"NaN first and last", {{1, NaN}, {2, 20}, {3, NaN}}, {CurveGap, {2, 80}, CurveGap}},
        {"NaN after NaN: one gap",
         {{1, 10}, {2, NaN}, {3, NaN}, {4, 40}},
         {{1, 90}, CurveGap, {4, 60}}},
    };
    const Mapping m;
    for (const auto &c : cases) {
        std::vector<TPoint> one, sorted;
        PointThinner a(m.Time, m.Scale, one), b(m.Time, m.Scale, sorted);
        a.Begin(0, 1);
        b.Begin(0, 1);
        for (const Sample &s : c.Samples)
            a.Add(s.T, s.V);
        FeedInRuns(b, c.Samples, 1);
        EXPECT_EQ(one, c.Expected) << c.Name;
        EXPECT_EQ(sorted, c.Expected) << c.Name;
    }
}

TEST(PointThinner, SortedRunsGiveTheSamePointsAsEachSample)
{
    ExpectSortedPathEqualsSampleBySample<PointThinner>(1);
}

} // namespace
