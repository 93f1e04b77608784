#pragma once
// Wiring a window's handlers to the events of its controls and of its chart.

#include "chart/Kymo.h"
#include "platform/Widgets/NotifyEvent.h"
#include "platform/app/Application.h"

#include <vector>

// An event that calls Method of Form with the control that raised it.
template<typename Form, typename Owner>
TNotifyEvent Handler(Form *Target, void (Owner::*Method)(QObject *))
{
    return [Target, Method](QObject *sender) { (Target->*Method)(sender); };
}

// Assigns the chart's events to the window's handlers of the same names. The chart raises them
// from its mouse handling, straight out of Qt's event loop, hence the guard.
template<typename Form> void AssignChartEvents(Form *Target)
{
    Target->Kymo1->OnChangedTimeScale
        = [Target](TKymo *sender) { Guarded([&] { Target->Kymo1ChangedTimeScale(sender); }); };
    Target->Kymo1->OnChangedChanScale = [Target](TKymo *sender, int chan) {
        Guarded([&] { Target->Kymo1ChangedChanScale(sender, chan); });
    };
    Target->Kymo1->OnChangedMarker
        = [Target](TKymo *sender, TDateTime dt, const std::vector<Single> &values) {
              Guarded([&] { Target->Kymo1ChangedMarker(sender, dt, values); });
          };
    Target->Kymo1->OnChangedMarkers
        = [Target](TKymo *sender, TDateTime a, TDateTime b, const std::vector<Single> &valuesA,
                   const std::vector<Single> &valuesB) {
              Guarded([&] { Target->Kymo1ChangedMarkers(sender, a, b, valuesA, valuesB); });
          };
}
