// TKymo: channels, sample buffers, selection and statistics.
#include "chart/Kymo.h"

#include "chart/KymoPrivate.h"
#include "chart/core/ChannelPalette.h"
#include "platform/Exception.h"
#include "platform/system/ZeroedBlock.h"
#include "platform/text/DateTime.h"

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// Equality for the compare-first setters: a NaN on either side counts as no change.
template<typename T> bool SameValue(const T &a, const T &b)
{
    return a == b;
}

// SetChanField therefore drops a NaN passed as a scale or limit and leaves the stored number as it
// is.
template<> bool SameValue<Single>(const Single &a, const Single &b)
{
    return a == b || std::isnan(a) || std::isnan(b);
}

// Widened before adding, so a depth of INT_MAX gives 2147483648 slots instead of overflowing. A
// depth of 99 gives 100 slots, and -1 gives none.
std::int64_t SlotsFor(int dataDeep)
{
    return static_cast<std::int64_t>(dataDeep) + 1;
}

} // namespace

// Tests the store's real size, not FNoOfChan, because SetNoOfChan changes the two at different
// moments.
bool TKymo::ValidChan(int Chan) const
{
    return Chan >= 0 && static_cast<std::size_t>(Chan) < FImpl->Channels.Chan.size();
}

// The pointer leads into the vector, so it holds only until SetNoOfChan changes the store.
const TCHANNEL *TKymo::Channel(int Chan) const
{
    return ValidChan(Chan) ? &FImpl->Channels.Chan[static_cast<std::size_t>(Chan)] : nullptr;
}

TCHANNEL *TKymo::Channel(int Chan)
{
    return ValidChan(Chan) ? &FImpl->Channels.Chan[static_cast<std::size_t>(Chan)] : nullptr;
}

void TKymo::CheckBuffersFit(std::int64_t channels, std::int64_t slotCount) const
{
    const std::uint64_t perChannel = SampleBuffer::BytesFor(slotCount);
    // Dividing the limit tells whether the product below would wrap past 64 bits, which would make
    // a huge request look small.
    if (channels > 0 && perChannel > UINT64_MAX / static_cast<std::uint64_t>(channels))
        throw EOutOfMemory();
    // The max keeps a negative count from turning into a huge unsigned factor.
    ZeroedBlock::CheckFits(perChannel
                           * static_cast<std::uint64_t>(std::max<std::int64_t>(channels, 0)));
}

// ---- count and depth ----

void TKymo::SetNoOfChan(int Value)
{
    // FNoOfChan is the highest channel index, so -1 stands for an empty store and lower values are
    // taken as that.
    if (Value < -1)
        Value = -1;
    if (Value == FNoOfChan)
        return;
    const int oldNoOfChan = FNoOfChan;
    const auto newCount = static_cast<std::size_t>(static_cast<std::int64_t>(Value) + 1);
    // The new channels and their buffers are made before anything changes, so that running out
    // of memory leaves the chart as it was.
    std::vector<TCHANNEL> added;
    if (newCount > FImpl->Channels.Chan.size()) {
        // Counts all channels of the new store, not just the added ones, since the old buffers
        // stay allocated beside them.
        CheckBuffersFit(static_cast<std::int64_t>(newCount), SlotsFor(FDataDeep));
        try {
            added.resize(newCount - FImpl->Channels.Chan.size());
            for (TCHANNEL &c : added)
                c.Samples = SampleBuffer(SlotsFor(FDataDeep));
        } catch (const std::bad_alloc &) {
            throw EOutOfMemory();
        } catch (const std::length_error &) {
            throw EOutOfMemory();
        }
        // With the room reserved here, the push_back calls below never reallocate the vector once
        // members have begun to change.
        FImpl->Channels.Chan.reserve(newCount);
    }
    // Runs only when shrinking, and before the resize, while the channels are still in the store:
    // going from 5 to 3 clears 4 and 5.
    for (int c = Value + 1; c <= oldNoOfChan; ++c)
        ClearChanData(c);
    FNoOfChan = Value;
    if (newCount < FImpl->Channels.Chan.size())
        FImpl->Channels.Chan.resize(newCount);
    for (TCHANNEL &c : added)
        FImpl->Channels.Chan.push_back(std::move(c));
    // AddValue works from this cached pointer and byte count. They must be refreshed after every
    // change of the vector, or it would write through a stale address.
    FChanData = FImpl->Channels.Chan.data();
    FChanBytes = FImpl->Channels.Chan.size() * sizeof(TCHANNEL);
    // Only the new indexes get defaults: going from 3 to 5 starts at 4, and channels 0 to 3 keep
    // their settings.
    if (Value > oldNoOfChan)
        InitChannels(oldNoOfChan + 1);
}

