#pragma once
// Counts the lines of a file from a line start to its end on a second thread, while the caller
// reads the lines before that start itself: the first pass of an import, on both cores.
//
// The count agrees with reading the lines one by one with TLineReader, or is not given: it
// stands only where the counted part holds no Ctrl+Z, no line over TLineReader's limit, and
// reads without error; then the caller reads that part itself, with the reader's own rules and
// errors.

#include "log/LineReader.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

class TLineCounter
{
public:
    // Lines ending in the same stretch of the file: Lines of them, the last one ending before
    // byte End (its break included).
    struct Piece
    {
        std::int64_t Lines;
        std::int64_t End;
    };

    // Counts the lines of Reader's file from the first line that starts at or after From. No
    // count (Start() < 0) when no line starts within a few megabytes after From. Reader must stay
    // alive until this object is gone; its own reads are left alone.
    TLineCounter(const TLineReader &Reader, std::int64_t From);
    // Stops the count and waits for the thread.
    ~TLineCounter();
    TLineCounter(const TLineCounter &) = delete;
    TLineCounter &operator=(const TLineCounter &) = delete;

    // The byte position of the first line counted; -1 when nothing is counted.
    std::int64_t Start() const { return FStart; }

    // Waits for the count: its pieces in file order, or nothing when the lines from Start() must
    // be read one by one.
    std::optional<std::vector<Piece>> Wait();

private:
    bool CountFrom(std::int64_t position);

    const int FHandle;
    const std::int64_t FFileSize;
    std::int64_t FStart = -1;
    std::vector<Piece> FPieces;
    bool FUsable = false;
    std::atomic<bool> FStop = false;
    std::thread FThread;
};
