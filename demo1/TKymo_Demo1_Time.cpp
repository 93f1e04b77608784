// TForm1: the duration and end-time scroll bars and the marker readout.
#include "demo1/TKymo_Demo1_Unit1.h"

#include "platform/Numeric.h"
#include "platform/Widgets/Edit.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Regional.h"
#include "shared/DataSpan.h"
#include "shared/MarkerDelta.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr Extended SecondsPerDay = 86400;

QString TwoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// The short date, then a blank and the long time unless hours, minutes and seconds are all 0.
QString MarkerTimeText(TDateTime dt)
{
    if (FormatDateTime(QStringLiteral("hhnnss"), dt) == QLatin1String("000000"))
        return DateToStr(dt);
    return DateToStr(dt) + u' ' + TimeToStr(dt);
}

// Whole seconds as the duration bar's text: "hh:mm:ss", from a day on "<d> dag, hh:mm:ss".
QString DurationText(int Seconds)
{
    const int h = Seconds / 3600;
    const int m = (Seconds - 3600 * h) / 60;
    const int s = Seconds % 60;
    const QString clock = u':' + TwoDigits(m) + u':' + TwoDigits(s);
    if (h <= 23)
        return TwoDigits(h) + clock;
    return QString::number(h / 24) + QStringLiteral(" dag, ") + TwoDigits(h % 24) + clock;
}

// A window's own duration of Days: as the bar's text, and below 10 s with its milliseconds
// after the regional decimal separator ("00:00:09,600").
QString WindowDurationText(Extended Days)
{
    const Extended seconds = Days * SecondsPerDay;
    if (!(seconds < 10))
        return DurationText(TruncInt(seconds));
    const long long ms = std::llround(std::max<Extended>(seconds, 0) * 1000);
    return DurationText(static_cast<int>(ms / 1000)) + Regional().DecimalSeparator
        + QString::number(ms % 1000).rightJustified(3, u'0');
}

// Steps that scale with the duration shown, so that the bar is as useful for a log of years as
// for one of minutes: a click beside the thumb moves by half the duration (down: halves it, up:
// adds half), an arrow by a tenth; both at least one second.
void ScaleDurationSteps(TScrollBar &Bar)
{
    const int seconds = Bar.Position();
    Bar.SetLargeChange(std::max(seconds / 2, 1));
    Bar.SetSmallChange(std::max(seconds / 10, 1));
}

} // namespace

void TForm1::scbDurationChange(QObject *)
{
    StatusBar1->SetPanelText(4, QStringLiteral("Duration : ") + myDurationTime());
    FFollowAll = false; // the duration is the user's now
    Kymo1->SetDuration(scbDuration->Position() / SecondsPerDay);
    ScaleDurationSteps(*scbDuration);
}

QString TForm1::myDurationTime() const
{
    return DurationText(scbDuration->Position());
}

void TForm1::BarsFollowChart()
{
    BarsFollowWindow(*Kymo1, *scbDuration, *scbRewind);
    ScaleDurationSteps(*scbDuration);
    StatusBar1->SetPanelText(4,
                             QStringLiteral("Duration : ") + WindowDurationText(Kymo1->Duration()));
}

void TForm1::scbRewindChange(QObject *)
{
    const Extended d = scbDuration->Position() / SecondsPerDay;
    // With no more data than one window the window stays.
    if (const std::optional<Extended> end
        = EndTimeBarWindowEnd(*Kymo1, d, scbRewind->Position(), scbRewind->Max()))
        Kymo1->SetEndTime(*end);
    // As in the live demo: at its maximum the bar shows the newest data, and goes on doing so.
    if (Following())
        SetFollowNewest(scbRewind->Position() == scbRewind->Max());
}

void TForm1::Kymo1ChangedTimeScale(TKymo *)
{
    UserMovedWindow();
    // A drag's window goes through the duration bar, which rounds it to its whole seconds; the
    // other gestures' windows stay as they are, and the bars only follow them.
    if (Kymo1->LastWindowChange() == wcGesture)
        BarsFollowChart();
    else
        scbDuration->SetPosition(TruncInt(Kymo1->Duration() * SecondsPerDay));
}

void TForm1::Kymo1ChangedMarker(TKymo *, TDateTime dt, const std::vector<Single> &Values)
{
    Edit1->SetText(MarkerTimeText(dt));
    const int chan = Kymo1->SelChan();
    // Without a channel, or where its value is missing (NaN), there is no value to show.
    const bool known = chan >= 0 && static_cast<std::size_t>(chan) < Values.size()
        && !std::isnan(Values[static_cast<std::size_t>(chan)]);
    Edit2->SetText(
        known ? FormatFloat(QStringLiteral("##0.00"), Values[static_cast<std::size_t>(chan)])
              : QString());
}

void TForm1::Kymo1ChangedMarkers(TKymo *, TDateTime A, TDateTime B,
                                 const std::vector<Single> &ValuesA,
                                 const std::vector<Single> &ValuesB)
{
    edTimeB->SetText(MarkerTimeText(B));
    edDeltaTime->SetText(MarkerDeltaTime(A, B));
    const std::optional<Extended> delta = MarkerDeltaValue(ValuesA, ValuesB, Kymo1->SelChan());
    edDeltaValue->SetText(delta ? FormatFloat(QStringLiteral("##0.00"), *delta) : QString());
}

void TForm1::ClearMarkerReadouts()
{
    Kymo1->ClearMarkers();
    for (TEdit *readout : {Edit1, Edit2, edTimeB, edDeltaTime, edDeltaValue})
        readout->SetText(QString());
}