void TKymo::SetDataDeep(int Value)
{
    if (Value == FDataDeep)
        return;
    CheckBuffersFit(static_cast<std::int64_t>(FImpl->Channels.Chan.size()), SlotsFor(Value));
    // Every resized buffer is made before any is replaced: all or nothing.
    std::vector<SampleBuffer> resized;
    try {
        resized.reserve(FImpl->Channels.Chan.size());
        // Kept in store order, since the loop below hands resized[i] back to channel i.
        for (const TCHANNEL &c : FImpl->Channels.Chan)
            resized.push_back(c.Samples.Resized(SlotsFor(Value)));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    // From here on nothing allocates: the depth and the buffers change together, so ClearChanData
    // finds matching sizes.
    FDataDeep = Value;
    for (std::size_t i = 0; i < resized.size(); ++i)
        FImpl->Channels.Chan[i].Samples = std::move(resized[i]);
}

// ---- samples ----

void TKymo::ClearChanData(int Chan)
{
    TCHANNEL *c = Channel(Chan);
    if (!c)
        return;
    // A buffer of the right size is emptied and kept, as happens to those SetNoOfChan has just
    // made. A depth of -1 or less asks for no slots, so there is no new buffer to build.
    if (c->Samples.Slots() == SlotsFor(FDataDeep) || SlotsFor(FDataDeep) <= 0)
        c->Samples.Clear();
    else
        c->Samples = SampleBuffer(SlotsFor(FDataDeep));
}

void TKymo::AddValue(int Chan, TDateTime Time, Single Value)
{
    // Checked in bytes: the count of entries would cost a division by the entry's size per call.
    const std::size_t offset = static_cast<unsigned>(Chan) * sizeof(TCHANNEL);
    // One comparison refuses both ends: as unsigned, -1 becomes 4294967295, whose offset lies far
    // beyond the store. The sample is then dropped without an error.
    if (offset >= FChanBytes) [[unlikely]]
        return;
    // No Redraw follows, unlike in the setters, so adding a sample does not itself ask for a new
    // picture.
    FChanData[static_cast<unsigned>(Chan)].Samples.Add(Time, Value);
}

void TKymo::InitChannels(int FromChan)
{
    // Every default goes through its setter; the picture is rendered once, at the end.
    BeginUpdate();
    try {
        SetChannelDefaults(FromChan);
    } catch (...) {
        // BeginUpdate must be matched on the failing path too, or the chart would stay in its
        // updating state.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TKymo::SetChannelDefaults(int FromChan)
{
    // FNoOfChan is itself a valid index, hence the <=. A negative FromChan starts at channel 0.
    for (int c = std::max(FromChan, 0); c <= FNoOfChan; ++c) {
        ClearChanData(c);
        SetChanName(c, QStringLiteral("Chan_%1").arg(c));
        // The count is written into the text once. After growing from 3 to 5, channels 4 and 5 say
        // 6, while older channels keep the text they had.
        SetChanDescr(c,
                     QStringLiteral("Description Channel_%1. Max Channels : %2")
                         .arg(c)
                         .arg(static_cast<std::int64_t>(FNoOfChan) + 1));
        SetChanColor(c, clRed);
        SetChanLineStyle(c, psDash);
        SetChanScaleMax(c, 110.0f);
        SetChanScaleMin(c, -10.0f);
        SetChanLimitMax(c, 90.0f);
        SetChanLimitMin(c, 10.0f);
        SetChanEnabled(c, false);
        SetChanLimitEnabled(c, false);
        // Only apAll makes a channel adaptive here. Unit is not among the defaults, so a channel
        // that already has one keeps it.
        if (TCHANNEL *ch = Channel(c)) {
            ch->Adaptive = FAdaptivePlot == apAll;
            ch->LogScale = false;
        }
    }
    // Each call moves the selection to channel 1. If the store holds only channel 0,
    // SetSelectedChan ignores this and GetSelectedChan falls back to 0.
    SetSelectedChan(1);
}

// ---- settings ----

template<typename T> void TKymo::SetChanField(int Chan, T TCHANNEL::*Field, const T &Value)
{
    TCHANNEL *c = Channel(Chan);
    if (!c || SameValue(c->*Field, Value))
        return;
    c->*Field = Value;
    Redraw();
}

// An unknown channel reads as the type's empty value: 0, false or an empty string.
template<typename T> T TKymo::GetChanField(int Chan, T TCHANNEL::*Field) const
{
    const TCHANNEL *c = Channel(Chan);
    return c ? c->*Field : T {};
}

void TKymo::SetChanScaleMax(int Chan, Single Value)
{
    SetChanField(Chan, &TCHANNEL::ScaleMax, Value);
}

Single TKymo::GetChanScaleMax(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::ScaleMax);
}

void TKymo::SetChanScaleMin(int Chan, Single Value)
{
    SetChanField(Chan, &TCHANNEL::ScaleMin, Value);
}

Single TKymo::GetChanScaleMin(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::ScaleMin);
}

void TKymo::SetChanLimitMax(int Chan, Single Value)
{
    SetChanField(Chan, &TCHANNEL::LimitMax, Value);
}

Single TKymo::GetChanLimitMax(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::LimitMax);
}

