// TRSGen: generator settings and the tick. All waveform arithmetic is done in 80-bit long double
// and only the stored fields are 32-bit floats, so that results do not depend on how the
// compiler would otherwise widen float expressions.
#include "rsgen/RSGen.h"

#include "platform/Exception.h"
#include "platform/Numeric.h"

#include <QTimer>

#include <chrono>
#include <cmath>
#include <new>
#include <numbers>
#include <optional>
#include <utility>

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;
constexpr Extended TwoPi = 2 * Pi;

constexpr int TickMs = 50;
constexpr Single DefaultTimeBase = 20.0f;
constexpr Single DefaultMaxOut = 100.0f;
constexpr Single DefaultMinOut = 0.0f;

Extended Wide(Single v)
{
    return static_cast<Extended>(v);
}

// After this many whole turns the accumulated phase is folded back (see Bounded).
constexpr std::int64_t FoldTurns = 20;

// Whole periods in the phase, counted toward zero.
std::int64_t WholeTurns(Single phase)
{
    return Trunc(Wide(phase) / TwoPi);
}

// The phase less `turns` whole periods, rounded to a float: x in [0, 2π) for a non-negative phase
// and in (-2π, 0] for a negative one when `turns` is WholeTurns(phase).
Single LessTurns(Single phase, std::int64_t turns)
{
    // 2k is formed in long double: exact for every 64-bit k, where the integer product could
    // overflow.
    return static_cast<Single>(Wide(phase) - 2.0L * static_cast<Extended>(turns) * Pi);
}

// r = x / π, x being the phase folded into one period.
Extended HalfTurns(Single phase)
{
    return Wide(LessTurns(phase, WholeTurns(phase))) / Pi;
}

// The phase to store after a step. A float phase that only grows rounds away more and more of
// each step: after a day the period is off by percents, after weeks the phase stops. So once it
// holds FoldTurns whole periods it is folded back to the x of its waveform, which leaves the
// folded waveforms' output unchanged and the sine and cosine within a float's rounding.
Single Bounded(Single phase)
{
    if (!std::isfinite(phase))
        return phase;
    const std::int64_t turns = WholeTurns(phase);
    return turns >= FoldTurns || turns <= -FoldTurns ? LessTurns(phase, turns) : phase;
}

// The output of waveform `type` at the accumulated phase, before rounding to a float; u is the
// uniform draw that only RSG_Random uses. Nothing for codes without a waveform.
std::optional<Extended> WaveValue(std::uint8_t type, Single phase, Single minOut, Single maxOut,
                                  Extended u)
{
    const Extended lo = Wide(minOut);
    const Extended hi = Wide(maxOut);
    const Extended span = hi - lo;
    switch (type) {
    case RSG_Disabled:
        return lo;
    case RSG_Sin:
        return lo + (std::sin(Wide(phase)) + 1) * span * 0.5L;
    case RSG_Cos:
        return lo + (std::cos(Wide(phase)) + 1) * span * 0.5L;
    case RSG_Triangle: {
        const Extended r = HalfTurns(phase);
        return r > 1 ? hi - span * (r - 1) : lo + span * r;
    }
    case RSG_Sawtooth:
        // x / 2π taken as r / 2: the same number to the last bit (halving is exact), without a
        // second long-double division.
        return lo + span * (HalfTurns(phase) * 0.5L);
    case RSG_Square:
        return HalfTurns(phase) >= 1 ? hi : lo;
    case RSG_Random:
        return lo + u * span;
    default:
        return std::nullopt;
    }
}

} // namespace

