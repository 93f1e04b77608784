/*
 * Supplies the line-by-line defaults: a format that overrides none of them has no blank records
 * and no record that spans a line break.
 */
#include "log/RecordFormat.h"

#include "log/LineRowSource.h"

std::unique_ptr<TRowSource> TRecordFormat::ReadRows(TLineReader &Reader, int ChannelCount,
                                                    std::int64_t MaxRows) const
{
    return std::make_unique<TLineRowSource>(Reader, *this, ChannelCount, MaxRows);
}

bool TRecordFormat::IsBlank(std::string_view) const
{
    return false;
}

bool TRecordFormat::GoesOn(std::string_view, int &) const
{
    return false;
}
