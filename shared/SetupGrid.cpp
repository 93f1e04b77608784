/*
 * Places captions and controls in a grid of three columns, with FLine as the next free row. Finish
 * comes last, because it stretches whichever row FLine has reached.
 */
#include "shared/SetupGrid.h"

#include <QGridLayout>
#include <QLabel>

TSetupGrid::TSetupGrid(QWidget *Panel)
    : FPanel(Panel)
    , FGrid(new QGridLayout(Panel))
{
}

void TSetupGrid::AddRow(const QString &Caption, QWidget *Control, QWidget *Extra)
{
    if (!Caption.isEmpty())
        FGrid->addWidget(new QLabel(Caption, FPanel), FLine, 0);
    // Without Extra the control spans columns 1 and 2.
    FGrid->addWidget(Control, FLine, 1, 1, Extra ? 1 : 2);
    if (Extra)
        FGrid->addWidget(Extra, FLine, 2);
    ++FLine;
}

void TSetupGrid::AddStackedRow(const QString &Caption, QWidget *Control)
{
    FGrid->addWidget(new QLabel(Caption, FPanel), FLine++, 0, 1, 3);
    FGrid->addWidget(Control, FLine++, 0, 1, 3);
}

void TSetupGrid::Finish()
{
    FGrid->setRowStretch(FLine, 1);
    FGrid->setColumnStretch(1, 1);
}
