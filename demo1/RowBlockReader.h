#pragma once
// The data rows of a file, read and converted on a second thread and handed over in blocks, in
// file order, so that the converting of one block overlaps with the storing of the one before.
//
// What the reader finds is what reading the rows one by one with TLineReader::NextLine and
// TRecordParser::ParseRow on the calling thread would find, up to the first failure: the rows
// before it whole, the failing row's channels before the failing field, and the failure itself,
// raised when the caller reaches it. Nothing beyond a few blocks is held in memory.

#include "demo1/LineReader.h"
#include "demo1/RecordParser.h"
#include "platform/Types.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Rows of one block. Row r of Lines() has its time Times[r], its values from
// Values[r * FieldCount], and Consumed[r] bytes of the file were taken once its line was read.
struct TRowBlock
{
    std::vector<TDateTime> Times;
    std::vector<Single> Values;
    std::vector<std::int64_t> Consumed;
    std::size_t Lines = 0;    // lines read into the block, a failing one included
    int FailedStored = -1;    // channels the failing last line stored; -1: it did not fail
    std::exception_ptr Error; // raised once the block's lines are stored; ends the rows
    bool Last = false;        // no block follows

    // Channels stored for line r: every one, or those before the failing field.
    int Stored(std::size_t r, int fieldCount) const
    {
        return r + 1 == Lines && FailedStored >= 0 ? FailedStored : fieldCount;
    }
};

class TRowBlockReader
{
public:
    // Starts reading at most MaxRows lines from Reader, which must stay alive and untouched until
    // this object is gone, and converting them with Parser.
    TRowBlockReader(TLineReader &Reader, const TRecordParser &Parser, std::int64_t MaxRows);
    // Stops the reading thread and waits for it.
    ~TRowBlockReader();
    TRowBlockReader(const TRowBlockReader &) = delete;
    TRowBlockReader &operator=(const TRowBlockReader &) = delete;

    // The next block, valid until the next call; nullptr after the last one. Releases the block
    // returned before.
    const TRowBlock *Next();

private:
    static constexpr int BlockCount = 4; // in flight between the threads

    void Run();
    void Fill(TRowBlock &block, std::int64_t &rows);
    TRowBlock *FreeBlock();
    void Publish();

    TLineReader &FReader;
    const TRecordParser &FParser;
    const std::int64_t FMaxRows;
    const std::size_t FRowsPerBlock;
    TRowBlock FBlocks[BlockCount];
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::int64_t FPublished = 0; // blocks the thread has filled
    std::int64_t FTaken = 0;     // blocks Next has handed out
    std::int64_t FReleased = 0;  // blocks handed out and given back
    bool FStop = false;
    bool FEnded = false; // the last block has been handed out
    std::thread FThread; // last: starts once everything above is ready
};