void TKymo::SetChanLimitMin(int Chan, Single Value)
{
    SetChanField(Chan, &TCHANNEL::LimitMin, Value);
}

Single TKymo::GetChanLimitMin(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::LimitMin);
}

void TKymo::SetChanEnabled(int Chan, bool Value)
{
    SetChanField(Chan, &TCHANNEL::Enabled, Value);
}

bool TKymo::GetChanEnabled(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::Enabled);
}

void TKymo::SetChanLimitEnabled(int Chan, bool Value)
{
    SetChanField(Chan, &TCHANNEL::LimitEnabled, Value);
}

bool TKymo::GetChanLimitEnabled(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::LimitEnabled);
}

void TKymo::SetChanName(int Chan, const QString &Value)
{
    SetChanField(Chan, &TCHANNEL::Name, Value);
}

QString TKymo::GetChanName(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::Name);
}

void TKymo::SetChanDescr(int Chan, const QString &Value)
{
    SetChanField(Chan, &TCHANNEL::Descr, Value);
}

QString TKymo::GetChanDescr(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::Descr);
}

void TKymo::SetChanUnit(int Chan, const QString &Value)
{
    TCHANNEL *c = Channel(Chan);
    if (!c)
        return;
    // Stored without comparing first, so setting the same text again still clears the flag and
    // lets a faulty pattern be reported once more.
    c->Unit = Value;
    c->UnitFaultShown = false;
    Redraw();
}

QString TKymo::GetChanUnit(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::Unit);
}

void TKymo::SetChanColor(int Chan, TColor Value)
{
    SetChanField(Chan, &TCHANNEL::Color, Value);
}

TColor TKymo::GetChanColor(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::Color);
}

void TKymo::SetChanLineStyle(int Chan, TPenStyle Value)
{
    SetChanField(Chan, &TCHANNEL::LineStyle, Value);
}

TPenStyle TKymo::GetChanLineStyle(int Chan) const
{
    const TCHANNEL *c = Channel(Chan);
    // Written out instead of using GetChanField, so that an unknown channel gives psSolid by name
    // and not whichever style has the value zero.
    return c ? c->LineStyle : psSolid;
}

void TKymo::SetChanLogScale(int Chan, bool Value)
{
    SetChanField(Chan, &TCHANNEL::LogScale, Value);
}

