#include "log/RowBlockReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A block ends at this many values or this much text, whichever comes first: a few hundred
// kilobytes per block keeps the blocks in flight in the cache and the hand-overs (one lock
// each) rare next to the rows.
constexpr std::size_t ValuesPerBlock = std::size_t {1} << 15;
constexpr std::size_t MaxRowsPerBlock = 8192;
constexpr std::size_t TextPerBlock = std::size_t {1} << 20;
// A block being converted looks this often whether the caller has begun to wait for it.
constexpr std::size_t LinesBetweenLooks = 256;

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
        if (FPublished <= FTaken)
            ++FCallerWaits;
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
    std::int64_t waits = 0; // the caller's waits seen
    while (TRowBlock *block = FreeBlock()) {
        Read(*block, rows, !CallerWaited(waits));
        const bool last = block->Last;
        Publish();
        if (last)
            return;
    }
}

// Whether the caller has waited for a block since this was last asked (Seen: the waits seen
// then). Then it gets the next block unconverted and converts it itself while this thread reads
// on; otherwise this thread converts the block as it reads it, and ends it early once the
// caller begins to wait. So whichever thread has less to do takes on more of the converting.
// (Asking only whether the caller waits now would miss one that has just been handed a block
// and not yet come back for the next, and leave it idle.)
bool TRowBlockReader::CallerWaited(std::int64_t &Seen) const
{
    const std::int64_t waits = FCallerWaits.load();
    const bool waited = waits != Seen;
    Seen = waits;
    return waited;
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

// Stores the channels of line r into block, counting them in stored.
auto TRowBlockReader::StoreInto(TRowBlock &block, std::size_t r, int &stored) const
{
    TDateTime &time = block.Times[r];
    Single *const values = block.Values.data() + r * static_cast<std::size_t>(FParser.FieldCount());
    return [&time, values, &stored](int chan, TDateTime t, Single value) {
        time = t;
        values[chan] = value;
        stored = chan + 1;
    };
}

// Reads lines into block until it is full or the rows end, converting each as it is read or
// keeping its text for Convert; a failure to read ends the rows after the lines read, a failure
// to convert with the failing line. Never throws.
void TRowBlockReader::Read(TRowBlock &block, std::int64_t &rows, bool convert)
{
    block.Lines = 0;
    block.FailedStored = -1;
    block.FailedField = -1;
    block.Error = nullptr;
    block.Last = false;
    block.Converted = convert;
    block.Text.clear();
    block.LineEnds.clear();
    int stored = -1; // channels of the line being converted stored so far; -1 outside one
    try {
        block.Consumed.resize(FRowsPerBlock);
        if (convert)
            SizeSamples(block, FRowsPerBlock);
        std::string_view line;
        for (std::size_t text = 0; block.Lines < FRowsPerBlock && text < TextPerBlock;) {
            if (rows < FMaxRows && convert && ConvertRun(block, rows, text, stored)) {
                if (EndEarly(block))
                    return;
                continue;
            }
            if (rows < FMaxRows && !convert && CopyRun(block, rows, text))
                continue;
            if (rows >= FMaxRows || !FReader.NextLine(line)) {
                block.Last = true;
                return;
            }
            ++rows;
            text += line.size();
            const std::size_t r = block.Lines++;
            block.Consumed[r] = FReader.Consumed();
            if (convert) {
                ConvertLine(block, r, line, stored);
                if (EndEarly(block))
                    return;
            } else {
                block.Text += line;
                block.LineEnds.push_back(block.Text.size());
                block.Text += '\n'; // as the lines of a run
            }
        }
    } catch (...) {
        // A line that failed to convert is one of the lines; one that failed to read is not.
        Fail(block, block.Lines, stored);
    }
}

// Converts lines straight from the reader's buffer while it holds plain whole lines, up to the
// block's limits and the next look whether the caller waits; false when it holds none.
bool TRowBlockReader::ConvertRun(TRowBlock &block, std::int64_t &rows, std::size_t &text,
                                 int &stored)
{
    const std::string_view run = FReader.PeekLines();
    if (run.empty())
        return false;
    const char *p = run.data();
    const char *const last = p + run.size();
    const std::int64_t consumed = FReader.Consumed(); // where run starts in the file
    std::int64_t lines = 0;
    do {
        const char *const row = p;
        const std::size_t r = block.Lines++;
        ++rows;
        ++lines;
        try {
            stored = 0;
            FParser.ParseRowAt(p, last, StoreInto(block, r, stored));
            stored = -1;
        } catch (...) {
            // The run's rows each end in a break: the row's text ends before it.
            const char *const end = RowEnd(row, last);
            block.Consumed[r] = consumed + (end - run.data());
            block.FailedField = FParser.FailingField(
                std::string_view(row, static_cast<std::size_t>(end - 1 - row)));
            throw;
        }
        block.Consumed[r] = consumed + (p - run.data());
        text += static_cast<std::size_t>(p - row - 1);
    } while (p < last && rows < FMaxRows && block.Lines < FRowsPerBlock && text < TextPerBlock
             && block.Lines % LinesBetweenLooks != 0);
    FReader.Take(static_cast<std::size_t>(p - run.data()), lines);
    return true;
}

// Copies the whole lines that the reader's buffer holds into block's text at once, up to the
// block's limits, noting where each ends; false when it holds none. Spares a read of each line
// on its own, which costs as much as converting many of them.
bool TRowBlockReader::CopyRun(TRowBlock &block, std::int64_t &rows, std::size_t &text)
{
    const std::string_view run = FReader.PeekLines();
    if (run.empty())
        return false;
    const std::size_t base = block.Text.size();
    const std::int64_t consumed = FReader.Consumed(); // where run starts in the file
    const auto room = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(FRowsPerBlock - block.Lines), FMaxRows - rows));
    std::size_t lines = 0;
    std::size_t bytes = 0; // of the lines taken, their breaks included
    ForEachBreak(run.data(), run.data() + run.size(), [&](std::size_t at) {
        if (lines == room || text >= TextPerBlock)
            return false;
        text += at - bytes;
        bytes = at + 1;
        block.LineEnds.push_back(base + at);
        block.Consumed[block.Lines + lines++] = consumed + static_cast<std::int64_t>(bytes);
        return true;
    });
    block.Text.append(run.data(), bytes);
    FReader.Take(bytes, static_cast<std::int64_t>(lines));
    block.Lines += lines;
    rows += static_cast<std::int64_t>(lines);
    return true;
}

