#include "log/CsvBlockReader.h"

#include "log/CsvRowReader.h"
#include "log/LineReader.h"
#include "platform/system/VectorState.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

TCsvBlockReader::TCsvBlockReader(int Fd, std::int64_t Size, std::int64_t Start, std::int64_t Line,
                                 const TCsvOptions &Options, const TCsvRowConverter &Converter)
    : FFd(Fd)
    , FSize(Size)
    , FSeparator(Options.Separator)
    , FQuoting(Options.Quoting)
    , FConverter(Converter)
    , FCallerConverter(Converter)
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
    if (FEnded)
        return nullptr;
    TCsvBlock *block;
    {
        std::unique_lock lock(FMutex);
        while (FPublished <= FTaken) {
            FCallerWaiting = true;
            FChanged.wait(lock);
        }
        FCallerWaiting = false;
        block = &FBlocks[FTaken++ % BlockCount];
    }
    FChanged.notify_all(); // the block handed out before is free again
    if (!block->Converted)
        ConvertText(*block, FCallerConverter, FSeparator, FQuoting, nullptr);
    FEnded = block->Last;
    return block;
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

void TCsvBlockReader::StartBlock(TCsvBlock &Block)
{
    Block.Rows = 0;
    Block.Rejected.clear();
    Block.DataLines = 0;
    Block.BlankLines = 0;
    Block.Error = nullptr;
    Block.Last = false;
    Block.Converted = true;
}

void TCsvBlockReader::Fill(TCsvBlock &Block)
{
    StartBlock(Block);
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
        const bool atEnd = FRead == FSize;
        std::int64_t lines = 0;
        if (const std::size_t cut = QuoteFreeCut(atEnd, lines)) {
            Cut(Block, cut, atEnd, lines);
            if (!FCallerWaiting.load())
                ConvertText(Block, FConverter, FSeparator, FQuoting, &FCallerWaiting);
        } else {
            Convert(Block, atEnd);
        }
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
        AddRecord(Block, record, FTextStart + static_cast<std::int64_t>(reader.Consumed()),
                  FConverter, failure);
        // A record too long to be carried, cut by the end of the text: its line's rest goes too.
        FSkipping = record.TextEnd && !AtEnd && record.Error;
    }
    Take(taken, line - FLine);
    Block.Last = AtEnd;
}

// Where the text read may be cut for either thread to convert what is before: behind its last
// line break, or at the end of the file, when no quote can join lines into one record (and no
// record can be too long); 0 when it may not. Lines: the line breaks before the cut.
std::size_t TCsvBlockReader::QuoteFreeCut(bool AtEnd, std::int64_t &Lines) const
{
    const char *const text = FText.data();
    if (FSkipping || FTextSize == 0 || FTextSize > TCsvRowReader::MaxRecordBytes)
        return 0;
    const TBreakScan scan = ScanBreaks(text, text + FTextSize);
    if (FQuoting && scan.Quote)
        return 0;
    std::size_t cut = FTextSize;
    if (!AtEnd) {
        // A CR at the end may be the first half of a CR LF.
        cut -= text[FTextSize - 1] == '\r';
        while (cut > 0 && text[cut - 1] != '\n' && text[cut - 1] != '\r')
            --cut;
    }
    // Without CRs every break before the cut is an LF, and none follows it.
    Lines = scan.Cr ? CountBreaks(text, text + cut, cut < FTextSize ? text[cut] : '\0') : scan.Lfs;
    return cut;
}

// Hands the first Bytes of the text read, whole records with Lines line breaks, to Block to be
// converted, and keeps the rest.
void TCsvBlockReader::Cut(TCsvBlock &Block, std::size_t Bytes, bool AtEnd, std::int64_t Lines)
{
    Block.Converted = false;
    Block.TextStart = FTextStart;
    Block.TextLine = FLine;
    Block.TextSize = Bytes;
    Block.TextDone = 0;
    Block.Last = AtEnd;
    // The block takes the buffer, and the rest moves into the block's old one.
    const std::size_t rest = FTextSize - Bytes;
    FText.swap(Block.Text);
    if (FText.size() < rest + PieceBytes)
        FText.resize(rest + PieceBytes);
    std::memcpy(FText.data(), Block.Text.data() + Bytes, rest);
    FTextStart += static_cast<std::int64_t>(Bytes);
    FLine += Lines;
    FTextSize = rest;
}

// Converts the text of a block handed over unconverted, on either thread with its own Converter;
// the reading thread's conversion ends early, leaving the rest to the caller, once Yield is set.
// Never throws.
void TCsvBlockReader::ConvertText(TCsvBlock &Block, const TCsvRowConverter &Converter,
                                  char Separator, bool Quoting, const std::atomic<bool> *Yield)
{
    // A conversion looks this often whether it is to end early.
    constexpr std::size_t RowsBetweenLooks = 32;
    try {
        const std::string_view text(Block.Text.data() + Block.TextDone,
                                    Block.TextSize - Block.TextDone);
        const std::int64_t start = Block.TextStart + static_cast<std::int64_t>(Block.TextDone);
        TCsvRowReader reader(text, Separator, Quoting, Block.TextLine, start);
        TCsvRecord record;
        TCsvFailure failure;
        const char *const last = text.data() + text.size();
        for (std::size_t n = 1;; ++n) {
            if (n % RowsBetweenLooks == 0 && Yield && Yield->load(std::memory_order_relaxed)) {
                Block.TextDone += reader.Consumed();
                Block.TextLine = reader.Line();
                return;
            }
            if (AddPlainRecord(Block, reader, last, Converter))
                continue;
            if (!reader.Next(record))
                break;
            AddRecord(Block, record, start + static_cast<std::int64_t>(reader.Consumed()),
                      Converter, failure);
        }
    } catch (...) {
        Block.Error = std::current_exception();
        Block.Last = true;
    }
    Block.Converted = true;
}

