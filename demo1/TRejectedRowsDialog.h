#pragma once
// The rows of a delimited log that its import left out: line, byte offset, field and reason,
// one row each, for finding them in the file. Not modal: the chart stays usable beside it.

#include "log/CsvImport.h"

#include <QAbstractTableModel>
#include <QDialog>

class QLabel;
class QTableView;

// The rejected rows of a report as a table (a helper of TRejectedRowsDialog): fields and lines
// as the user counts them, from 1.
class TRejectedRowsModel final : public QAbstractTableModel
{
public:
    explicit TRejectedRowsModel(QObject *Parent = nullptr)
        : QAbstractTableModel(Parent)
    {
    }
    void SetReport(const TCsvReport &Report);
    int rowCount(const QModelIndex &Parent = {}) const override;
    int columnCount(const QModelIndex &Parent = {}) const override;
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation,
                        int Role = Qt::DisplayRole) const override;

private:
    std::vector<TRejectedRow> FRows;
};

class TRejectedRowsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TRejectedRowsDialog(QWidget *Parent = nullptr);
    // Shows the rejected rows of Report, with its summary above them.
    void SetReport(const TCsvReport &Report);

    QLabel *lblSummary;
    QTableView *tvRows;

private:
    TRejectedRowsModel *FModel;
};
