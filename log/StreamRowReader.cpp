#include "log/StreamRowReader.h"

#include "log/FileText.h"
#include "log/LogSink.h"
#include "log/RecordFormat.h"
#include "platform/Exception.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char CtrlZ = '\x1a';

// Line as a log file's reader gives it: up to its first Ctrl+Z, every CR dropped. Uses Scratch
// only for a line that needs a change.
std::string_view CleanLine(std::string_view Line, std::string &Scratch)
{
    if (const void *sub = std::memchr(Line.data(), CtrlZ, Line.size()))
        Line = Line.substr(0,
                           static_cast<std::size_t>(static_cast<const char *>(sub) - Line.data()));
    if (!std::memchr(Line.data(), '\r', Line.size()))
        return Line;
    Scratch.assign(Line);
    Scratch.erase(std::remove(Scratch.begin(), Scratch.end(), '\r'), Scratch.end());
    return Scratch;
}

} // namespace

TStreamRowReader::TStreamRowReader(TLogSink &Sink, const TRecordFormat &Format, TStreamSetup Setup)
    : FSink(Sink)
    , FFormat(Format)
    , FSetup(std::move(Setup))
    , FNames(FSetup.Names)
    , FBeforeHeader(Format.LinesBeforeHeader())
    , FSkip(FSetup.SkipRows)
    , FHaveNames(!FSetup.Names.isEmpty())
    , FHeaderDue(FSetup.Names.isEmpty())
{
}

void TStreamRowReader::Feed(std::string_view Piece)
{
    while (!Piece.empty() && !FHeaderChanged && !FFinished) {
        const auto *lf = static_cast<const char *>(std::memchr(Piece.data(), '\n', Piece.size()));
        const bool records = FBeforeHeader == 0; // lines passed over before are no records
        if (!lf) {
            if (records)
                FFormat.GoesOn(Piece, FQuote);
            Keep(Piece);
            return;
        }
        const auto length = static_cast<std::size_t>(lf - Piece.data());
        const std::string_view line = Piece.substr(0, length);
        if (records && FFormat.GoesOn(line, FQuote) && !FTooLong) {
            // The break is the record's text: it ends at a later one.
            Keep(line);
            Keep(std::string_view("\n", 1));
            ++FOpenLines;
        } else {
            EndLine(line, 1);
        }
        Piece.remove_prefix(length + 1);
    }
}

void TStreamRowReader::FeedDatagram(std::string_view Datagram)
{
    Feed(Datagram);
    if (FOpenBytes > 0 && !FHeaderChanged && !FFinished)
        EndLine({}, 0);
}

void TStreamRowReader::Finish()
{
    if (FFinished)
        return;
    if (FOpenBytes > 0 && !FHeaderChanged)
        EndLine({}, 0);
    FFinished = true;
    if (FSinkSetUp)
        FSink.Finish();
}

void TStreamRowReader::Restart()
{
    FOpen.clear();
    FOpenBytes = 0;
    FTooLong = false;
    FLines = 0;
    FConsumed = 0;
    FSkip = 0;
    FBeforeHeader = FFormat.LinesBeforeHeader();
    FAfterHeader = 0;
    FQuote = 0;
    FOpenLines = 0;
    FHeaderDue = FSetup.Names.isEmpty();
}

// Bytes of a line whose break has not come yet.
void TStreamRowReader::Keep(std::string_view Bytes)
{
    FOpenBytes += Bytes.size();
    if (!FTooLong && FOpenBytes > MaxLineBytes)
        DropTooLong();
    if (!FTooLong)
        FOpen.append(Bytes);
}

void TStreamRowReader::DropTooLong()
{
    FTooLong = true;
    std::string().swap(FOpen); // the memory goes back now, not at the next line
    Reject(FLines + 1, FConsumed, -1,
           QStringLiteral("Line %1 is longer than 16 MB").arg(FLines + 1));
}

// The open line ends with Tail and a break of BreakBytes (0: the end of a datagram or of the
// stream). A line that came whole is converted where it lies.
void TStreamRowReader::EndLine(std::string_view Tail, std::size_t BreakBytes)
{
    const std::int64_t offset = FConsumed;
    std::string_view line = Tail;
    if (FOpenBytes > 0) {
        Keep(Tail);
        line = FOpen;
    } else if ((FOpenBytes = Tail.size()) > MaxLineBytes) {
        DropTooLong();
    }
    FConsumed += static_cast<std::int64_t>(FOpenBytes + BreakBytes);
    const std::int64_t number = FLines + 1;
    FLines += 1 + FOpenLines;
    if (!FTooLong)
        TakeLine(line, number, offset);
    FOpen.clear();
    FOpenBytes = 0;
    FTooLong = false;
    FOpenLines = 0;
    FQuote = 0;
}

// A record, Number the line where it starts.
void TStreamRowReader::TakeLine(std::string_view Line, std::int64_t Number, std::int64_t Offset)
{
    if (FBeforeHeader > 0) {
        --FBeforeHeader;
        return;
    }
    if (FHeaderDue || FAfterHeader > 0) {
        TakeHead(CleanLine(Line, FClean));
        return;
    }
    if (FSkip > 0) {
        --FSkip;
        return;
    }
    const std::string_view row = CleanLine(Line, FClean);
    if (!FFormat.IsBlank(row))
        TakeRow(row, Number, Offset);
}

// A record before the data: the header, or one after it; blank ones come between them.
void TStreamRowReader::TakeHead(std::string_view Line)
{
    if (FFormat.IsBlank(Line))
        return;
    if (FHeaderDue)
        TakeHeader(Line);
    else
        --FAfterHeader;
}

// The first header names the channels; one read again after a restart must name the same.
void TStreamRowReader::TakeHeader(std::string_view Line)
{
    FHeaderDue = false;
    FAfterHeader = FFormat.RecordsAfterHeader();
    const QStringList names = FFormat.ChannelNames(DecodeFileText(WithoutByteOrderMark(Line)));
    if (!FHaveNames) {
        FNames = names;
        FHaveNames = true;
        SetUpSink();
    } else if (names != FNames) {
        FHeaderChanged = true;
    }
}

void TStreamRowReader::SetUpSink()
{
    if (FSetup.SinkReady)
        return;
    if (FSetup.BufferLines > 0)
        FSink.SizeBuffers(FSetup.BufferLines);
    FSink.SetChannelCount(static_cast<int>(FNames.size()));
    FSink.SetChannelNames(FNames);
    FSinkSetUp = true;
}

void TStreamRowReader::TakeRow(std::string_view Line, std::int64_t Number, std::int64_t Offset)
{
    if (!FSinkSetUp && !FSetup.SinkReady)
        SetUpSink(); // names given up front
    const int channels = static_cast<int>(FNames.size());
    FValues.resize(static_cast<std::size_t>(channels));
    TDateTime time = 0;
    TRowFailure failure;
    try {
        FFormat.ParseRow(Line, channels, time, FValues.data(), failure);
    } catch (const Exception &e) {
        // Not stored at all: a row with some of its values would look like a whole one.
        Reject(Number, Offset, failure.Field, e.Message());
        return;
    }
    FSink.AddRow(time, FValues.data(), channels);
    ++FRows;
}

void TStreamRowReader::Reject(std::int64_t Line, std::int64_t Offset, int Field,
                              const QString &Reason)
{
    ++FRejectedCount;
    TRejectedRow row {Line, Offset, Field, Reason};
    if (OnRejected)
        OnRejected(row);
    if (FRejected.size() < MaxListed)
        FRejected.push_back(std::move(row));
}
