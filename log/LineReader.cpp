#include "log/LineReader.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t BufferBytes = std::size_t {256} << 10; // fits the cache that parses it
constexpr char CtrlZ = '\x1a';

} // namespace

EInOutError EInOutError::FromErrno(int Error)
{
    switch (Error) {
    case ENOENT:
        return EInOutError(QStringLiteral("File not found"));
    case ENOTDIR:
    case ENAMETOOLONG:
        return EInOutError(QStringLiteral("Invalid filename"));
    case EMFILE:
    case ENFILE:
        return EInOutError(QStringLiteral("Too many open files"));
    case EACCES:
    case EPERM:
    case EISDIR:
        return EInOutError(QStringLiteral("File access denied"));
    default:
        return EInOutError(QStringLiteral("I/O error %1").arg(Error));
    }
}

EFileShrank::EFileShrank()
    : EInOutError(QStringLiteral(
        "The file changed while it was read: it is shorter than when it was opened."))
{
}

TLineReader::TLineReader(const QString &FileName)
{
    const QByteArray path = QFile::encodeName(FileName);
    // Without O_NONBLOCK, opening a FIFO would wait for a writer forever.
    FFd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (FFd < 0)
        throw EInOutError::FromErrno(errno);
    struct stat st
    {
    };
    if (::fstat(FFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        ::close(FFd);
        if (S_ISDIR(st.st_mode))
            throw EInOutError::FromErrno(EISDIR);
        if (st.st_mode != 0)
            throw EInOutError(QStringLiteral("Not a regular file")); // a FIFO, a device, a socket
        throw EInOutError::FromErrno(error);
    }
    ::fcntl(FFd, F_SETFL, ::fcntl(FFd, F_GETFL) & ~O_NONBLOCK);
    FFileSize = st.st_size;
    FBuffer.resize(BufferBytes);
}

TLineReader::~TLineReader()
{
    ::close(FFd);
}

void TLineReader::Rewind()
{
    if (::lseek(FFd, 0, SEEK_SET) < 0)
        throw EInOutError::FromErrno(errno);
    FConsumed = 0;
    FLines = 0;
    FRead = 0;
    FBegin = FEnd = FSearched = FNextCR = FNextSub = 0;
    FAtEof = false;
    FStopped = false;
}

// A line that needs more of the file, or has a CR or a Ctrl+Z, or the end of the file.
bool TLineReader::NextLineSlow(std::string_view &Line)
{
    if (FStopped)
        return false;
    const char *lf = nullptr;
    while (!(lf = static_cast<const char *>(std::memchr(FBuffer.data() + FBegin + FSearched, '\n',
                                                        FEnd - FBegin - FSearched)))) {
        FSearched = FEnd - FBegin;
        if (FSearched > MaxLineBytes)
            LineTooLong();
        if (!Fill())
            break;
    }
    const std::size_t end = lf ? static_cast<std::size_t>(lf - FBuffer.data()) : FEnd;
    if (end - FBegin > MaxLineBytes)
        LineTooLong();
    if (!lf && FBegin == FEnd)
        return false;
    if (FBuffer[FBegin] == CtrlZ && end > FBegin) {
        FStopped = true;
        return false;
    }
    const std::size_t next = lf ? end + 1 : end;
    const std::size_t lineEnd = CleanLine(end);
    Line = std::string_view(FBuffer.data() + FBegin, lineEnd - FBegin);
    FConsumed += static_cast<std::int64_t>(next - FBegin);
    ++FLines;
    FBegin = next;
    FSearched = 0;
    if (FNextCR < FBegin)
        FNextCR = Find('\r', FBegin);
    if (FNextSub < FBegin)
        FNextSub = Find(CtrlZ, FBegin);
    return true;
}

std::int64_t TLineReader::SkipLines(std::int64_t Until)
{
    if (FConsumed >= Until)
        return 0;
    // The buffer from FBegin on holds the file from FConsumed on.
    const std::int64_t span
        = std::min(static_cast<std::int64_t>(FNextSub - FBegin), Until - FConsumed);
    if (const char *last = LastBreakBefore(FBegin + static_cast<std::size_t>(span))) {
        const char *begin = FBuffer.data() + FBegin;
        const std::int64_t count = CountBreaks(begin, last + 1);
        Take(static_cast<std::size_t>(last + 1 - begin), count);
        return count;
    }
    std::string_view line;
    return NextLine(line) ? 1 : 0;
}

std::string_view TLineReader::PeekLines() const
{
    const char *last = LastBreakBefore(std::min(FNextCR, FNextSub));
    const char *begin = FBuffer.data() + FBegin;
    return last ? std::string_view(begin, static_cast<std::size_t>(last + 1 - begin))
                : std::string_view();
}

void TLineReader::Take(std::size_t Bytes, std::int64_t Lines)
{
    FConsumed += static_cast<std::int64_t>(Bytes);
    FLines += Lines;
    FBegin += Bytes;
    FSearched = 0;
    if (FNextCR < FBegin)
        FNextCR = Find('\r', FBegin);
}

// The last line break in the buffer from FBegin to before Limit; nullptr when there is none, or
// after a Ctrl+Z at a line start, or when a buffer grown beyond the longest line allowed may hold
// one that is too long (a smaller one cannot).
const char *TLineReader::LastBreakBefore(std::size_t Limit) const
{
    if (FStopped || FBuffer.size() > MaxLineBytes)
        return nullptr;
    return static_cast<const char *>(memrchr(FBuffer.data() + FBegin, '\n', Limit - FBegin));
}

std::int64_t TLineReader::CountBreaks(const char *First, const char *Last)
{
    const char *p = First;
    std::int64_t n = 0;
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (Last - p >= 16) {
        // Byte-wise counts hold 255 rounds before they are summed.
        const char *stop = p + std::min<std::ptrdiff_t>((Last - p) / 16, 255) * 16;
        __m128i counts = zero;
        for (; p < stop; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, needle));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        n += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    for (; p < Last; ++p)
        n += *p == '\n';
    return n;
}

void TLineReader::LineTooLong() const
{
    throw EInOutError(QStringLiteral("Line %1 is longer than 16 MB").arg(FLines + 1));
}

// Cuts the line from FBegin to end at a Ctrl+Z and removes its CRs in place; returns the new end.
std::size_t TLineReader::CleanLine(std::size_t end)
{
    if (FNextSub < end)
        end = FNextSub;
    if (FNextCR >= end)
        return end;
    std::size_t out = FNextCR;
    for (std::size_t i = FNextCR; i < end; ++i)
        if (FBuffer[i] != '\r')
            FBuffer[out++] = FBuffer[i];
    return out;
}

// The first position of byte at or after from, FEnd for none.
std::size_t TLineReader::Find(char byte, std::size_t from) const
{
    const void *hit = std::memchr(FBuffer.data() + from, byte, FEnd - from);
    return hit ? static_cast<std::size_t>(static_cast<const char *>(hit) - FBuffer.data()) : FEnd;
}

// Reads more of the file behind the unread bytes; false at the end of the file.
bool TLineReader::Fill()
{
    if (FAtEof)
        return false;
    const std::size_t unread = FEnd - FBegin;
    if (FBegin > 0) {
        std::memmove(FBuffer.data(), FBuffer.data() + FBegin, unread);
        FBegin = 0;
        FEnd = unread;
    }
    if (FEnd == FBuffer.size())
        FBuffer.resize(FBuffer.size() * 2); // one line longer than the buffer
    ssize_t n;
    do
        n = ::read(FFd, FBuffer.data() + FEnd, FBuffer.size() - FEnd);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throw EInOutError::FromErrno(errno);
    if (n == 0 && FRead < FFileSize)
        throw EFileShrank();
    FRead += n;
    FEnd += static_cast<std::size_t>(n);
    FNextCR = Find('\r', FBegin); // positions moved: search again
    FNextSub = Find(CtrlZ, FBegin);
    FAtEof = n == 0;
    return n > 0;
}
