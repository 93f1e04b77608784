/*
 * Fills the Channels menu and carries out its commands on one chart. A click reaches its handler
 * through the item's OnClick; the handler changes the chart and then runs the stored callback, so
 * that the window reads the new state. Commands that touch several channels bracket their changes
 * with BeginUpdate and EndUpdate.
 */
#include "shared/ChannelCommands.h"

#include "chart/Kymo.h"
#include "platform/Widgets/MainMenu.h"
#include "platform/Widgets/MenuItem.h"
#include "shared/AutoScale.h"
#include "shared/FormEvents.h"

#include <QMenu>

void TChannelCommands::CreateChannelCommands(TMainMenu *Menu, QWidget *Window)
{
    Channels1 = Menu->AddMenu(QStringLiteral("&Channels"));
    EnableAll1 = new TMenuItem(QStringLiteral("Enable all"), QKeySequence(), Window);
    DisableAll1 = new TMenuItem(QStringLiteral("Disable all"), QKeySequence(), Window);
    DistinctColours1 = new TMenuItem(QStringLiteral("Distinct colours"), QKeySequence(), Window);
    FitValues1 = new TMenuItem(QStringLiteral("Fit values to window"), QKeySequence(), Window);
    Channels1->addAction(EnableAll1);
    Channels1->addAction(DisableAll1);
    Channels1->addSeparator();
    Channels1->addAction(DistinctColours1);
    Channels1->addAction(FitValues1);
}

// The items must exist already, since their pointers are null until CreateChannelCommands has run.
// Chart is kept as a plain pointer and has to outlive the menu's use; Changed may be empty.
void TChannelCommands::AssignChannelCommandEvents(TKymo *Chart, std::function<void()> Changed)
{
    FChart = Chart;
    FChanged = std::move(Changed);
    EnableAll1->OnClick = Handler(this, &TChannelCommands::EnableAll1Click);
    DisableAll1->OnClick = Handler(this, &TChannelCommands::DisableAll1Click);
    DistinctColours1->OnClick = Handler(this, &TChannelCommands::DistinctColours1Click);
    FitValues1->OnClick = Handler(this, &TChannelCommands::FitValues1Click);
}

void TChannelCommands::EnableAll1Click(QObject *)
{
    EnableAll(true);
}

void TChannelCommands::DisableAll1Click(QObject *)
{
    EnableAll(false);
}

void TChannelCommands::DistinctColours1Click(QObject *)
{
    FChart->ApplyPalette();
    if (FChanged)
        FChanged();
}

void TChannelCommands::EnableAll(bool Value)
{
    FChart->BeginUpdate(); // one render for all channels, not one per flag
    // NoOfChan() is the highest channel index, not a count, so the loop includes it.
    for (int c = 0; c <= FChart->NoOfChan(); ++c)
        FChart->SetChanEnabled(c, Value);
    FChart->EndUpdate();
    if (FChanged)
        FChanged();
}

void FitEnabledScalesToWindow(TKymo &Chart)
{
    Chart.BeginUpdate();
    for (int c = 0; c <= Chart.NoOfChan(); ++c) {
        if (!Chart.GetChanEnabled(c))
            continue;
        const auto range = Chart.GetChanValueRange(c, Chart.StartTime(), Chart.EndTime());
        if (!range)
            continue;
        // The pair holds the maximum first. Values from 0 to 100 get a margin of 2.5 and so the
        // scale -2.5 to 102.5; a constant 50 has no margin and falls back to 49.5 to 50.5.
        const TSingleScale scale = WindowFitScale(range->first, range->second);
        Chart.SetChanScaleMax(c, scale.Max);
        Chart.SetChanScaleMin(c, scale.Min);
    }
    Chart.EndUpdate();
}

void TChannelCommands::FitValues1Click(QObject *)
{
    FitEnabledScalesToWindow(*FChart);
    if (FChanged)
        FChanged();
}
