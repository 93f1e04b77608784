#pragma once
// The data rows of a file, read on a second thread and handed over in blocks, in file order.
// The two threads share the converting: the reading thread converts a block unless the caller
// is waiting for one, which the caller then converts as it takes it, so that the caller's
// storing of the rows overlaps with the reading and converting of those after them. A block
// being converted ends early once the caller begins to wait. (bench_import's BM_Import against
// BM_ConvertRows shows what the sharing gains.)
//
// What the blocks hold is what reading the rows one by one with TLineReader::NextLine and
// TRecordParser::ParseRow would give, up to the first failure: the rows before it whole, the
// failing row's channels before the failing field, which field failed, and the failure itself,
// for the caller to raise once it has stored them. Nothing beyond a few blocks is held in memory.

#include "log/LineReader.h"
#include "log/RecordParser.h"
#include "log/RowSource.h"
#include "platform/Types.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class TRowBlockReader final : public TRowSource
{
public:
    // Starts reading at most MaxRows lines from Reader, which must stay alive and untouched
    // until this object is gone, to be converted with (a copy of) Parser.
    TRowBlockReader(TLineReader &Reader, const TRecordParser &Parser, std::int64_t MaxRows);
    // Stops the reading thread and waits for it.
    ~TRowBlockReader() override;
    TRowBlockReader(const TRowBlockReader &) = delete;
    TRowBlockReader &operator=(const TRowBlockReader &) = delete;

    // The next block, converted, valid until the next call; nullptr after the last one.
    const TRowBlock *Next() override;

private:
    static constexpr int BlockCount = 4; // in flight between the threads

    void Run();
    void Read(TRowBlock &block, std::int64_t &rows, bool convert);
    void Convert(TRowBlock &block) const;
    void SizeSamples(TRowBlock &block, std::size_t lines) const;
    bool ConvertRun(TRowBlock &block, std::int64_t &rows, std::size_t &text, int &stored);
    bool CopyRun(TRowBlock &block, std::int64_t &rows, std::size_t &text);
    template<typename Found>
    static void ForEachBreak(const char *First, const char *Last, Found &&found);
    bool EndEarly(const TRowBlock &block) const;
    void ConvertLine(TRowBlock &block, std::size_t r, std::string_view line, int &stored) const;
    auto StoreInto(TRowBlock &block, std::size_t r, int &stored) const;
    static const char *RowEnd(const char *row, const char *last);
    static void Fail(TRowBlock &block, std::size_t lines, int stored);
    TRowBlock *FreeBlock();
    bool CallerWaited(std::int64_t &Seen) const;
    void Publish();

    TLineReader &FReader;
    const TRecordParser FParser;
    const std::int64_t FMaxRows;
    const std::size_t FRowsPerBlock;
    TRowBlock FBlocks[BlockCount];
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::int64_t FPublished = 0; // blocks the thread has filled
    std::int64_t FTaken = 0;     // blocks Next has handed out
    std::int64_t FReleased = 0;  // blocks handed out and given back
    bool FStop = false;
    // Next waits for a block; read without the lock too, by a conversion that then ends its
    // block early.
    std::atomic<bool> FCallerWaiting = false;
    std::atomic<std::int64_t> FCallerWaits = 0; // times Next has waited for a block
    bool FEnded = false; // the last block has been handed out (the caller's thread only)
    std::thread FThread; // last: starts once everything above is ready
};
