/*
 * Shows rejected rows as a read-only table under a summary text. SetReport unpacks a report and
 * hands it to SetRows, which writes the label and passes the rows to the model; the view then asks
 * the model for each cell through data. The model keeps its own rows, so a later change to the
 * report reaches the table only through another SetRows.
 */
#include "demo1/TRejectedRowsDialog.h"

#include "log/CsvImport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

enum { LineColumn, OffsetColumn, FieldColumn, ReasonColumn, ColumnCount };

} // namespace

void TRejectedRowsModel::SetRows(std::vector<TRejectedRow> Rows)
{
    // The reset pair makes an attached view drop its old indexes and read the row count again;
    // rows swapped without it would leave the view working with the previous size.
    beginResetModel();
    FRows = std::move(Rows);
    endResetModel();
}

int TRejectedRowsModel::rowCount(const QModelIndex &Parent) const
{
    // A table's cells have no children, so a valid parent gets 0, as Qt expects of a flat model.
    return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TRejectedRowsModel::columnCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : ColumnCount;
}

QVariant TRejectedRowsModel::data(const QModelIndex &Index, int Role) const
{
    if (!Index.isValid() || Index.row() >= rowCount())
        return {};
    const TRejectedRow &row = FRows[static_cast<std::size_t>(Index.row())];
    // The numeric columns line up on the right; the reason falls through to the empty answer below
    // and keeps the view's default alignment.
    if (Role == Qt::TextAlignmentRole && Index.column() != ReasonColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // The tool tip repeats the cell's text, so a reason too long for its column can still be read.
    if (Role != Qt::DisplayRole && Role != Qt::ToolTipRole)
        return {};
    switch (Index.column()) {
    case LineColumn:
        return QString::number(row.Line);
    case OffsetColumn:
        return QString::number(row.Offset);
    case FieldColumn:
        // Column counts from 0 and is shown from 1, so 2 reads "3"; a negative value means no
        // field and reads "-".
        return row.Column >= 0 ? QString::number(row.Column + 1) : QStringLiteral("-");
    default:
        return row.Reason;
    }
}

QVariant TRejectedRowsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    static const char *const names[ColumnCount] = {"Line", "Byte offset", "Field", "Reason"};
    return Section >= 0 && Section < ColumnCount ? QString::fromLatin1(names[Section]) : QVariant();
}

TRejectedRowsDialog::TRejectedRowsDialog(QWidget *Parent)
    : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Rejected rows"));
    auto *column = new QVBoxLayout(this);
    lblSummary = new QLabel(this);
    lblSummary->setWordWrap(true);
    column->addWidget(lblSummary);
    FModel = new TRejectedRowsModel(this);
    tvRows = new QTableView(this);
    tvRows->setModel(FModel);
    tvRows->verticalHeader()->hide();
    tvRows->horizontalHeader()->setStretchLastSection(true);
    tvRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    column->addWidget(tvRows, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close carries the reject role in a button box, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    column->addWidget(buttons);
    resize(640, 420);
}

void TRejectedRowsDialog::SetReport(const TCsvReport &Report)
{
    SetRows(Report.Summary(), Report.RejectedRows, Report.Rejected);
}

void TRejectedRowsDialog::SetRows(const QString &Summary, std::vector<TRejectedRow> Rows,
                                  std::int64_t Count)
{
    QString text = Summary;
    // Count may exceed the rows handed over: with 5000 rejected and 1000 in Rows, the text adds
    // "The first 1000 are listed." The size has to be read here, before Rows is moved into the
    // model.
    if (static_cast<std::size_t>(Count) > Rows.size())
        text += QStringLiteral("\nThe first %1 are listed.").arg(Rows.size());
    lblSummary->setText(text);
    FModel->SetRows(std::move(Rows));
    tvRows->resizeColumnsToContents();
}
