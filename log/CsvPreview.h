#pragma once
// The first rows of a delimited log as an import with given options would read them: for the
// import dialog's preview.

#include "log/CsvOptions.h"
#include "platform/Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>
#include <vector>

struct TPreviewRow
{
    std::int64_t Line = 0;
    QStringList Texts;  // the record's fields as split (every field, not only the read ones)
    TDateTime Time = 0; // when TimeOk
    bool TimeOk = false;
    std::vector<Single> Values; // one per channel (NaN for an empty field)
    int FailedColumn = -1;      // the field that made the row rejected, or -1
    QString Reason;             // why, when rejected
};

struct TCsvPreview
{
    QStringList Names;        // one per channel
    QStringList Units;        // one per channel (empty without a units row)
    std::vector<int> Columns; // the field of each channel
    int FieldCount = 0;
    std::vector<TPreviewRow> Rows;
    QString Error; // options that do not fit the file (as TCsvImport raises it)
};

// The first MaxRows data rows of Head (a file's first bytes) read with Options.
TCsvPreview PreviewCsv(std::string_view Head, const TCsvOptions &Options, int MaxRows = 50);