// Calls Found(offset from First) for each LF in [First, Last) in order, until it answers false.
template<typename Found>
void TRowBlockReader::ForEachBreak(const char *First, const char *Last, Found &&found)
{
    const char *p = First;
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8('\n');
    for (; Last - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, needle)));
             mask; mask &= mask - 1)
            if (!found(static_cast<std::size_t>(p - First) + std::countr_zero(mask)))
                return;
    }
#endif
    for (; p < Last; ++p)
        if (*p == '\n' && !found(static_cast<std::size_t>(p - First)))
            return;
}

// Whether a block being converted ends here: the caller has begun to wait for it and need not
// wait for the rest.
bool TRowBlockReader::EndEarly(const TRowBlock &block) const
{
    return block.Lines % LinesBetweenLooks == 0 && FCallerWaiting.load(std::memory_order_relaxed);
}

// Converts the kept lines of block up to the first that fails, which then ends the rows (it
// comes before any failure to read after the block's lines). Never throws.
void TRowBlockReader::Convert(TRowBlock &block) const
{
    std::size_t r = 0;
    int stored = -1;
    try {
        SizeSamples(block, block.Lines);
        const char *const text = block.Text.data();
        const char *p = text;
        for (; r < block.Lines; ++r) {
            const char *const row = p;
            stored = 0;
            try {
                // The kept lines each end in a break, as the reader's runs.
                FParser.ParseRowAt(p, text + block.Text.size(), StoreInto(block, r, stored));
            } catch (...) {
                block.FailedField = FParser.FailingField(std::string_view(
                    row, static_cast<std::size_t>(text + block.LineEnds[r] - row)));
                throw;
            }
            stored = -1;
        }
    } catch (...) {
        Fail(block, stored < 0 ? 0 : r + 1, stored);
    }
    block.Converted = true;
}

void TRowBlockReader::SizeSamples(TRowBlock &block, std::size_t lines) const
{
    block.Times.resize(lines);
    block.Values.resize(lines * static_cast<std::size_t>(std::max(FParser.FieldCount(), 0)));
}

// Converts line r into block; stored counts its channels stored so far, and is -1 once the
// line is whole. A failure notes the field that failed.
void TRowBlockReader::ConvertLine(TRowBlock &block, std::size_t r, std::string_view line,
                                  int &stored) const
{
    stored = 0;
    try {
        FParser.ParseRow(line, StoreInto(block, r, stored));
    } catch (...) {
        block.FailedField = FParser.FailingField(line);
        throw;
    }
    stored = -1;
}

// The end of the row from row, behind its line break.
const char *TRowBlockReader::RowEnd(const char *row, const char *last)
{
    const auto *lf
        = static_cast<const char *>(std::memchr(row, '\n', static_cast<std::size_t>(last - row)));
    return lf ? lf + 1 : last;
}

// Ends the rows of block with the exception being handled, after lines lines of which the last
// stored only its first stored channels (-1: it is whole, or none failed).
void TRowBlockReader::Fail(TRowBlock &block, std::size_t lines, int stored)
{
    block.Lines = lines;
    block.FailedStored = stored;
    block.Error = std::current_exception();
    block.Last = true;
}
