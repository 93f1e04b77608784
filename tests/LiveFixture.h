#pragma once
// The live demo's window with its time in the test's hands. The window's own timers would
// sample, tick the generators and move the chart's window whenever a test lets the event loop
// run (waiting for the window to become active, a key click, processing events): so they are
// stopped, and time advances only by Sample, whatever the machine's load.
#include "demo2/TKymo_Demo2_Unit1.h"
#include "demo2/Timer.h"
#include "platform/Types.h"
#include "rsgen/RSGen.h"

#include <gtest/gtest.h>

class LiveFixture : public testing::Test
{
protected:
    LiveFixture()
    {
        form.Timer1->SetEnabled(false);
        form.timOnline->SetEnabled(false);
        form.RSGen1->SetRSGenEnabled(false); // GenTimerTick still steps every enabled generator
        form.SampleClock = [this] { return clock; };
    }

    // Ticks sampling ticks StepMs apart, each after a generator tick.
    void Sample(int ticks, int stepMs = 50)
    {
        for (int i = 0; i < ticks; ++i) {
            clock += stepMs * MilliSecond;
            form.RSGen1->GenTimerTick();
            form.Timer1Timer(form.Timer1);
        }
    }

    static constexpr TDateTime MilliSecond = 1.0 / 86400000;

    TDateTime clock = 46000.5; // 2025-12-09 12:00
    TForm_Demo2 form;
};
