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

void TViewToggles::Lanes1Click(QObject *)
{
    Lanes1->SetChecked(!Lanes1->Checked());
    FChart->SetLanes(Lanes1->Checked());
}

void TViewToggles::Axes1Click(QObject *)
{
    Axes1->SetChecked(!Axes1->Checked());
    FChart->SetValueAxes(Axes1->Checked() ? vaEnabled : vaSelected);
}

void TViewToggles::Legend1Click(QObject *)
{
    Legend1->SetChecked(!Legend1->Checked());
    FChart->SetLegend(Legend1->Checked());
}
