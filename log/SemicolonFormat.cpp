/*
 * Reads semicolon rows through TRecordParser, singly or in blocks from a second thread, with the
 * same separator both ways.
 */
#include "log/SemicolonFormat.h"

#include "log/RecordParser.h"
#include "log/RowBlockReader.h"

TSemicolonFormat::TSemicolonFormat(QChar Separator)
    : FSeparator(Separator)
{
}

QStringList TSemicolonFormat::ChannelNames(const QString &Header) const
{
    return TRecordParser::ChannelNames(Header);
}

void TSemicolonFormat::ParseRow(std::string_view Row, int ChannelCount, TDateTime &Time,
                                Single *Values, TRowFailure &Failure) const
{
    const TRecordParser parser(ChannelCount, FSeparator);
    Failure = {};
    try {
        parser.ParseRow(Row, [&](int chan, TDateTime time, Single value) {
            // Set only along with a value, so a row without channels leaves Time as it was.
            Time = time;
            Values[chan] = value;
            Failure.Stored = chan + 1;
        });
    } catch (...) {
        // The exception does not carry the field, so the row is scanned again: "1;2;x" with two
        // channels gives Stored 1, Field 2.
        Failure.Field = parser.FailingField(Row);
        throw;
    }
}

std::unique_ptr<TRowSource> TSemicolonFormat::ReadRows(TLineReader &Reader, int ChannelCount,
                                                       std::int64_t MaxRows) const
{
    return std::make_unique<TRowBlockReader>(Reader, TRecordParser(ChannelCount, FSeparator),
                                             MaxRows);
}