TRSGen::TRSGen(QObject *Owner)
    : QObject(Owner)
    , FTimer(new QTimer(this))
{
    FTimer->setInterval(TickMs);
    FTimer->setTimerType(Qt::PreciseTimer);
    connect(FTimer, &QTimer::timeout, this, &TRSGen::GenTimerTick);
    FRSNoOfChan = -1;
    SetRSNoOfChan(2);
    FRandom.seed(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

// ---- properties ----

bool TRSGen::RSGenEnabled() const
{
    return FTimer->isActive();
}

void TRSGen::SetRSGenEnabled(bool Value)
{
    // Starting a running QTimer would restart its interval; an enabled timer keeps its rhythm.
    if (!Value)
        FTimer->stop();
    else if (!FTimer->isActive())
        FTimer->start();
}

void TRSGen::SetRSNoOfChan(int Value)
{
    if (Value < 0 || Value == FRSNoOfChan)
        return;
    const int old = FRSNoOfChan;
    Resize(static_cast<std::size_t>(Value) + 1);
    FRSNoOfChan = Value;
    // A 64-bit counter: Value may be INT_MAX.
    for (std::int64_t i = std::int64_t {old} + 1; i <= Value; ++i)
        InitGenerator(static_cast<int>(i));
}

void TRSGen::SetVersion(const QString &) { }

void TRSGen::Resize(std::size_t count)
{
    // resize either succeeds or leaves the generators as they were.
    try {
        FGenerators.resize(count);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
}

void TRSGen::InitGenerator(int Chan)
{
    TRSGCHANNEL &g = *Generator(Chan);
    g.SigType = static_cast<std::uint8_t>(Chan % 6 + 1);
    g.Enabled = true;
    SetGenTimeBase(Chan, DefaultTimeBase);
    g.Phase = 0;
    g.MaxOut = DefaultMaxOut;
    g.MinOut = DefaultMinOut;
    g.Output = 0;
}

// ---- per generator ----

const TRSGCHANNEL *TRSGen::Generator(int Chan) const
{
    return Chan >= 0 && Chan <= FRSNoOfChan ? &FGenerators[static_cast<std::size_t>(Chan)]
                                            : nullptr;
}

TRSGCHANNEL *TRSGen::Generator(int Chan)
{
    return const_cast<TRSGCHANNEL *>(std::as_const(*this).Generator(Chan));
}

template<typename T> void TRSGen::SetField(int Chan, T TRSGCHANNEL::*Field, T Value)
{
    if (TRSGCHANNEL *g = Generator(Chan))
        g->*Field = Value;
}

template<typename T> T TRSGen::GetField(int Chan, T TRSGCHANNEL::*Field) const
{
    const TRSGCHANNEL *g = Generator(Chan);
    return g ? g->*Field : T {};
}

Single TRSGen::GetGenOutput(int Chan) const
{
    return GetField(Chan, &TRSGCHANNEL::Output);
}

void TRSGen::SetGenType(int Chan, std::uint8_t Value)
{
    SetField(Chan, &TRSGCHANNEL::SigType, Value);
}

std::uint8_t TRSGen::GetGenType(int Chan) const
{
    return GetField(Chan, &TRSGCHANNEL::SigType);
}

void TRSGen::SetGenTimeBase(int Chan, Single Value)
{
    TRSGCHANNEL *g = Generator(Chan);
    if (!g || Value == 0 || std::isnan(Value))
        return;
    g->TimeBase = Value;
    // One period takes TimeBase * 1000 / interval ticks.
    g->PhaseStep = static_cast<Single>(TwoPi / ((Wide(Value) * 1000) / FTimer->interval()));
}

Single TRSGen::GetGenTimeBase(int Chan) const
{
    return GetField(Chan, &TRSGCHANNEL::TimeBase);
}

void TRSGen::SetGenMax(int Chan, Single Value)
{
    SetField(Chan, &TRSGCHANNEL::MaxOut, Value);
}

Single TRSGen::GetGenMax(int Chan) const
{
    return GetField(Chan, &TRSGCHANNEL::MaxOut);
}

void TRSGen::SetGenMin(int Chan, Single Value)
{
    SetField(Chan, &TRSGCHANNEL::MinOut, Value);
}

Single TRSGen::GetGenMin(int Chan) const
{
    return GetField(Chan, &TRSGCHANNEL::MinOut);
}

void TRSGen::SetGenEnabled(int Chan, bool Value)
{
    SetField(Chan, &TRSGCHANNEL::Enabled, Value);
}

bool TRSGen::GetGenEnabled(int Chan) const
{
    return GetField(Chan, &TRSGCHANNEL::Enabled);
}

// ---- the tick ----

void TRSGen::GenTimerTick()
{
    for (TRSGCHANNEL &g : FGenerators)
        if (g.Enabled)
            Advance(g);
}

void TRSGen::Advance(TRSGCHANNEL &g)
{
    g.Phase = Bounded(static_cast<Single>(Wide(g.Phase) + Wide(g.PhaseStep)));
    // Only noise generators draw, one value each per tick.
    const Extended u = g.SigType == RSG_Random ? UniformDraw() : 0;
    if (const std::optional<Extended> v = WaveValue(g.SigType, g.Phase, g.MinOut, g.MaxOut, u))
        g.Output = static_cast<Single>(*v);
}

Extended TRSGen::UniformDraw()
{
    // 64 random bits scaled by 2^-64 are exact in a 64-bit significand and stay below 1.
    return static_cast<Extended>(FRandom()) * 0x1p-64L;
}
