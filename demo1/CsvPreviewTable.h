#pragma once
// The import dialog's preview as texts: what each cell of its table shows, and which cells hold
// what made a row rejected.

#include "log/CsvOptions.h"
#include "platform/Types.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TCsvPreview;

struct TPreviewCell
{
    QString Text;
    QString Problem; // why the row is rejected, in the cell to blame; empty elsewhere
};

struct TCsvPreviewTable
{
    // "Line", "Time", then each channel's name, with its unit in brackets on a second line.
    QStringList Headers;
    std::vector<std::vector<TPreviewCell>> Rows; // one cell per header
};

// The time as the viewer writes times: the short date, a blank and the long time in the
// regional formats, then the milliseconds after the regional decimal separator unless 0.
QString PreviewTimeText(TDateTime Time);

// The table for Preview, read with Options. A row read shows its time and each channel's value
// (a gap empty); a rejected row shows its values as written (its time as read, when it reads),
// and its reason in the cell of the field to blame, or in its line's cell when no shown field
// is to blame.
TCsvPreviewTable CsvPreviewTable(const TCsvPreview &Preview, const TCsvOptions &Options);
