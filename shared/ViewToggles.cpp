/*
 * Adds three check items to a menu and passes their state on to the chart. CreateViewToggles must
 * run before AssignViewToggleEvents, which writes to the items and stores the chart that the click
 * handlers use without a null check.
 */
#include "shared/ViewToggles.h"

#include "chart/Kymo.h"
#include "platform/Widgets/MenuItem.h"
#include "shared/FormEvents.h"

#include <QMenu>

void TViewToggles::CreateViewToggles(QMenu *View, QWidget *Window)
{
    View->addSeparator();
    Lanes1 = new TMenuItem(QStringLiteral("Lanes"), QKeySequence(), Window);
    Axes1 = new TMenuItem(QStringLiteral("Axes for all channels"), QKeySequence(), Window);
    Legend1 = new TMenuItem(QStringLiteral("Legend"), QKeySequence(), Window);
    View->addAction(Lanes1);
    View->addAction(Axes1);
    View->addAction(Legend1);
}

void TViewToggles::AssignViewToggleEvents(TKymo *Chart)
{
    FChart = Chart;
    Lanes1->OnClick = Handler(this, &TViewToggles::Lanes1Click);
    Axes1->OnClick = Handler(this, &TViewToggles::Axes1Click);
    Legend1->OnClick = Handler(this, &TViewToggles::Legend1Click);
}

namespace {

// Flips Item's check mark; answers the new state.
bool Toggled(TMenuItem *Item)
{
    // The item's check mark is the only state kept here; the chart is told the new value after the
    // flip.
    Item->SetChecked(!Item->Checked());
    return Item->Checked();
}

} // namespace

void TViewToggles::Lanes1Click(QObject *)
{
    FChart->SetLanes(Toggled(Lanes1));
}

void TViewToggles::Axes1Click(QObject *)
{
    // Unchecked selects vaSelected, the other mode, rather than passing a plain false.
    FChart->SetValueAxes(Toggled(Axes1) ? vaEnabled : vaSelected);
}

void TViewToggles::Legend1Click(QObject *)
{
    FChart->SetLegend(Toggled(Legend1));
}