bool TKymo::GetChanLogScale(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::LogScale);
}

void TKymo::ApplyPalette()
{
    BeginUpdate();
    // Channels that already have their palette colour are passed over by SetChanField.
    for (int c = 0; c <= FNoOfChan; ++c)
        SetChanColor(c, PaletteColor(c));
    EndUpdate();
}

// Breaks the build if the size the class publishes and the palette's own drift apart.
static_assert(TKymo::PaletteSize == ChannelPalette::Size);

TColor TKymo::PaletteColor(int I)
{
    return ChannelPalette::Color(I);
}

// ---- selection ----

void TKymo::SetSelectedChan(int Chan)
{
    if (!ValidChan(Chan))
        return;
    // The selection is held twice, in FSelChan and in the channels' flags, so both are set here
    // together. The loop clears every other flag, leaving exactly one channel selected.
    FSelChan = Chan;
    for (std::size_t c = 0; c < FImpl->Channels.Chan.size(); ++c)
        FImpl->Channels.Chan[c].Selected = static_cast<int>(c) == Chan;
    Redraw();
}

int TKymo::GetSelectedChan() const
{
    // Channel 0 needs no test, because 0 is also the answer when no flag is set, for instance
    // after the selected channel was removed.
    for (std::size_t c = 1; c < FImpl->Channels.Chan.size(); ++c)
        if (FImpl->Channels.Chan[c].Selected)
            return static_cast<int>(c);
    return 0;
}

bool TKymo::IsChanSelected(int Chan) const
{
    return GetChanField(Chan, &TCHANNEL::Selected);
}

// ---- statistics ----

TDateTime TKymo::GetFirstTime() const
{
    const TCHANNEL *first = Channel(0);
    // A LastIdx below 0 means no samples. With channel 0 empty the search starts from the current
    // time, so another channel counts only if it begins before now; an empty chart gives now.
    TDateTime value = first && first->Samples.LastIdx() >= 0 ? first->Samples.TimeAt(0) : Now();
    for (std::size_t c = 1; c < FImpl->Channels.Chan.size(); ++c) {
        const SampleBuffer &s = FImpl->Channels.Chan[c].Samples;
        if (s.LastIdx() >= 0 && s.TimeAt(0) < value)
            value = s.TimeAt(0);
    }
    return value;
}

TDateTime TKymo::GetLastTime() const
{
    // Stays 0 when all channels are empty. Only each channel's last slot is compared, not the
    // latest time anywhere in its buffer.
    TDateTime value = 0;
    for (std::size_t c = 0; c < FImpl->Channels.Chan.size(); ++c) {
        const SampleBuffer &s = FImpl->Channels.Chan[c].Samples;
        if (s.LastIdx() < 0)
            continue;
        // Channel 0 gives the start value whatever it is; later channels must be later.
        if (c == 0 || s.TimeAt(s.LastIdx()) > value)
            value = s.TimeAt(s.LastIdx());
    }
    return value;
}

// The first sample, beaten by each later one that is larger (Largest) or smaller: a NaN first
// sample stays, later NaNs never win. Folded from the block summaries; a zero result is taken
// again sample by sample, since which zero (+0 or -0) wins depends on an order the fold does not
// keep.
Single TKymo::ChanExtreme(int Chan, bool Largest) const
{
    const TCHANNEL *c = Channel(Chan);
    // 0 can thus also mean that there is no data.
    if (!c || c->Samples.LastIdx() < 0)
        return 0;
    const SampleBuffer &s = c->Samples;
    Single largest = s.ValueAt(0);
    Single smallest = largest;
    // Slot 0 seeds both extremes, so the fold begins at slot 1; with a single sample there is
    // nothing left to fold.
    s.FoldValues(1, s.LastIdx() + 1, largest, smallest);
    const Single folded = Largest ? largest : smallest;
    // A NaN from slot 0 also leaves here, since NaN != 0 is true.
    if (folded != 0)
        return folded;
    // A zero extreme is the first zero in slot order: a later one, of either sign, is no larger
    // and no smaller, so it never replaces it.
    int k = 0;
    // Needs no bound, since a folded zero came from a stored sample. For the maximum of -3, 0, -1
    // it stops at slot 1.
    while (s.ValueAt(k) != 0)
        ++k;
    return s.ValueAt(k);
}

