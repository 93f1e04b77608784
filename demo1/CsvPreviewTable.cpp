/*
 * Turns a parsed CSV preview into header and cell texts. CsvPreviewTable builds the headers, then
 * RowCells fills each row in the same column order, choosing between converted values and the
 * texts as written, and attaches a rejected row's reason to one cell.
 */
#include "demo1/CsvPreviewTable.h"

#include "log/CsvPreview.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Regional.h"

#include <cmath>

namespace {

// Channel c sits in cell FirstValueCell + c, so this order must match the headers that
// CsvPreviewTable writes.
enum { LineCell, TimeCell, FirstValueCell };

QString HeaderText(const TCsvPreview &Preview, int Chan)
{
    // A channel without an entry yields an empty text here, and its header is then the name alone.
    const QString unit = Preview.Units.value(Chan);
    const QString name = Preview.Names.value(Chan);
    return unit.isEmpty() ? name : name + QStringLiteral("\n[") + unit + u']';
}

// The cell that holds Field of a rejected row, or the line's cell.
std::size_t BlamedCell(const TCsvPreview &Preview, const TCsvOptions &Options, int Field)
{
    // A negative DateColumn means there is no date field; testing Field first keeps a negative
    // Field from matching it.
    if (Field >= 0 && (Field == Options.TimeColumn || Field == Options.DateColumn))
        return TimeCell;
    // Columns holds field numbers of the file, not table columns: with Columns {2, 5}, field 5 is
    // found at c = 1 and gives cell 3.
    for (std::size_t c = 0; c < Preview.Columns.size(); ++c)
        if (Field >= 0 && Preview.Columns[c] == Field)
            return FirstValueCell + c;
    return LineCell;
}

// The time's text as written, for a time that does not read: the date's field, a blank and the
// time's, or the time's alone.
QString WrittenTime(const TPreviewRow &Row, const TCsvOptions &Options)
{
    const QString time = Row.Texts.value(Options.TimeColumn);
    if (Options.DateColumn < 0)
        return time;
    return Row.Texts.value(Options.DateColumn) + u' ' + time;
}

std::vector<TPreviewCell> RowCells(const TCsvPreview &Preview, const TCsvOptions &Options,
                                   const TPreviewRow &Row)
{
    std::vector<TPreviewCell> cells(FirstValueCell + Preview.Columns.size());
    cells[LineCell].Text = QString::number(Row.Line);
    const bool rejected = !Row.Reason.isEmpty();
    cells[TimeCell].Text = Row.TimeOk ? PreviewTimeText(Row.Time) : WrittenTime(Row, Options);
    for (std::size_t c = 0; c < Preview.Columns.size(); ++c) {
        QString &text = cells[FirstValueCell + c].Text;
        // A row with fewer values than columns falls back to the written text for the rest, which
        // also keeps the index below in range. A NaN matches neither branch and leaves its cell
        // empty.
        if (rejected || c >= Row.Values.size())
            text = Row.Texts.value(Preview.Columns[c]);
        else if (!std::isnan(Row.Values[c]))
            text = SingleToStr(Row.Values[c]);
    }
    if (rejected)
        cells[BlamedCell(Preview, Options, Row.FailedColumn)].Problem = Row.Reason;
    return cells;
}

} // namespace

QString PreviewTimeText(TDateTime Time)
{
    QString text = DateToStr(Time) + u' ' + TimeToStr(Time);
    // The milliseconds are compared as text, so the zeros must stay: 50 ms is appended as 050.
    const QString ms = FormatDateTime(QStringLiteral("zzz"), Time);
    if (ms != QLatin1String("000"))
        text += Regional().DecimalSeparator + ms;
    return text;
}

TCsvPreviewTable CsvPreviewTable(const TCsvPreview &Preview, const TCsvOptions &Options)
{
    TCsvPreviewTable table;
    table.Headers << QStringLiteral("Line") << QStringLiteral("Time");
    for (int c = 0; c < static_cast<int>(Preview.Columns.size()); ++c)
        table.Headers << HeaderText(Preview, c);
    for (const TPreviewRow &row : Preview.Rows)
        table.Rows.push_back(RowCells(Preview, Options, row));
    return table;
}
