/*
 * Reads the first records of a log's text as an import with the same options would, and keeps the
 * rejected ones along with their reason. The layout is worked out from the head first, and the row
 * converter is built from it; if either step raises an exception, its message is the whole result.
 * A row reader then splits the text from the data offset on, and each record that is not blank
 * becomes one preview row.
 */
#include "log/CsvPreview.h"

#include "log/CsvDetector.h"
#include "log/CsvLayout.h"
#include "log/CsvRowConverter.h"
#include "log/CsvRowReader.h"
#include "log/FileText.h"
#include "platform/Exception.h"

#include <optional>

namespace {

TPreviewRow PreviewRow(const TCsvRecord &Record, const TCsvRowConverter &Converter,
                       const TCsvOptions &Options)
{
    TPreviewRow row;
    row.Line = Record.Line;
    for (const std::string_view field : Record.Fields)
        row.Texts << DecodeFileText(field);
    // Convert writes one Single per channel through a bare pointer, so the room must exist before
    // the call.
    row.Values.resize(static_cast<std::size_t>(Converter.Channels()));
    TCsvFailure failure;
    if (Converter.Convert(Record, row.Time, row.Values.data(), failure)) {
        row.TimeOk = true;
        return row;
    }
    row.FailedColumn = failure.Column;
    row.Reason = failure.Reason;
    // The time is read before the values: a value that failed had a time.
    row.TimeOk = failure.Column >= 0 && failure.Column != Options.TimeColumn
        && failure.Column != Options.DateColumn;
    return row;
}

} // namespace

TCsvPreview PreviewCsv(std::string_view Head, const TCsvOptions &Options, int MaxRows)
{
    TCsvPreview preview;
    // A head as long as the detector's sample may be a file's first bytes only.
    const bool whole = Head.size() < TCsvDetector::SampleBytes;
    // Both are built inside the try block but used after it, hence the optionals.
    std::optional<TCsvLayout> layout;
    std::optional<TCsvRowConverter> converter;
    try {
        layout.emplace(Head, Options, true);
        converter.emplace(Options, *layout);
    } catch (const Exception &e) {
        preview.Error = e.Message();
        return preview;
    }
    preview.Names = layout->Names;
    preview.Units = layout->Units;
    preview.Columns = layout->Columns;
    preview.FieldCount = layout->FieldCount;
    const std::string_view data = Head.substr(static_cast<std::size_t>(layout->DataOffset));
    // Given the layout's line and offset, the reader numbers rows by their place in the head, not
    // in the data part.
    TCsvRowReader reader(data, Options.Separator, Options.Quoting, layout->DataLine,
                         layout->DataOffset);
    TCsvRecord record;
    // Only rows kept count towards MaxRows: rejected rows do, blank records do not.
    while (static_cast<int>(preview.Rows.size()) < MaxRows && reader.Next(record)) {
        if (record.TextEnd && !whole)
            break; // cut by the end of the head
        if (!record.Blank())
            preview.Rows.push_back(PreviewRow(record, *converter, Options));
    }
    return preview;
}
