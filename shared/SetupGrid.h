#pragma once
// The rows of a setup panel: a caption, then a control across the rest of the row, or a control
// and a second one beside it.

#include <QString>

class QGridLayout;
class QWidget;

class TSetupGrid
{
public:
    // Lays the rows out on Panel.
    explicit TSetupGrid(QWidget *Panel);

    QGridLayout *Layout() const { return FGrid; }

    // A row; an empty Caption leaves the caption's cell empty.
    void AddRow(const QString &Caption, QWidget *Control, QWidget *Extra = nullptr);
    // The caption on a row of its own, then Control across the whole width below it: for a
    // field whose text is longer than a row leaves room for.
    void AddStackedRow(const QString &Caption, QWidget *Control);
    // After the last row: height left over goes below the rows, width to the controls.
    void Finish();

private:
    QWidget *FPanel;
    QGridLayout *FGrid;
    int FLine = 0;
};