// Counts Record into Block and stores its row, or lists it as rejected; End is where it ends in
// the file.
void TCsvBlockReader::AddRecord(TCsvBlock &Block, const TCsvRecord &Record, std::int64_t End,
                                const TCsvRowConverter &Converter, TCsvFailure &Failure)
{
    if (Record.Blank()) {
        ++Block.BlankLines;
        return;
    }
    ++Block.DataLines;
    const auto channels = static_cast<std::size_t>(Converter.Channels());
    MakeRoom(Block, channels);
    const std::size_t r = Block.Rows;
    if (Converter.Convert(Record, Block.Times[r], Block.Values.data() + r * channels, Failure)) {
        Block.Lines[r] = Record.Line;
        Block.Ends[r] = End;
        ++Block.Rows;
    } else {
        Block.Rejected.push_back(
            {Record.Line, Record.Offset, Failure.Column, std::move(Failure.Reason)});
    }
}

// Stores the next record of Reader, up to Last, when it is plain (most are): read in one pass
// rather than split first; false, with Reader where it was, for any other.
bool TCsvBlockReader::AddPlainRecord(TCsvBlock &Block, TCsvRowReader &Reader, const char *Last,
                                     const TCsvRowConverter &Converter)
{
    const char *const first = Reader.Position();
    if (first >= Last)
        return false;
    const auto channels = static_cast<std::size_t>(Converter.Channels());
    MakeRoom(Block, channels);
    const std::size_t r = Block.Rows;
    const char *const end
        = Converter.ConvertPlain(first, Last, Block.Times[r], Block.Values.data() + r * channels);
    if (!end)
        return false;
    Block.Lines[r] = Reader.Line();
    Reader.TakeLine(end);
    Block.Ends[r] = Block.TextStart + static_cast<std::int64_t>(Block.TextDone + Reader.Consumed());
    ++Block.Rows;
    ++Block.DataLines;
    return true;
}

// Room in Block for one row more.
void TCsvBlockReader::MakeRoom(TCsvBlock &Block, std::size_t Channels)
{
    const std::size_t r = Block.Rows;
    if (Block.Times.size() > r)
        return;
    const std::size_t rows = std::max<std::size_t>(1024, 2 * r);
    Block.Times.resize(rows);
    Block.Lines.resize(rows);
    Block.Ends.resize(rows);
    Block.Values.resize(rows * Channels);
}

// The first Bytes of the text read, Lines lines, are done with.
void TCsvBlockReader::Take(std::size_t Bytes, std::int64_t Lines)
{
    FTextStart += static_cast<std::int64_t>(Bytes);
    FLine += Lines;
    if (FTextSize > Bytes) // an empty text may have no buffer yet
        std::memmove(FText.data(), FText.data() + Bytes, FTextSize - Bytes);
    FTextSize -= Bytes;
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
    Take(i, 0);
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

TCsvBlockReader::TBreakScan TCsvBlockReader::ScanBreaks(const char *First, const char *Last)
{
    TBreakScan scan;
    const char *p = First;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i zero = _mm_setzero_si128();
    __m128i others = zero; // CRs and quotes met
    while (Last - p >= 16) {
        // Byte-wise counts hold 255 rounds before they are summed.
        const char *stop = p + std::min<std::ptrdiff_t>((Last - p) / 16, 255) * 16;
        __m128i counts = zero;
        for (; p < stop; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lf));
            others = _mm_or_si128(
                others, _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, quote)));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        scan.Lfs += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
    if (_mm_movemask_epi8(others) != 0) {
        // Which of the two: rare enough to look again.
        scan.Cr = std::memchr(First, '\r', static_cast<std::size_t>(p - First)) != nullptr;
        scan.Quote = std::memchr(First, '"', static_cast<std::size_t>(p - First)) != nullptr;
    }
#endif
    for (; p < Last; ++p) {
        scan.Lfs += *p == '\n';
        scan.Cr = scan.Cr || *p == '\r';
        scan.Quote = scan.Quote || *p == '"';
    }
    return scan;
}

std::int64_t TCsvBlockReader::CountBreaks(const char *First, const char *Last, char Next)
{
    // The LFs at the speed of the line reader's count; the CRs alone only in a text that has one.
    std::int64_t breaks = TLineReader::CountBreaks(First, Last);
    const auto *cr = static_cast<const char *>(std::memchr(First, '\r', Last - First));
    for (const char *p = cr; p && p < Last; ++p)
        breaks += *p == '\r' && (p + 1 < Last ? p[1] : Next) != '\n';
    return breaks;
}
