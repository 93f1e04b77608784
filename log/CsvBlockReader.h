#pragma once
// The data records of a delimited log, read, split and converted on a second thread and handed
// over in blocks, in file order, while the caller stores the rows of the block before: reading
// a piece of a megabyte, splitting and converting it take about as long as storing its rows in
// a chart. A record cut by the end of a piece is carried over to the next.

#include "log/CsvImport.h"
#include "log/CsvOptions.h"
#include "log/CsvRowConverter.h"
#include "platform/Types.h"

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

    static constexpr std::size_t PieceBytes = std::size_t {1} << 20;

private:
    static constexpr int BlockCount = 4; // in flight between the threads

    void Run();
    void Fill(TCsvBlock &Block);
    void Convert(TCsvBlock &Block, bool AtEnd);
    void SkipRestOfLine();

    const int FFd;
    const std::int64_t FSize;
    const char FSeparator;
    const bool FQuoting;
    const TCsvRowConverter &FConverter;
    const std::size_t FChannels;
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
    bool FEnded = false; // the last block has been handed out (the caller's thread only)
    std::thread FThread; // last: starts once everything above is ready
};