Single TKymo::GetChanMaxValue(int Chan) const
{
    return ChanExtreme(Chan, true);
}

Single TKymo::GetChanMinValue(int Chan) const
{
    return ChanExtreme(Chan, false);
}

std::optional<std::pair<Single, Single>> TKymo::GetChanValueRange(int Chan, Extended From,
                                                                  Extended To) const
{
    const TCHANNEL *c = Channel(Chan);
    // Negated so that a NaN bound is refused along with From > To.
    if (!c || !(From <= To))
        return std::nullopt;
    const SampleBuffer &s = c->Samples;
    Single largest = -std::numeric_limits<Single>::infinity();
    Single smallest = std::numeric_limits<Single>::infinity();
    // In time order the scan can start at the first sample not before From and stop after To;
    // otherwise every sample has to be tested against both ends.
    if (s.TimesNonDecreasing()) {
        const std::int64_t first = s.FirstSlotWhere(0, [&](TDateTime t) { return t >= From; });
        s.FoldUntil(
            first, [&](TDateTime t) { return t > To; }, largest, smallest);
    } else {
        for (std::int64_t k = 0; k <= s.LastIdx(); ++k)
            if (const TDateTime t = s.TimeAt(k); t >= From && t <= To) {
                const Single v = s.ValueAt(k);
                FoldExtremes(&v, 1, largest, smallest);
            }
    }
    // If nothing was folded, the extremes are still +infinity and -infinity, which fails this
    // test. Samples of 3 and 7 pass and are returned largest first.
    if (!(smallest <= largest))
        return std::nullopt;
    return std::pair {largest, smallest};
}

// Of the slots from FromIdx on, those up to the window end: in time order the scan stops at the
// first sample after it, while times that step back may bring samples into the window after it.
TKymo::TWindowExtremes TKymo::ChanWindowExtremes(const TCHANNEL &C, int FromIdx) const
{
    // An empty window keeps these infinities, and neither limit check below can then be true. The
    // window's start is not tested; FromIdx has to stand for it.
    TWindowExtremes e {-std::numeric_limits<Single>::infinity(),
                       std::numeric_limits<Single>::infinity()};
    C.Samples.FoldUntil(
        FromIdx, [&](TDateTime t) { return t > FEndTime; }, e.Largest, e.Smallest);
    return e;
}

bool TKymo::ChanAboveLimitMax(int Chan, int FromIdx) const
{
    const TCHANNEL *chan = Channel(Chan);
    // A sample equal to the limit does not count: with 90, a value of 90 is not above but 90.5 is.
    // LimitEnabled is not consulted here.
    return chan && ChanWindowExtremes(*chan, FromIdx).Largest > chan->LimitMax;
}

bool TKymo::ChanBelowLimitMin(int Chan, int FromIdx) const
{
    const TCHANNEL *chan = Channel(Chan);
    return chan && ChanWindowExtremes(*chan, FromIdx).Smallest < chan->LimitMin;
}

int TKymo::GetChanLastIdx(int Chan) const
{
    const TCHANNEL *c = Channel(Chan);
    // -1 stands for an unknown channel as well as an empty one.
    return c ? c->Samples.LastIdx() : -1;
}

TTrendSample TKymo::GetChanSample(int Chan, int Slot) const
{
    const TCHANNEL *c = Channel(Chan);
    // Bounded by the buffer's slots, not by LastIdx, so a slot past the last sample is read as it
    // stands.
    if (!c || Slot < 0 || Slot >= c->Samples.Slots())
        return {};
    return {c->Samples.ValueAt(Slot), c->Samples.TimeAt(Slot)};
}

bool TKymo::ChanTimesNonDecreasing(int Chan) const
{
    const TCHANNEL *c = Channel(Chan);
    return c && c->Samples.TimesNonDecreasing();
}
