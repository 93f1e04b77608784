/*
 * Checks the waveform generator component TRSGen mostly by running it beside Model, a separate
 * calculation of the same signal. Configure gives both the same settings, then TicksAsModels
 * advances them together and compares each output exactly. A model therefore has to be ticked just
 * as often as its generator advances, or the two phases part for good. Settings, Read and Fresh
 * compare the visible state of a generator where no signal is involved. Apart from the timer test,
 * ticks are called directly and need no event loop or waiting.
 */
#include "rsgen/RSGen.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>
#include <utility>

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr float NaNf = std::numeric_limits<float>::quiet_NaN();

// One generator worked out from the waveform table on its own: the phase advances as a float by
// 2π / (20 · period) per tick, whole periods come off toward zero, the outputs are evaluated in
// long double and rounded to float. Once the phase holds 20 whole periods, it is set back to its
// folded value (unless `fold` is off: the phase then grows without end).
struct Model
{
    // The defaults equal those of generator 0 in a new component, so a plain Model can be compared
    // with it without calling Configure.
    std::uint8_t type = RSG_Sin;
    float timeBase = 20;
    float lo = 0;
    float hi = 100;
    float phase = 0;
    float output = 0;
    bool fold = true;

    float Step() const
    {
        // The period is in seconds and a tick is 50 ms, so 20 s make 20 * 1000 / 50 = 400 ticks
        // and a step of about 0.0157. The result is rounded to float here because that rounding is
        // part of the expected phase. A negative period gives a negative step.
        return static_cast<float>(2 * kPi / (static_cast<long double>(timeBase) * 1000 / 50));
    }

    void Tick()
    {
        // The sum is formed in long double and rounded once to float. Rounding at other points
        // could change the last bit, and the comparison with the component allows no difference.
        phase = static_cast<float>(static_cast<long double>(phase) + Step());
        const long double p = phase;
        // Truncation goes toward zero, so a negative phase leaves a remainder between -2π and 0
        // and not a positive one.
        const long double turns = std::trunc(p / (2 * kPi));
        const long double x = static_cast<float>(p - 2 * turns * kPi);
        if (fold && std::fabs(turns) >= 20)
            phase = static_cast<float>(x);
        const long double r = x / kPi;
        // The span needs the wider type: from -3e38 to 3e38 it is 6e38, more than a float can
        // hold.
        const long double span = static_cast<long double>(hi) - lo;
        // Starting from the last output makes a code without a waveform hold its value, while the
        // phase above has still advanced.
        long double v = output;
        switch (type) {
        case RSG_Disabled:
            v = lo;
            break;
        case RSG_Sin:
            // Sine and cosine use the phase itself, after any fold, and not the remainder x. The
            // sine plus 1 runs from 0 to 2, so half the span scales it to exactly lo to hi.
            v = lo + (std::sin(static_cast<long double>(phase)) + 1) * span * 0.5L;
            break;
        case RSG_Cos:
            v = lo + (std::cos(static_cast<long double>(phase)) + 1) * span * 0.5L;
            break;
        case RSG_Triangle:
            // r counts half periods from 0 to 2. With 0 to 100, r = 0.5 gives 50 on the way up and
            // r = 1.5 gives 100 - 100 * 0.5 = 50 on the way down. A negative r stays in the first
            // branch and falls below lo.
            v = r <= 1 ? lo + span * r : hi - span * (r - 1);
            break;
        case RSG_Sawtooth:
            v = lo + span * (x / (2 * kPi));
            break;
        case RSG_Square:
            // A negative remainder never reaches 1, so with a negative period the square stays at
            // lo.
            v = r >= 1 ? hi : lo;
            break;
        default:
            break;
        }
        output = static_cast<float>(v);
    }
};

// Copies the settings only. Phase and output are not transferred, so both sides must still be at
// the same point of their run.
void Configure(TRSGen &g, int chan, const Model &m)
{
    g.SetGenType(chan, m.type);
    g.SetGenTimeBase(chan, m.timeBase);
    g.SetGenMin(chan, m.lo);
    g.SetGenMax(chan, m.hi);
}

void Tick(TRSGen &g, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        g.GenTimerTick();
}

