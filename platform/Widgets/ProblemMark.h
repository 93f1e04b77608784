#pragma once
// The mark of a field whose text cannot be used: the text in red and the reason as the field's
// tool tip. Taking the mark away gives the field its own colours and tool tip back.

#include <QPalette>
#include <QString>

class QWidget;

class TProblemMark
{
public:
    // Marks Field with Message; an empty Message takes the mark away. Nothing changes when
    // Message is the one already shown.
    void Set(QWidget *Field, const QString &Message);
    const QString &Problem() const { return FProblem; }

private:
    QString FProblem;
    QString FOwnToolTip;
    QPalette FOwnPalette;
};
