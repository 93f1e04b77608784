#include "demo1/RowBlockReader.h"

#include <algorithm>

namespace {

// Values per block: a few hundred kilobytes per block keeps the blocks in flight in the cache
// and the hand-overs (one lock each) rare next to the rows.
constexpr std::size_t ValuesPerBlock = std::size_t {1} << 15;
constexpr std::size_t MaxRowsPerBlock = 8192;

std::size_t RowsPerBlock(int fieldCount)
{
    const std::size_t perRow = static_cast<std::size_t>(std::max(fieldCount, 0)) + 1;
    return std::clamp<std::size_t>(ValuesPerBlock / perRow, 1, MaxRowsPerBlock);
}

} // namespace

TRowBlockReader::TRowBlockReader(TLineReader &Reader, const TRecordParser &Parser,
                                 std::int64_t MaxRows)
    : FReader(Reader)
    , FParser(Parser)
    , FMaxRows(MaxRows)
    , FRowsPerBlock(RowsPerBlock(Parser.FieldCount()))
    , FThread(&TRowBlockReader::Run, this)
{
}

TRowBlockReader::~TRowBlockReader()
{
    {
        const std::lock_guard lock(FMutex);
        FStop = true;
    }
    FChanged.notify_all();
    FThread.join();
}

const TRowBlock *TRowBlockReader::Next()
{
    std::unique_lock lock(FMutex);
    FReleased = FTaken; // the block handed out before may be filled again
    FChanged.notify_all();
    if (FEnded)
        return nullptr;
    FChanged.wait(lock, [this] { return FPublished > FTaken; });
    const TRowBlock &block = FBlocks[FTaken % BlockCount];
    ++FTaken;
    FEnded = block.Last;
    return &block;
}

void TRowBlockReader::Run()
{
    std::int64_t rows = 0;
    while (TRowBlock *block = FreeBlock()) {
        Fill(*block, rows);
        const bool last = block->Last;
        Publish();
        if (last)
            return;
    }
}

// Waits until the block after the published ones is free; nullptr when stopped.
TRowBlock *TRowBlockReader::FreeBlock()
{
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [this] { return FStop || FPublished - FReleased < BlockCount; });
    return FStop ? nullptr : &FBlocks[FPublished % BlockCount];
}

void TRowBlockReader::Publish()
{
    {
        const std::lock_guard lock(FMutex);
        ++FPublished;
    }
    FChanged.notify_all();
}

// Reads and converts lines into block until it is full, the rows end or one fails. Never
// throws: a failure travels in the block.
void TRowBlockReader::Fill(TRowBlock &block, std::int64_t &rows)
{
    const int fields = FParser.FieldCount();
    block.Lines = 0;
    block.FailedStored = -1;
    block.Error = nullptr;
    block.Last = false;
    int stored = -1; // channels of the current line stored so far; -1 while reading
    try {
        block.Times.resize(FRowsPerBlock);
        block.Values.resize(FRowsPerBlock * static_cast<std::size_t>(std::max(fields, 0)));
        block.Consumed.resize(FRowsPerBlock);
        std::string_view line;
        while (block.Lines < FRowsPerBlock) {
            if (rows >= FMaxRows || !FReader.NextLine(line)) {
                block.Last = true;
                return;
            }
            ++rows;
            const std::size_t r = block.Lines++;
            block.Consumed[r] = FReader.Consumed();
            TDateTime &time = block.Times[r];
            Single *const values = block.Values.data() + r * static_cast<std::size_t>(fields);
            stored = 0;
            FParser.ParseRow(line, [&](int chan, TDateTime t, Single value) {
                time = t;
                values[chan] = value;
                stored = chan + 1;
            });
            stored = -1;
        }
    } catch (...) {
        block.Error = std::current_exception();
        block.FailedStored = stored;
        block.Last = true;
    }
}
