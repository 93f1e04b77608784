/*
 * Connects two menu commands to the chart's own zoom methods. CreateZoomCommands makes the items
 * that AssignZoomCommandEvents then gives handlers, so it has to run first.
 */
#include "shared/ZoomCommands.h"

#include "chart/Kymo.h"
#include "platform/Widgets/MenuItem.h"
#include "shared/FormEvents.h"

#include <QMenu>

void TZoomCommands::CreateZoomCommands(QMenu *View, QWidget *Window)
{
    // Home and Backspace are editing keys too: a focused text field keeps them (TMainMenu).
    FitAll1 = new TMenuItem(QStringLiteral("Fit all"), QKeySequence(Qt::Key_Home), Window);
    ZoomBack1 = new TMenuItem(QStringLiteral("Zoom back"), QKeySequence(Qt::Key_Backspace), Window);
    View->addAction(FitAll1);
    View->addAction(ZoomBack1);
    Window->addActions({FitAll1, ZoomBack1});
}

void TZoomCommands::AssignZoomCommandEvents(TKymo *Chart)
{
    // Not owned: the chart must live as long as either command can be triggered, since the
    // handlers use the pointer unchecked.
    FChart = Chart;
    FitAll1->OnClick = Handler(this, &TZoomCommands::FitAll1Click);
    ZoomBack1->OnClick = Handler(this, &TZoomCommands::ZoomBack1Click);
}

void TZoomCommands::FitAll1Click(QObject *)
{
    FChart->FitAll();
}

void TZoomCommands::ZoomBack1Click(QObject *)
{
    FChart->ZoomBack();
}
