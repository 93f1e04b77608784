#pragma once
// Reads a data file line by line through large buffered reads, keeping no more of the file in
// memory than the buffer (which grows only for a line longer than itself).
//
// A line ends at LF or CR LF; the break is not part of it and every other CR is dropped from it.
// A Ctrl+Z byte (1A hex) at the start of a line ends the file; inside a line it ends the line and
// the rest up to the next break is skipped. A break after the last line adds no empty line.

#include "platform/Exception.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// A file that cannot be opened or read, with the platform's message ("File not found",
// "File access denied", "I/O error <n>").
class EInOutError : public Exception
{
public:
    using Exception::Exception;
    // The error for a system error number.
    static EInOutError FromErrno(int Error);
};

// A file that ended before the length it had when it was opened (cut short while it was read,
// as a copy-and-truncate rotation does): what was read of its last line is not a line.
class EFileShrank : public EInOutError
{
public:
    EFileShrank();
};

class TLineReader
{
public:
    // Opens FileName for reading; raises EInOutError, also for anything but a regular file
    // ("Not a regular file": a FIFO would block, a device never end).
    explicit TLineReader(const QString &FileName);
    ~TLineReader();
    TLineReader(const TLineReader &) = delete;
    TLineReader &operator=(const TLineReader &) = delete;

    // The file's length in bytes when it was opened.
    std::int64_t FileSize() const { return FFileSize; }
    // Bytes of the file taken by the lines read so far, their breaks included.
    std::int64_t Consumed() const { return FConsumed; }

    // The next line in Line, valid until the next call; false at the end of the file. Raises
    // EInOutError when reading fails or the line is longer than 16 MB ("Line <n> is longer
    // than 16 MB", n counting from 1), EFileShrank when the file ends before FileSize().
    bool NextLine(std::string_view &Line)
    {
        // Inline for the common line: whole in the buffer, without a CR or a Ctrl+Z.
        const char *begin = FBuffer.data() + FBegin;
        const auto *lf = static_cast<const char *>(std::memchr(begin, '\n', FEnd - FBegin));
        // A buffer grown for a long line may hold one over the limit whole.
        if (!lf || FStopped || static_cast<std::size_t>(lf - begin) > MaxLineBytes)
            return NextLineSlow(Line);
        const auto end = static_cast<std::size_t>(lf - FBuffer.data());
        if (FNextCR < end || FNextSub < end)
            return NextLineSlow(Line);
        Line = std::string_view(begin, static_cast<std::size_t>(lf - begin));
        FConsumed += lf + 1 - begin;
        ++FLines;
        FBegin = end + 1;
        return true;
    }

    // Moves past the lines that follow without returning them: as many whole lines as the
    // buffer holds before any Ctrl+Z and before byte Until, a line start, else the next line
    // alone. Returns how many, 0 at the end of the file or at Until; raises as NextLine. For
    // counting lines at the speed of the reads.
    std::int64_t SkipLines(std::int64_t Until = INT64_MAX);

    // The whole lines that follow in the buffer before any CR or Ctrl+Z, as one text whose lines
    // each end in their break (LF); empty when the next line is not such a line or not yet in
    // the buffer (NextLine reads it). Valid until the reader is used again.
    std::string_view PeekLines() const;
    // Moves past Bytes of what PeekLines gave, Lines whole lines.
    void Take(std::size_t Bytes, std::int64_t Lines);

    // The open file, for reads at a position beside this reader's own.
    int Handle() const { return FFd; }

    // How many line breaks [First, Last) holds.
    static std::int64_t CountBreaks(const char *First, const char *Last);

    // A line longer than this is taken for a file that is no data log (a disk image, a device):
    // reading it on would only grow the buffer until memory runs out.
    static constexpr std::size_t MaxLineBytes = std::size_t {16} << 20;

    // Back to the start of the file.
    void Rewind();

private:
    const char *LastBreakBefore(std::size_t Limit) const;
    bool NextLineSlow(std::string_view &Line);
    [[noreturn]] void LineTooLong() const;
    bool Fill();
    std::size_t Find(char byte, std::size_t from) const;
    std::size_t CleanLine(std::size_t end);

    int FFd = -1;
    std::int64_t FFileSize = 0;
    std::int64_t FConsumed = 0;
    std::int64_t FLines = 0; // lines returned since the start of the file
    std::int64_t FRead = 0;  // bytes read from the file since the start
    std::vector<char> FBuffer;
    std::size_t FBegin = 0;    // first unread byte in FBuffer
    std::size_t FEnd = 0;      // end of the bytes read into FBuffer
    std::size_t FSearched = 0; // bytes from FBegin already known to hold no LF
    // Position of the first CR at or after FBegin (FEnd for none), kept up to date so that a
    // file without CRs is searched once per buffer, not once per line.
    std::size_t FNextCR = 0;
    std::size_t FNextSub = 0; // the same for Ctrl+Z
    bool FAtEof = false;      // nothing more to read from the file
    bool FStopped = false;    // a Ctrl+Z at the start of a line was met
};
