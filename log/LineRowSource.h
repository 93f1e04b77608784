#pragma once
// The data rows of a log read and converted one line after another on the caller's thread, by
// any record format's ParseRow: the rows of a format without a faster reader of its own.

#include "log/RecordFormat.h"
#include "log/RowSource.h"

class TLineRowSource final : public TRowSource
{
public:
    // At most MaxRows lines of Reader, each of ChannelCount channels, converted by Format; both
    // must outlive this object.
    TLineRowSource(TLineReader &Reader, const TRecordFormat &Format, int ChannelCount,
                   std::int64_t MaxRows);

    const TRowBlock *Next() override;

private:
    TLineReader &FReader;
    const TRecordFormat &FFormat;
    const int FChannelCount;
    std::int64_t FRowsLeft;
    TRowBlock FBlock;
};
