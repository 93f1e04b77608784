#pragma once
// The data records of a delimited log, read on a second thread and handed over in blocks, in
// file order, while the caller stores the rows of the block before. A record cut by the end of a
// piece of a quarter megabyte is carried over to the next.
//
// Both threads convert: the text of a piece without quotes is cut after its last line break
// (there every record ends at a break), and the reading thread converts it unless the caller
// waits for a block, which then gets it unconverted (or the rest of it, when it began to wait
// meanwhile) and converts it itself; so whichever thread has less to do takes on more of the
// converting. A piece with a quote is split and converted by the reading thread, in order, as a
// quote may join lines into one record.

#include "log/CsvImport.h"
#include "log/CsvOptions.h"
#include "log/CsvRowConverter.h"
#include "platform/Types.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Rows of one block: row r has its time Times[r], its values from Values[r * Channels], starts at
// line Lines[r], and Ends[r] bytes of the file were taken once it was read.
struct TCsvBlock
{
    std::vector<TDateTime> Times;
    std::vector<Single> Values;
    std::vector<std::int64_t> Lines;
    std::vector<std::int64_t> Ends;
    std::size_t Rows = 0;
    std::vector<TRejectedRow> Rejected; // the block's rejected records, in file order
    std::int64_t DataLines = 0;
    std::int64_t BlankLines = 0;
    std::int64_t End = 0;     // bytes of the file taken after the block
    std::exception_ptr Error; // reading failed after the block's rows; ends the blocks
    bool Last = false;        // no block follows
    // A block handed over unconverted holds its text: TextSize bytes of whole records from byte
    // TextStart of the file, whose first TextDone bytes are converted; the next record starts at
    // line TextLine.
    bool Converted = true;
    std::vector<char> Text;
    std::size_t TextSize = 0;
    std::size_t TextDone = 0;
    std::int64_t TextStart = 0;
    std::int64_t TextLine = 0;
};

class TCsvBlockReader
{
public:
    // Starts reading the records of the file open as Fd from Start, its line Line, up to Size
    // (the file's length when it was opened), split by Options and converted by Converter; both
    // must outlive the reader.
    TCsvBlockReader(int Fd, std::int64_t Size, std::int64_t Start, std::int64_t Line,
                    const TCsvOptions &Options, const TCsvRowConverter &Converter);
    // Stops the reading thread and waits for it.
    ~TCsvBlockReader();
    TCsvBlockReader(const TCsvBlockReader &) = delete;
    TCsvBlockReader &operator=(const TCsvBlockReader &) = delete;

    // The next block, valid until the next call; nullptr after the last one.
    const TCsvBlock *Next();

    // Reads Bytes at Offset of Fd into Into; raises EInOutError, EFileShrank when the file ends
    // before.
    static void ReadAt(int Fd, char *Into, std::size_t Bytes, std::int64_t Offset);
    // Line breaks of [First, Last): LF, CR LF and CR each count once; Next is the byte after Last
    // (LF when none follows).
    static std::int64_t CountBreaks(const char *First, const char *Last, char Next);

    // The LFs of [First, Last), and whether a CR or a quote is among its bytes: in one pass, all
    // that the cut of a piece needs to know of most texts.
    struct TBreakScan
    {
        std::int64_t Lfs = 0;
        bool Cr = false;
        bool Quote = false;
    };
    static TBreakScan ScanBreaks(const char *First, const char *Last);

    static constexpr std::size_t PieceBytes = std::size_t {1} << 18;

private:
    // In flight between the threads: enough for the reading thread to go on converting while the
    // caller counts the file's lines (about 4 MB).
    static constexpr int BlockCount = 16;

    void Run();
    void Fill(TCsvBlock &Block);
    void Convert(TCsvBlock &Block, bool AtEnd);
    std::size_t QuoteFreeCut(bool AtEnd, std::int64_t &Lines) const;
    void Cut(TCsvBlock &Block, std::size_t Bytes, bool AtEnd, std::int64_t Lines);
    static void ConvertText(TCsvBlock &Block, const TCsvRowConverter &Converter, char Separator,
                            bool Quoting, const std::atomic<bool> *Yield);
    static void AddRecord(TCsvBlock &Block, const TCsvRecord &Record, std::int64_t End,
                          const TCsvRowConverter &Converter, TCsvFailure &Failure);
    static bool AddPlainRecord(TCsvBlock &Block, TCsvRowReader &Reader, const char *Last,
                               const TCsvRowConverter &Converter);
    static void MakeRoom(TCsvBlock &Block, std::size_t Channels);
    static void StartBlock(TCsvBlock &Block);
    void SkipRestOfLine();
    void Take(std::size_t Bytes, std::int64_t Lines);

    const int FFd;
    const std::int64_t FSize;
    const char FSeparator;
    const bool FQuoting;
    const TCsvRowConverter &FConverter;
    const TCsvRowConverter FCallerConverter; // the caller's own: a conversion keeps scratch text
    // The text read and not yet split: FText[0] is byte FTextStart of the file, at line FLine.
    std::vector<char> FText;
    std::size_t FTextSize = 0;
    std::int64_t FTextStart;
    std::int64_t FLine;
    std::int64_t FRead;     // the file's bytes read so far
    bool FSkipping = false; // the rest of a line too long for a record is to be skipped

    TCsvBlock FBlocks[BlockCount];
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::int64_t FPublished = 0; // blocks the thread has filled
    std::int64_t FTaken = 0;     // blocks Next has handed out
    bool FStop = false;
    std::atomic<bool> FCallerWaiting = false; // Next waits for a block
    bool FEnded = false; // the last block has been handed out (the caller's thread only)
    std::thread FThread; // last: starts once everything above is ready
};
