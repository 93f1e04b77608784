#pragma once
// TRSGen: a numbered set of independent waveform generators, all advanced by one internal 50 ms
// timer. Each tick stores every enabled generator's new output; clients read it whenever they
// like, nothing is pushed.
//
// Conventions: RSNoOfChan is the highest generator index, not a count (generators
// 0..RSNoOfChan). A setter given an index outside that range does nothing; getters then answer
// zero or false. Setters store their value unchecked and neither reset the phase nor recompute
// the output: a change shows from the next tick. Nothing reports errors or notifies anyone.

#include "platform/Types.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <random>
#include <vector>

class QTimer;

// Waveform codes. Any other byte may be stored too; it freezes the output.
enum TRSGType : std::uint8_t {
    RSG_Disabled, // MinOut, while the phase keeps running
    RSG_Sin,      // sine of the phase: starts mid-range
    RSG_Cos,      // cosine of the phase: starts at MaxOut
    RSG_Triangle, // MinOut up to MaxOut at half period, then back down
    RSG_Sawtooth, // MinOut rising towards MaxOut over one period
    RSG_Square,   // MinOut for the first half period, MaxOut for the second
    RSG_Random    // uniform noise from MinOut towards MaxOut
};

// One generator. Angles in radians, the period in seconds.
struct TRSGCHANNEL
{
    std::uint8_t SigType = RSG_Disabled; // a TRSGType code, or any other byte
    Single TimeBase = 0;                 // period
    Single PhaseStep = 0;                // added to Phase per tick; follows TimeBase
    Single Phase = 0;                    // accumulated; folded back after 20 whole turns
    Single MaxOut = 0;                   // output at the top of the waveform
    Single MinOut = 0;                   // output at the bottom of the waveform
    Single Output = 0;                   // computed at the last tick
    bool Enabled = false;                // whether a tick advances this generator
};

class TRSGen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool RSGenEnabled READ RSGenEnabled WRITE SetRSGenEnabled)
    Q_PROPERTY(int RSNoOfChan READ RSNoOfChan WRITE SetRSNoOfChan)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)

public:
    // Three generators (sine, cosine, triangle; 20 s; 0..100), the timer stopped, the noise
    // source seeded from the clock.
    explicit TRSGen(QObject *Owner = nullptr);

    // Whether the timer runs. Stopping freezes every output; starting again continues from the
    // generators' state.
    bool RSGenEnabled() const;
    void SetRSGenEnabled(bool Value);

    // Highest generator index. A negative value or the current one changes nothing. Generators
    // up to min(old, Value) keep everything; new generator i gets code (i mod 6) + 1, enabled,
    // 20 s, range 0..100, phase and output 0. Raises EOutOfMemory, changing nothing, when the
    // generators cannot be had.
    int RSNoOfChan() const { return FRSNoOfChan; }
    void SetRSNoOfChan(int Value);

    // Always empty; the setter ignores its value.
    QString Version() const { return {}; }
    void SetVersion(const QString &Value);

    // The output computed at the last tick.
    Single GetGenOutput(int Chan) const;
    void SetGenType(int Chan, std::uint8_t Value);
    std::uint8_t GetGenType(int Chan) const;
    // Period in seconds; a negative one runs the phase backwards. 0 and NaN change nothing.
    void SetGenTimeBase(int Chan, Single Value);
    Single GetGenTimeBase(int Chan) const;
    void SetGenMax(int Chan, Single Value);
    Single GetGenMax(int Chan) const;
    void SetGenMin(int Chan, Single Value);
    Single GetGenMin(int Chan) const;
    // A disabled generator is skipped by the tick: its phase and output stay.
    void SetGenEnabled(int Chan, bool Value);
    bool GetGenEnabled(int Chan) const;

    // One tick: advances every enabled generator, in index order, and stores its new output.
    void GenTimerTick();

private:
    const TRSGCHANNEL *Generator(int Chan) const;
    TRSGCHANNEL *Generator(int Chan);
    template<typename T> void SetField(int Chan, T TRSGCHANNEL::*Field, T Value);
    template<typename T> T GetField(int Chan, T TRSGCHANNEL::*Field) const;
    void Resize(std::size_t count);
    void InitGenerator(int Chan);
    void Advance(TRSGCHANNEL &g);
    Extended UniformDraw();

    QTimer *FTimer = nullptr;
    std::vector<TRSGCHANNEL> FGenerators; // always RSNoOfChan + 1 entries
    int FRSNoOfChan = -1;
    std::mt19937_64 FRandom;
};
