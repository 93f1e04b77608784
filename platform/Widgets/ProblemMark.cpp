/*
 * Saves a field's tool tip and palette when a problem first appears and restores both when it
 * clears.
 */
#include "platform/Widgets/ProblemMark.h"

#include <QWidget>

void TProblemMark::Set(QWidget *Field, const QString &Message)
{
    if (Message == FProblem)
        return;
    // Skipped when one message replaces another, or the red palette would be saved as the field's
    // own.
    if (FProblem.isEmpty()) {
        FOwnToolTip = Field->toolTip();
        FOwnPalette = Field->palette();
    }
    FProblem = Message;
    if (FProblem.isEmpty()) {
        Field->setPalette(FOwnPalette);
        Field->setToolTip(FOwnToolTip);
        return;
    }
    QPalette marked = FOwnPalette;
    marked.setColor(QPalette::Text, Qt::red);
    Field->setPalette(marked);
    Field->setToolTip(FProblem);
}
