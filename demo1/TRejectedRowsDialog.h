#pragma once
// The rows of a delimited log that its import left out: line, byte offset, field and reason,
// one row each, for finding them in the file. Not modal: the chart stays usable beside it.
// Rows come from a delimited log's import or from a log followed while it is written.

#include "log/RejectedRow.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class QLabel;
class QTableView;
struct TCsvReport;

// The rejected rows of a report as a table (a helper of TRejectedRowsDialog): fields and lines
// as the user counts them, from 1.
class TRejectedRowsModel final : public QAbstractTableModel
{
public:
    explicit TRejectedRowsModel(QObject *Parent = nullptr)
        : QAbstractTableModel(Parent)
    {
    }
    void SetRows(std::vector<TRejectedRow> Rows);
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
    // Shows Rows, the first of Count rejected, with Summary above them.
    void SetRows(const QString &Summary, std::vector<TRejectedRow> Rows, std::int64_t Count);

    QLabel *lblSummary;
    QTableView *tvRows;

private:
    TRejectedRowsModel *FModel;
};
