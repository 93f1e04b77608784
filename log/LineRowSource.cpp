#include "log/LineRowSource.h"

#include "log/LineReader.h"

#include <algorithm>

namespace {

// Lines per block: enough to make the hand-over per block rare next to the rows.
constexpr std::size_t RowsPerBlock = 1024;

} // namespace

TLineRowSource::TLineRowSource(TLineReader &Reader, const TRecordFormat &Format, int ChannelCount,
                               std::int64_t MaxRows)
    : FReader(Reader)
    , FFormat(Format)
    , FChannelCount(std::max(ChannelCount, 0))
    , FRowsLeft(MaxRows)
{
    FBlock.Converted = true;
}

// Reads lines into the block until it is full or the rows end; a failure to read ends the rows
// after the lines read, a failure to convert with the failing line.
const TRowBlock *TLineRowSource::Next()
{
    if (FBlock.Last)
        return nullptr;
    TRowBlock &block = FBlock;
    block.Lines = 0;
    block.Times.resize(RowsPerBlock);
    block.Values.resize(RowsPerBlock * static_cast<std::size_t>(FChannelCount));
    block.Consumed.resize(RowsPerBlock);
    std::string_view line;
    TRowFailure failure;
    bool converting = false;
    try {
        while (block.Lines < RowsPerBlock) {
            if (FRowsLeft <= 0 || !FReader.NextLine(line)) {
                block.Last = true;
                break;
            }
            --FRowsLeft;
            const std::size_t r = block.Lines++;
            block.Consumed[r] = FReader.Consumed();
            converting = true;
            FFormat.ParseRow(line, FChannelCount, block.Times[r],
                             block.Values.data() + r * static_cast<std::size_t>(FChannelCount),
                             failure);
            converting = false;
        }
    } catch (...) {
        // A line that failed to convert is one of the lines; one that failed to read is not.
        if (converting) {
            block.FailedStored = failure.Stored;
            block.FailedField = failure.Field;
        }
        block.Error = std::current_exception();
        block.Last = true;
    }
    return &block;
}
