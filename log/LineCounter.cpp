#include "log/LineCounter.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t ChunkBytes = std::size_t {256} << 10;
// How far after the given position a line start is looked for.
constexpr std::int64_t StartSearchBytes = std::int64_t {4} << 20;
constexpr char CtrlZ = '\x1a';

// Up to bytes of the file at position; 0 at its end, -1 on an error.
ssize_t ReadAt(int handle, char *buffer, std::size_t bytes, std::int64_t position)
{
    ssize_t n;
    do
        n = ::pread(handle, buffer, bytes, position);
    while (n < 0 && errno == EINTR);
    return n;
}

} // namespace

TLineCounter::TLineCounter(const TLineReader &Reader, std::int64_t From)
    : FHandle(Reader.Handle())
    , FFileSize(Reader.FileSize())
{
    std::vector<char> buffer(ChunkBytes);
    for (std::int64_t at = From; at < From + StartSearchBytes;) {
        const ssize_t n = ReadAt(FHandle, buffer.data(), buffer.size(), at);
        if (n <= 0)
            return;
        if (const void *lf = std::memchr(buffer.data(), '\n', static_cast<std::size_t>(n))) {
            FStart = at + (static_cast<const char *>(lf) - buffer.data()) + 1;
            break;
        }
        at += n;
    }
    if (FStart >= 0)
        FThread = std::thread([this] { FUsable = CountFrom(FStart); });
}

TLineCounter::~TLineCounter()
{
    FStop = true;
    if (FThread.joinable())
        FThread.join();
}

std::optional<std::vector<TLineCounter::Piece>> TLineCounter::Wait()
{
    if (FThread.joinable())
        FThread.join();
    if (!FUsable)
        return std::nullopt;
    return std::move(FPieces);
}

// Counts the lines from position, a line start, to the end of the file into FPieces; false
// where the count would not agree with the reader's.
bool TLineCounter::CountFrom(std::int64_t position)
{
    std::vector<char> buffer(ChunkBytes);
    std::int64_t lineStart = position;
    const auto tooLong = [&](std::int64_t lineEnd) {
        return lineEnd - lineStart > static_cast<std::int64_t>(TLineReader::MaxLineBytes);
    };
    for (;;) {
        if (FStop)
            return false;
        const ssize_t n = ReadAt(FHandle, buffer.data(), buffer.size(), position);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        const char *const begin = buffer.data();
        const auto bytes = static_cast<std::size_t>(n);
        if (std::memchr(begin, CtrlZ, bytes))
            return false;
        const auto *first = static_cast<const char *>(std::memchr(begin, '\n', bytes));
        if (tooLong(position + (first ? first - begin : n)))
            return false;
        if (first) {
            // Lines inside one chunk are shorter than any limit; only one that began before it
            // can be too long.
            const auto *last = static_cast<const char *>(memrchr(first, '\n', begin + n - first));
            lineStart = position + (last + 1 - begin);
            FPieces.push_back({TLineReader::CountBreaks(first, last + 1), lineStart});
        }
        position += n;
    }
    if (position < FFileSize) // cut short: the caller's reader says so where it meets the end
        return false;
    if (position > lineStart) // a last line without a break
        FPieces.push_back({1, position});
    return true;
}
