#include "log/CsvRecordFormat.h"

#include "log/CsvBlockReader.h"
#include "log/CsvRowReader.h"
#include "log/LineReader.h"
#include "platform/Exception.h"

#include <algorithm>

namespace {

bool IsBlankByte(char c, char Separator)
{
    return c == ' ' || (c == '\t' && Separator != '\t');
}

// A space separator stands for runs of spaces and tabs.
bool IsSeparator(char c, char Separator)
{
    return c == Separator || (Separator == ' ' && c == '\t');
}

// Where a quote may open a field, inside one, and just after a quote inside one (the field's
// end, or the first half of a doubled quote).
enum TQuoteState { qsFieldStart = 0, qsUnquoted, qsQuoted, qsQuoteInQuoted, qsClosed };

} // namespace

TCsvRecordFormat::TCsvRecordFormat(const TCsvOptions &Options, const TCsvLayout &Layout)
    : TCsvRecordFormat(Options)
{
    FLayout.emplace(Layout);
    FConverter.emplace(FOptions, *FLayout);
}

TCsvRecordFormat::TCsvRecordFormat(const TCsvOptions &Options)
    : FOptions(Options)
    , FHeaderOptions(Options)
{
    FHeaderOptions.SkipLines = 0;
    FHeaderOptions.UnitsRow = false;
}

std::unique_ptr<TCsvRecordFormat> TCsvRecordFormat::ForFile(const QString &FileName,
                                                            const TCsvOptions &Options)
{
    const TLineReader file(FileName);
    const std::int64_t size = file.FileSize();
    // A megabyte, or as much more as the records before the data take.
    for (std::int64_t bytes = std::int64_t {1} << 20;; bytes *= 4) {
        std::string head(static_cast<std::size_t>(std::min(bytes, size)), '\0');
        TCsvBlockReader::ReadAt(file.Handle(), head.data(), head.size(), 0);
        const TCsvLayout layout(head, Options, bytes >= size);
        if (layout.Complete())
            return std::make_unique<TCsvRecordFormat>(Options, layout);
    }
}

QStringList TCsvRecordFormat::GivenNames() const
{
    return FOptions.HeaderRow || !FLayout ? QStringList() : FLayout->Names;
}

QStringList TCsvRecordFormat::ChannelNames(const QString &Header) const
{
    const QByteArray bytes = Header.toUtf8();
    TCsvLayout layout(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                      FHeaderOptions, true);
    if (!FLayout) {
        FLayout.emplace(std::move(layout));
        FConverter.emplace(FOptions, *FLayout);
        return FLayout->Names;
    }
    return layout.Names;
}

void TCsvRecordFormat::ParseRow(std::string_view Row, int ChannelCount, TDateTime &Time,
                                Single *Values, TRowFailure &Failure) const
{
    if (!FConverter || FConverter->Channels() != ChannelCount)
        throw EConvertError(QStringLiteral("The record's fields are not known"));
    // Offset 1: a row is never the file's start, where a byte-order mark would be passed over.
    TCsvRowReader reader(Row, FOptions.Separator, FOptions.Quoting, 1, 1);
    TCsvRecord record;
    if (!reader.Next(record))
        record = {};
    TCsvFailure failure;
    if (!FConverter->Convert(record, Time, Values, failure)) {
        Failure.Field = failure.Column;
        throw EConvertError(failure.Reason);
    }
}

bool TCsvRecordFormat::IsBlank(std::string_view Record) const
{
    for (const char c : Record)
        if (!IsBlankByte(c, FOptions.Separator))
            return false;
    return true;
}

// Follows the quoting as the record reader splits fields: only a quote where a field starts
// (blanks before it aside) opens a quoted field, and a doubled quote inside one is text.
bool TCsvRecordFormat::GoesOn(std::string_view Line, int &State) const
{
    if (!FOptions.Quoting)
        return false;
    const char separator = FOptions.Separator;
    int state = State;
    for (const char c : Line) {
        switch (state) {
        case qsFieldStart:
            if (c == '"')
                state = qsQuoted;
            else if (!IsSeparator(c, separator) && !IsBlankByte(c, separator))
                state = qsUnquoted;
            break;
        case qsUnquoted:
        case qsClosed:
            if (IsSeparator(c, separator))
                state = qsFieldStart;
            break;
        case qsQuoted:
            if (c == '"')
                state = qsQuoteInQuoted;
            break;
        case qsQuoteInQuoted:
            state = c == '"' ? qsQuoted : IsSeparator(c, separator) ? qsFieldStart : qsClosed;
            break;
        }
    }
    State = state;
    return state == qsQuoted;
}
