// TForm_Demo2: sampling, auto update, the channel count, the duration and end-time bars and
// the chart's events.
#include "demo2/TKymo_Demo2_Unit1.h"

#include "demo2/Timer.h"
#include "platform/Numeric.h"
#include "platform/Widgets/CheckBox.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/PBSuperSpin.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/text/DateTime.h"
#include "rsgen/RSGen.h"
#include "shared/DataSpan.h"
#include "shared/MarkerDelta.h"

#include <QLabel>

#include <algorithm>
#include <optional>

namespace {

// Extended, so dividing a bar position by it keeps the fraction: 300 s becomes about 0.00347 day
// instead of 0.
constexpr Extended SecondsPerDay = 86400;

} // namespace

// ---- sampling, auto update, channel count ----

void TForm_Demo2::Timer1Timer(QObject *)
{
    // Read once before the loop, so the samples of one tick share the same time in every channel.
    // NoOfChan is the highest channel index, hence the <=; at -1 the loop stores nothing.
    const TDateTime t = SampleClock();
    for (int i = 0; i <= Kymo1->NoOfChan(); ++i)
        Kymo1->AddValue(i, t, RSGen1->GetGenOutput(i));
}

void TForm_Demo2::timOnlineTimer(QObject *)
{
    Kymo1->SetEndTime(LiveWindowEnd(*Kymo1, SampleClock()));
    sbEndTime->SetPosition(sbEndTime->Max());
}

void TForm_Demo2::cbOnLineClick(QObject *)
{
    const bool on = cbOnLine->Checked();
    timOnline->SetEnabled(on);
    pbOnLineTime->setEnabled(on);
    Label18->setEnabled(on);
}

void TForm_Demo2::pbOnLineTimeChange(QObject *)
{
    timOnline->SetInterval(TruncInt(pbOnLineTime->Value() * 1000));
}

void TForm_Demo2::pbsChannelsChange(QObject *)
{
    // A count of 0 or less leaves no channel; the chart takes every index below -1 as -1.
    const int n = std::max(pbsChannels->AsInteger(), 0);
    // The chart takes the highest index, not the count: 6 channels give 5, and 0 channels give -1.
    // The generator copies the index the chart reports, and the list is rebuilt last because
    // filling the panels reads both.
    Kymo1->SetNoOfChan(n - 1);
    RSGen1->SetRSNoOfChan(Kymo1->NoOfChan());
    UpdateChanSel();
}

// ---- time navigation and chart events ----

void TForm_Demo2::sbDurationChange(QObject *)
{
    Kymo1->SetDuration(static_cast<Extended>(sbDuration->Position()) / sbDuration->Max());
}

void TForm_Demo2::sbEndTimeChange(QObject *)
{
    const Extended d = sbDuration->Position() / SecondsPerDay;
    // With no more data than one window the window stays.
    if (const std::optional<Extended> end
        = EndTimeBarWindowEnd(*Kymo1, d, sbEndTime->Position(), sbEndTime->Max()))
        Kymo1->SetEndTime(*end);
}

void TForm_Demo2::DurationBarFromChart()
{
    sbDuration->SetPosition(TruncInt(sbDuration->Max() * Kymo1->Duration()));
}

void TForm_Demo2::Kymo1ChangedTimeScale(TKymo *)
{
    // A drag's window goes through the duration bar, which rounds it to its whole seconds; the
    // other gestures' windows stay as they are, and the bars only follow them.
    if (Kymo1->LastWindowChange() == wcGesture)
        BarsFollowWindow(*Kymo1, *sbDuration, *sbEndTime);
    else
        DurationBarFromChart();
}

void TForm_Demo2::Kymo1ChangedChanScale(TKymo *, int)
{
    // The channel index can be ignored, since the panel shows just the selected channel and is
    // refilled from the chart.
    rgChanSelClick(Kymo1);
}

void TForm_Demo2::Kymo1ChangedMarker(TKymo *, TDateTime dt, const std::vector<Single> &Values)
{
    edTime->SetText(DateTimeToStr(dt));
    // Without a selected entry there is no channel whose value to show.
    const int n = SelectedEntry();
    const bool known = n >= 0 && static_cast<std::size_t>(n) < Values.size();
    edValue->SetText(known ? MarkerValueText(Values[static_cast<std::size_t>(n)]) : QString());
}

void TForm_Demo2::Kymo1ChangedMarkers(TKymo *, TDateTime A, TDateTime B,
                                      const std::vector<Single> &ValuesA,
                                      const std::vector<Single> &ValuesB)
{
    edTimeB->SetText(DateTimeToStr(B));
    edDeltaTime->SetText(MarkerDeltaTime(A, B));
    const std::optional<Extended> delta = MarkerDeltaValue(ValuesA, ValuesB, SelectedEntry());
    edDeltaValue->SetText(delta ? MarkerDeltaValueText(*delta) : QString());
}