// Ticks the component and the models, comparing each model's generator after every tick.
testing::AssertionResult
TicksAsModels(TRSGen &g, std::initializer_list<std::pair<int, Model *>> models, int ticks)
{
    // One component tick advances all its enabled generators, while only the listed models
    // advance. A model left out of a run falls behind its generator and can't be compared later,
    // unless that generator was disabled meanwhile.
    for (int i = 1; i <= ticks; ++i) {
        g.GenTimerTick();
        for (const auto &[chan, m] : models) {
            m->Tick();
            const float got = g.GetGenOutput(chan);
            // Stops at the first difference, because after it the following ticks would mostly
            // repeat the same error.
            if (got != m->output)
                return testing::AssertionFailure()
                    << "generator " << chan << ", tick " << i << ": output " << got << ", expected "
                    << m->output;
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult TicksAsModel(TRSGen &g, int chan, Model &m, int ticks)
{
    return TicksAsModels(g, {{chan, &m}}, ticks);
}

struct Settings
{
    std::uint8_t type;
    float timeBase;
    float lo;
    float hi;
    float output;
    bool enabled;
};

// The index is passed on unchecked, so this can also read what the getters return for a generator
// that does not exist.
Settings Read(const TRSGen &g, int chan)
{
    return {g.GetGenType(chan), g.GetGenTimeBase(chan), g.GetGenMin(chan),
            g.GetGenMax(chan),  g.GetGenOutput(chan),   g.GetGenEnabled(chan)};
}

void ExpectSettings(const Settings &got, const Settings &want)
{
    EXPECT_EQ(got.type, want.type);
    EXPECT_EQ(got.timeBase, want.timeBase);
    EXPECT_EQ(got.lo, want.lo);
    EXPECT_EQ(got.hi, want.hi);
    EXPECT_EQ(got.output, want.output);
    EXPECT_EQ(got.enabled, want.enabled);
}

Settings Fresh(std::uint8_t type)
{
    return {type, 20, 0, 100, 0, true};
}

// ---- count and defaults ----

TEST(RSGen, NewComponentHasThreeStoppedDefaultGenerators)
{
    QObject owner;
    // The owner deletes its children when it goes out of scope, so the raw pointer needs no
    // delete.
    auto *g = new TRSGen(&owner);
    EXPECT_EQ(g->parent(), &owner);
    // RSNoOfChan is the highest index, so 2 stands for the three generators 0, 1 and 2.
    EXPECT_EQ(g->RSNoOfChan(), 2);
    EXPECT_FALSE(g->RSGenEnabled());
    ExpectSettings(Read(*g, 0), Fresh(RSG_Sin));
    ExpectSettings(Read(*g, 1), Fresh(RSG_Cos));
    ExpectSettings(Read(*g, 2), Fresh(RSG_Triangle));
    g->SetVersion(QStringLiteral("9.9"));
    EXPECT_TRUE(g->Version().isEmpty());
}

TEST(RSGen, GrowingContinuesTheWaveformCycle)
{
    TRSGen g;
    g.SetRSNoOfChan(5);
    EXPECT_EQ(g.RSNoOfChan(), 5);
    ExpectSettings(Read(g, 3), Fresh(RSG_Sawtooth));
    ExpectSettings(Read(g, 4), Fresh(RSG_Square));
    ExpectSettings(Read(g, 5), Fresh(RSG_Random));
    // Six waveforms repeat by index, so generator 6 starts again with the sine, like generator 0.
    g.SetRSNoOfChan(6);
    ExpectSettings(Read(g, 6), Fresh(RSG_Sin));
}

TEST(RSGen, CountsThatChangeNothing)
{
    const struct
    {
        const char *name;
        int count;
    } cases[] = {{"the current count", 2}, {"minus one", -1}, {"far below minus one", INT_MIN}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRSGen g;
        // A maximum of 7 and a few ticks move generator 2 away from its defaults; if it were
        // created anew, the comparison below would show it.
        g.SetGenMax(2, 7);
        Tick(g, 3);
        const Settings before = Read(g, 2);
        g.SetRSNoOfChan(c.count);
        EXPECT_EQ(g.RSNoOfChan(), 2);
        ExpectSettings(Read(g, 2), before);
    }
}

TEST(RSGen, ResizingKeepsSurvivorsAndForgetsTheRemoved)
{
    TRSGen g;
    Model kept {RSG_Triangle, 7, -1, 3};
    Configure(g, 0, kept);
    g.SetGenType(1, RSG_Square);
    ASSERT_TRUE(TicksAsModel(g, 0, kept, 30));

    g.SetRSNoOfChan(4);
    // Growing must keep the survivor's settings as well as its last output.
    ExpectSettings(Read(g, 0), {RSG_Triangle, 7, -1, 3, kept.output, true});
    // This model is not ticked until the last line. Its phase of 0 fits because generator 4 is
    // removed and created again before then.
    Model added {RSG_Square};
    g.SetRSNoOfChan(0); // 1 to 4 go
    EXPECT_EQ(g.RSNoOfChan(), 0);
    g.SetRSNoOfChan(4); // and come back new, their phase at 0
    ExpectSettings(Read(g, 1), Fresh(RSG_Cos));
    ExpectSettings(Read(g, 4), Fresh(RSG_Square));
    // The survivor's phase runs on; the returned generator starts from 0.
    EXPECT_TRUE(TicksAsModels(g, {{0, &kept}, {4, &added}}, 300));
}

TEST(RSGen, IndicesOutsideTheGeneratorsAreIgnored)
{
    for (int chan : {-1, INT_MIN, 3, INT_MAX}) {
        SCOPED_TRACE(chan);
        TRSGen g;
        Tick(g, 2);
        // The ticks before this make the outputs differ from those of a new generator, so a stray
        // write or a reset would be noticed.
        const Settings before[] = {Read(g, 0), Read(g, 1), Read(g, 2)};
        g.SetGenType(chan, RSG_Square);
        g.SetGenTimeBase(chan, 1);
        g.SetGenMax(chan, 5);
        g.SetGenMin(chan, 4);
        g.SetGenEnabled(chan, false);
        // For an index without a generator the getters return zeros and false, and the setters
        // above do nothing.
        ExpectSettings(Read(g, chan), {0, 0, 0, 0, 0, false});
        for (int i = 0; i <= 2; ++i)
            ExpectSettings(Read(g, i), before[i]);
    }
}

// ---- waveforms ----

TEST(RSGenWave, OutputsFollowTheWaveformTable)
{
    const struct
    {
        const char *name;
        Model model;
        // The run length decides what is covered: 1000 ticks at 20 s are 2.5 periods, while 100000
        // ticks at 0.37 s are about 13500 and fold the phase many times.
        int ticks;
    } cases[] = {
        {"sine", {RSG_Sin, 20, 0, 100}, 1000},
        {"cosine", {RSG_Cos, 20, 0, 100}, 1000},
        {"triangle", {RSG_Triangle, 20, 0, 100}, 1000},
        {"sawtooth", {RSG_Sawtooth, 20, 0, 100}, 1000},
        {"square", {RSG_Square, 20, 0, 100}, 1000},
        {"code 0 holds MinOut", {RSG_Disabled, 20, -5, 5}, 50},
        {"sine over an odd range", {RSG_Sin, 3.3f, -2.5f, 7.25f}, 500},
        {"cosine, one period per tick", {RSG_Cos, 0.05f, 0, 1}, 100},
        {"triangle, 0.5 s", {RSG_Triangle, 0.5f, 0, 100}, 200},
        {"sawtooth, 0.5 s", {RSG_Sawtooth, 0.5f, 10, 20}, 200},
        {"triangle, MaxOut below MinOut", {RSG_Triangle, 20, 100, 0}, 1000},
        {"sawtooth, MaxOut below MinOut", {RSG_Sawtooth, 20, 100, 0}, 1000},
        {"sine, MaxOut below MinOut", {RSG_Sin, 20, 1, -1}, 1000},
        {"triangle, negative period", {RSG_Triangle, -20, 0, 100}, 1000},
        {"sawtooth, negative period", {RSG_Sawtooth, -20, 0, 100}, 1000},
        {"square, negative period", {RSG_Square, -20, 0, 100}, 1000},
        {"sine, phase grown large", {RSG_Sin, 0.37f, 0, 100}, 100000},
        {"square, huge range", {RSG_Square, 1, -3e38f, 3e38f}, 40},
        {"sine, span beyond float", {RSG_Sin, 2, -3e38f, 3e38f}, 40},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRSGen g;
        Model m = c.model;
        Configure(g, 0, m);
        EXPECT_TRUE(TicksAsModel(g, 0, m, c.ticks));
    }
}

TEST(RSGenWave, StartingPoints)
{
    TRSGen g;
    g.SetRSNoOfChan(4);
    // One tick at 20 s moves the phase by 1/400 of a period. The sine is then near 50.8, the
    // triangle at 0.5 and the sawtooth at 0.25, all within the tolerances.
    g.GenTimerTick();
    EXPECT_NEAR(g.GetGenOutput(0), 50, 1);     // sine: mid-range
    EXPECT_NEAR(g.GetGenOutput(1), 100, 0.01); // cosine: MaxOut
    EXPECT_NEAR(g.GetGenOutput(2), 0, 1);      // triangle: MinOut
    EXPECT_NEAR(g.GetGenOutput(3), 0, 1);      // sawtooth: MinOut
    EXPECT_EQ(g.GetGenOutput(4), 0);           // square: MinOut for the first half period
}

TEST(RSGenWave, SquareSwitchesEveryHalfPeriod)
{
    for (float period : {20.0f, 0.5f}) {
        SCOPED_TRACE(period);
        TRSGen g;
        g.SetGenType(0, RSG_Square);
        g.SetGenTimeBase(0, period);
        // There are 20 ticks in a second, so half a period is period * 10 ticks: 200 for 20 s and
        // 5 for 0.5 s.
        const int half = static_cast<int>(period * 10);
        float last = 0;
        int lastSwitch = 0;
        int switches = 0;
        // Eight half periods hold eight switches; the extra tick lets the last one come late
        // through float rounding.
        for (int tick = 1; tick <= 8 * half + 1; ++tick) {
            g.GenTimerTick();
            const float out = g.GetGenOutput(0);
            ASSERT_TRUE(out == 0 || out == 100) << out;
            if (out != last) {
                // The accumulated float phase reaches the half period within a tick of it.
                EXPECT_NEAR(tick - lastSwitch, half, 1) << "tick " << tick;
                lastSwitch = tick;
                last = out;
                ++switches;
            }
        }
        EXPECT_EQ(switches, 8);
    }
}

TEST(RSGenWave, NegativePeriodStaysBelowMinOut)
{
    TRSGen g;
    g.SetRSNoOfChan(4);
    for (int chan : {2, 3, 4})
        g.SetGenTimeBase(chan, -20);
    for (int tick = 1; tick <= 1000; ++tick) {
        g.GenTimerTick();
        // With a negative phase the triangle and sawtooth leave the range downward instead of
        // running backward inside it, and the square keeps its first half's value.
        ASSERT_LT(g.GetGenOutput(2), 0) << tick; // triangle
        ASSERT_LE(g.GetGenOutput(3), 0) << tick; // sawtooth
        ASSERT_EQ(g.GetGenOutput(4), 0) << tick; // square
    }
}

TEST(RSGenWave, RandomStaysInsideItsRange)
{
    const struct
    {
        const char *name;
        float lo;
        float hi;
    } cases[] = {{"0 to 100", 0, 100}, {"MaxOut below MinOut", 5, -5}, {"one point", 3, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRSGen g;
        g.SetGenType(0, RSG_Random);
        g.SetGenMin(0, c.lo);
        g.SetGenMax(0, c.hi);
        std::set<float> seen;
        double sum = 0;
        const int ticks = 2000;
        for (int i = 0; i < ticks; ++i) {
            g.GenTimerTick();
            const float v = g.GetGenOutput(0);
            // The limits may be given in either order, so the smaller and larger one are picked
            // before comparing.
            ASSERT_GE(v, std::min(c.lo, c.hi));
            ASSERT_LE(v, std::max(c.lo, c.hi));
            seen.insert(v);
            sum += static_cast<double>(v);
        }
        // A real range must yield more than 1000 different values in 2000 ticks. When both limits
        // are equal only one value can appear, and the comparison expects false on both sides.
        EXPECT_EQ(seen.size() > ticks / 2, c.lo != c.hi);
        const double lo = c.lo;
        const double hi = c.hi;
        // For even spread the mean of 2000 draws strays by about 0.65 % of the range, so 10 %
        // leaves ample room. For the single point the tolerance is 0 and the mean must be exactly
        // 3.
        EXPECT_NEAR(sum / ticks, (lo + hi) / 2, 0.1 * std::abs(hi - lo));
    }
}

// ---- changes while running ----

TEST(RSGenRun, TimeBaseChangeKeepsThePhase)
{
    TRSGen g;
    Model m;
    ASSERT_TRUE(TicksAsModel(g, 0, m, 150));
    g.SetGenTimeBase(0, 0.5f);
    // Only the model's period changes and its phase is kept, so a component that restarted its
    // phase would differ in the ticks below.
    m.timeBase = 0.5f;
    EXPECT_EQ(g.GetGenTimeBase(0), 0.5f);
    EXPECT_TRUE(TicksAsModel(g, 0, m, 30));
}

TEST(RSGenRun, TimeBaseZeroOrNaNKeepsThePeriod)
{
    for (float period : {0.0f, -0.0f, NaNf}) {
        SCOPED_TRACE(period);
        TRSGen g;
        Model m;
        // A period of 0 would make the step infinite and NaN would spoil the phase for good, so
        // the setter keeps the old period. Negative zero counts as zero.
        g.SetGenTimeBase(0, period);
        EXPECT_EQ(g.GetGenTimeBase(0), 20);
        EXPECT_TRUE(TicksAsModel(g, 0, m, 50));
    }
}

TEST(RSGenRun, CodeZeroHoldsMinOutWhileThePhaseRuns)
{
    TRSGen g;
    Model m {RSG_Disabled, 20, -3, 4};
    Configure(g, 0, m);
    ASSERT_TRUE(TicksAsModel(g, 0, m, 100));
    EXPECT_EQ(g.GetGenOutput(0), -3);
    g.SetGenType(0, RSG_Sin);
    m.type = RSG_Sin;
    EXPECT_TRUE(TicksAsModel(g, 0, m, 1)); // from the phase of 101 ticks
    // 101 of 400 ticks is just past a quarter period, where the sine peaks, so the output is close
    // to the maximum of 4. A phase that had stood still would give about mid-range.
    EXPECT_NEAR(g.GetGenOutput(0), 4, 0.01);
}

TEST(RSGenRun, CodesWithoutWaveformFreezeTheOutput)
{
    for (int code : {7, 128, 255}) {
        SCOPED_TRACE(code);
        TRSGen g;
        Model m;
        ASSERT_TRUE(TicksAsModel(g, 0, m, 10));
        const float frozen = g.GetGenOutput(0);
        g.SetGenType(0, static_cast<std::uint8_t>(code));
        m.type = static_cast<std::uint8_t>(code);
        // An unknown code is stored and read back as given; only the output stops.
        EXPECT_EQ(g.GetGenType(0), code);
        ASSERT_TRUE(TicksAsModel(g, 0, m, 50));
        EXPECT_EQ(g.GetGenOutput(0), frozen);
        g.SetGenType(0, RSG_Sin);
        m.type = RSG_Sin;
        EXPECT_TRUE(TicksAsModel(g, 0, m, 1)); // the phase ran on meanwhile
    }
}

TEST(RSGenRun, DisabledGeneratorIsSkipped)
{
    TRSGen g;
    Model m0;
    Model m1 {RSG_Cos};
    ASSERT_TRUE(TicksAsModels(g, {{0, &m0}, {1, &m1}}, 10));
    g.SetGenEnabled(0, false);
    EXPECT_FALSE(g.GetGenEnabled(0));
    const float frozen = g.GetGenOutput(0);
    // The component ticks as a whole here, but generator 0 is skipped and its model deliberately
    // not advanced. Disabling stops the phase too, unlike a code without a waveform, so both
    // resume from tick 10.
    ASSERT_TRUE(TicksAsModel(g, 1, m1, 60)); // the others go on
    EXPECT_EQ(g.GetGenOutput(0), frozen);
    g.SetGenEnabled(0, true);
    EXPECT_TRUE(TicksAsModel(g, 0, m0, 5)); // from the phase of 10 ticks
}

TEST(RSGenRun, TimerTicksOnlyWhileEnabled)
{
    TRSGen g;
    // The sawtooth starts at 0 and rises above it with the first tick, which makes any tick
    // visible as an output over 0.
    g.SetGenType(0, RSG_Sawtooth);
    // Qt timers fire only while events are processed, so a plain sleep would never show a tick.
    // The loop ends when the condition holds or the time is up.
    const auto spin = [](int ms, const auto &done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    // The condition is never true, so this waits the full 120 ms, long enough for two ticks of 50
    // ms had the timer been running.
    spin(120, [] { return false; });
    EXPECT_EQ(g.GetGenOutput(0), 0);

    g.SetRSGenEnabled(true);
    EXPECT_TRUE(g.RSGenEnabled());
    // The 2 seconds are only an upper limit for a slow machine; the wait ends with the first tick
    // seen.
    spin(2000, [&] { return g.GetGenOutput(0) > 0; });
    EXPECT_GT(g.GetGenOutput(0), 0);

    g.SetRSGenEnabled(false);
    EXPECT_FALSE(g.RSGenEnabled());
    const float stopped = g.GetGenOutput(0);
    spin(120, [] { return false; });
    EXPECT_EQ(g.GetGenOutput(0), stopped);
}

// ---- long runs ----

TEST(RSGenRun, FirstTwentyPeriodsKeepTheUnfoldedPhase)
{
    const struct
    {
        const char *name;
        Model model;
    } cases[] = {
        {"sine, 20 s", {RSG_Sin, 20, 0, 100}},
        {"cosine, 0.37 s", {RSG_Cos, 0.37f, 0, 100}},
        {"sawtooth, 150 s", {RSG_Sawtooth, 150, -1, 1}},
        {"triangle, negative period", {RSG_Triangle, -3, 0, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRSGen g;
        Model m = c.model;
        // Without folding the model is a plain running sum. Matching it proves that the component
        // does not touch its phase before 20 periods are complete.
        m.fold = false;
        Configure(g, 0, m);
        // The waveform's own periods: the float phase runs a little ahead of or behind time.
        Model count = m;
        int ticks = 0;
        // 40π is 20 full periods. A copy does the counting so that m itself still starts at phase
        // 0, and the absolute value makes the loop end for negative periods too.
        while (std::fabs(count.phase) < 40 * kPi) {
            count.Tick();
            ++ticks;
        }
        // Guards against a count that ended too early: at 20 s about 8000 ticks are expected and
        // more than 7600 required.
        EXPECT_GT(ticks, 19 * std::fabs(m.timeBase) * 20);
        // The last tick counted is the one that reaches 20 periods and may fold, so the comparison
        // stops one tick before it.
        EXPECT_TRUE(TicksAsModel(g, 0, m, ticks - 1));
    }
}

// 2·10^7 ticks of 50 ms are 11.6 days: a float phase that only grows has long lost its step.
TEST(RSGenRun, PeriodAndRangeHoldForDays)
{
    TRSGen g;
    g.SetRSNoOfChan(0);
    // Unfolded, the phase would pass 300000, where neighbouring floats lie 0.031 apart, twice the
    // step of 0.0157. The period would then be visibly wrong.
    g.SetGenType(0, RSG_Sawtooth); // 20 s: 400 ticks a period
    float last = 0;
    float lo = 100;
    float hi = 0;
    int lastWrap = 0;
    int wraps = 0;
    for (int tick = 1; tick <= 20'000'000; ++tick) {
        g.GenTimerTick();
        const float out = g.GetGenOutput(0);
        // A sawtooth falls only where a new period begins, so a drop in the output marks the wrap.
        if (out < last) {
            // The stretch before the first wrap is not checked, because lastWrap does not yet hold
            // the tick of a real wrap.
            if (wraps > 0) {
                ASSERT_NEAR(tick - lastWrap, 400, 1) << "tick " << tick;
                // The output rises by 0.25 a tick, so each full period must come below 1 and above
                // 99. The extremes restart at every wrap, or one good period would hide later bad
                // ones.
                ASSERT_LT(lo, 1) << "tick " << tick;
                ASSERT_GT(hi, 99) << "tick " << tick;
            }
            lastWrap = tick;
            ++wraps;
            lo = out;
            hi = out;
        }
        lo = std::min(lo, out);
        hi = std::max(hi, out);
        last = out;
    }
    // 20 million ticks at 400 a period make 50000 wraps; the tolerance of 1 covers a last wrap
    // falling just beyond the end.
    EXPECT_NEAR(wraps, 20'000'000 / 400, 1);
}

} // namespace
