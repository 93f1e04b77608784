#include "log/CsvBlockReader.h"

#include "log/CsvRowReader.h"
#include "log/LineReader.h"
#include "platform/system/VectorState.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

TCsvBlockReader::TCsvBlockReader(int Fd, std::int64_t Size, std::int64_t Start, std::int64_t Line,
                                 const TCsvOptions &Options, const TCsvRowConverter &Converter)
    : FFd(Fd)
    , FSize(Size)
    , FSeparator(Options.Separator)
    , FQuoting(Options.Quoting)
    , FConverter(Converter)
    , FChannels(static_cast<std::size_t>(Converter.Channels()))
    , FTextStart(Start)
    , FLine(Line)
    , FRead(Start)
    , FThread([this] { Run(); })
{
}

TCsvBlockReader::~TCsvBlockReader()
{
    {
        const std::lock_guard lock(FMutex);
        FStop = true;
    }
    FChanged.notify_all();
    FThread.join();
}

const TCsvBlock *TCsvBlockReader::Next()
{
    std::unique_lock lock(FMutex);
    if (FEnded)
        return nullptr;
    FChanged.wait(lock, [&] { return FPublished > FTaken; });
    const TCsvBlock &block = FBlocks[FTaken++ % BlockCount];
    FEnded = block.Last;
    lock.unlock();
    FChanged.notify_all(); // the block handed out before is free again
    return &block;
}

void TCsvBlockReader::Run()
{
    ClearUpperVectorState();
    for (std::int64_t n = 0;; ++n) {
        {
            // A block is free once the caller took the one after it: Next gives one back per call.
            std::unique_lock lock(FMutex);
            FChanged.wait(lock, [&] { return FStop || n - FTaken < BlockCount - 1; });
            if (FStop)
                return;
        }
        TCsvBlock &block = FBlocks[n % BlockCount];
        Fill(block);
        {
            const std::lock_guard lock(FMutex);
            ++FPublished;
        }
        FChanged.notify_all();
        if (block.Last)
            return;
    }
}

void TCsvBlockReader::Fill(TCsvBlock &Block)
{
    Block.Rows = 0;
    Block.Rejected.clear();
    Block.DataLines = 0;
    Block.BlankLines = 0;
    Block.Error = nullptr;
    Block.Last = false;
    try {
        const auto piece = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(PieceBytes), FSize - FRead));
        if (FText.size() < FTextSize + piece)
            FText.resize(FTextSize + piece);
        ReadAt(FFd, FText.data() + FTextSize, piece, FRead);
        FRead += static_cast<std::int64_t>(piece);
        FTextSize += piece;
        if (FSkipping)
            SkipRestOfLine();
        Convert(Block, FRead == FSize);
    } catch (...) {
        Block.Error = std::current_exception();
        Block.Last = true;
    }
    Block.End = FTextStart;
}

// The records of the text read, those that may go on beyond it kept for the next piece.
void TCsvBlockReader::Convert(TCsvBlock &Block, bool AtEnd)
{
    const std::string_view text(FText.data(), FTextSize);
    TCsvRowReader reader(text, FSeparator, FQuoting, FLine, FTextStart);
    TCsvRecord record;
    TCsvFailure failure;
    std::size_t taken = 0; // bytes of the text whose records are done
    std::int64_t line = FLine;
    for (;;) {
        if (!reader.Next(record)) {
            taken = reader.Consumed();
            line = reader.Line();
            break;
        }
        const auto start = static_cast<std::size_t>(record.Offset - FTextStart);
        if (record.TextEnd && !AtEnd && FTextSize - start <= TCsvRowReader::MaxRecordBytes) {
            taken = start;
            line = record.Line;
            break;
        }
        if (record.Blank()) {
            ++Block.BlankLines;
            continue;
        }
        ++Block.DataLines;
        const std::size_t r = Block.Rows;
        if (Block.Times.size() <= r) {
            const std::size_t rows = std::max<std::size_t>(1024, 2 * r);
            Block.Times.resize(rows);
            Block.Lines.resize(rows);
            Block.Ends.resize(rows);
            Block.Values.resize(rows * FChannels);
        }
        if (FConverter.Convert(record, Block.Times[r], Block.Values.data() + r * FChannels,
                               failure)) {
            Block.Lines[r] = record.Line;
            Block.Ends[r] = FTextStart + static_cast<std::int64_t>(reader.Consumed());
            ++Block.Rows;
        } else {
            Block.Rejected.push_back(
                {record.Line, record.Offset, failure.Column, std::move(failure.Reason)});
        }
        // A record too long to be carried, cut by the end of the text: its line's rest goes too.
        FSkipping = record.TextEnd && !AtEnd && record.Error;
    }
    FTextStart += static_cast<std::int64_t>(taken);
    FLine = line;
    std::memmove(FText.data(), FText.data() + taken, FTextSize - taken);
    FTextSize -= taken;
    Block.Last = AtEnd;
}

void TCsvBlockReader::SkipRestOfLine()
{
    std::size_t i = 0;
    while (i < FTextSize && FText[i] != '\n' && FText[i] != '\r')
        ++i;
    if (i == FTextSize) {
        FTextStart += static_cast<std::int64_t>(i);
        FTextSize = 0;
        return;
    }
    FSkipping = false;
    i += FText[i] == '\r' && i + 1 < FTextSize && FText[i + 1] == '\n' ? 2 : 1;
    FTextStart += static_cast<std::int64_t>(i);
    std::memmove(FText.data(), FText.data() + i, FTextSize - i);
    FTextSize -= i;
}

void TCsvBlockReader::ReadAt(int Fd, char *Into, std::size_t Bytes, std::int64_t Offset)
{
    while (Bytes > 0) {
        const ssize_t got = ::pread(Fd, Into, Bytes, Offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError::FromErrno(errno);
        }
        if (got == 0)
            throw EFileShrank();
        Into += got;
        Bytes -= static_cast<std::size_t>(got);
        Offset += got;
    }
}
