#include "shared/ViewToggles.h"

#include "chart/Kymo.h"
#include "platform/Widgets/MenuItem.h"
#include "shared/FormEvents.h"

#include <QMenu>

void TViewToggles::CreateViewToggles(QMenu *View, QWidget *Window)
{
    View->addSeparator();
    Legend1 = new TMenuItem(QStringLiteral("Legend"), QKeySequence(), Window);
    View->addAction(Legend1);
}

void TViewToggles::AssignViewToggleEvents(TKymo *Chart)
{
    FChart = Chart;
    Legend1->OnClick = Handler(this, &TViewToggles::Legend1Click);
}

void TViewToggles::Legend1Click(QObject *)
{
    Legend1->SetChecked(!Legend1->Checked());
    FChart->SetLegend(Legend1->Checked());
}
