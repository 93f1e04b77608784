#include "demo1/RowBlockReader.h"

#include <algorithm>

namespace {

// A block ends at this many values or this much text, whichever comes first: a few hundred
// kilobytes per block keeps the blocks in flight in the cache and the hand-overs (one lock
// each) rare next to the rows.
constexpr std::size_t ValuesPerBlock = std::size_t {1} << 15;
constexpr std::size_t MaxRowsPerBlock = 8192;
constexpr std::size_t TextPerBlock = std::size_t {1} << 20;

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
    if (FEnded)
        return nullptr;
    TRowBlock *block;
    {
        std::unique_lock lock(FMutex);
        FReleased = FTaken; // the block handed out before may be filled again
        FChanged.notify_all();
        while (FPublished <= FTaken) {
            FCallerWaiting = true;
            FChanged.wait(lock);
        }
        FCallerWaiting = false;
        block = &FBlocks[FTaken % BlockCount];
        ++FTaken;
    }
    if (!block->Converted)
        Convert(*block);
    FEnded = block->Last;
    return block;
}

void TRowBlockReader::Run()
{
    std::int64_t rows = 0;
    while (TRowBlock *block = FreeBlock()) {
        Read(*block, rows);
        if (!CallerWaiting())
            Convert(*block);
        const bool last = block->Last;
        Publish();
        if (last)
            return;
    }
}

// Whether the caller waits for a block. Then it gets the next block unconverted and converts
// it itself while this thread reads on; otherwise this thread converts it. So whichever thread
// has less to do takes on more of the converting.
bool TRowBlockReader::CallerWaiting()
{
    const std::lock_guard lock(FMutex);
    return FCallerWaiting;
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

// Reads lines into block until it is full or the rows end; a failure to read ends the rows
// after the lines read. Never throws.
void TRowBlockReader::Read(TRowBlock &block, std::int64_t &rows)
{
    block.Lines = 0;
    block.FailedStored = -1;
    block.Error = nullptr;
    block.Last = false;
    block.Converted = false;
    block.Text.clear();
    block.LineEnds.clear();
    try {
        block.Consumed.resize(FRowsPerBlock);
        std::string_view line;
        while (block.Lines < FRowsPerBlock && block.Text.size() < TextPerBlock) {
            if (rows >= FMaxRows || !FReader.NextLine(line)) {
                block.Last = true;
                return;
            }
            ++rows;
            block.Text += line;
            block.LineEnds.push_back(block.Text.size());
            block.Consumed[block.Lines++] = FReader.Consumed();
        }
    } catch (...) {
        block.Error = std::current_exception();
        block.Last = true;
    }
}

// Converts the lines of block up to the first that fails, which then ends the rows (it comes
// before any failure to read after the block's lines). Never throws.
void TRowBlockReader::Convert(TRowBlock &block) const
{
    const int fields = FParser.FieldCount();
    std::size_t r = 0;
    int stored = -1; // channels of line r stored so far; -1 outside a line
    try {
        block.Times.resize(block.Lines);
        block.Values.resize(block.Lines * static_cast<std::size_t>(std::max(fields, 0)));
        for (std::size_t start = 0; r < block.Lines; ++r) {
            const std::size_t end = block.LineEnds[r];
            const std::string_view line(block.Text.data() + start, end - start);
            start = end;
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
        block.Lines = stored >= 0 ? r + 1 : 0;
        block.FailedStored = stored;
        block.Error = std::current_exception();
        block.Last = true;
    }
    block.Converted = true;
}
