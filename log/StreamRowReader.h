#pragma once
// The rows of a log that arrives as bytes in pieces of any size (a pipe's reads, UDP datagrams,
// what a growing file gained): the header line naming the channels, or names given up front,
// then data rows, each converted by a record format and handed to a sink as soon as its line is
// whole. A row that does not convert is not stored but listed, and the rows go on.
//
// Lines end as in a log file: at LF; every CR is dropped and a Ctrl+Z ends the line's text. The
// format may make a record of several lines (a quoted field with line breaks: up to 16 MB), pass
// lines over before the header and records after it, and leave blank records out.

#include "log/RejectedRow.h"
#include "platform/Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TLogSink;
class TRecordFormat;

// A line that was not stored, and why.
struct TStreamSetup
{
    // The channels, given up front: then every line is a data row. Empty: the first line is the
    // header that names them.
    QStringList Names;
    // The lines the sink sizes its buffers for (SizeBuffers) before it takes the channels; 0:
    // the sink is not sized.
    std::int64_t BufferLines = 0;
    // Data rows after the header passed over unconverted: those an import already stored.
    std::int64_t SkipRows = 0;
    // The sink holds the channels already (an import set them up): it is neither set up nor
    // finished by the reader.
    bool SinkReady = false;
};

class TStreamRowReader
{
public:
    // Rows into Sink converted by Format; both must outlive the reader.
    TStreamRowReader(TLogSink &Sink, const TRecordFormat &Format, TStreamSetup Setup = {});

    // Takes the next piece of the stream: each line it completes is converted now; a line it
    // leaves open waits for the next piece. Raises only what the sink raises.
    void Feed(std::string_view Piece);
    // Takes one datagram: its end also ends its last line, so no row runs across datagrams.
    void FeedDatagram(std::string_view Datagram);
    // The end of the stream: a last line without a break is a row too; then the sink finishes,
    // unless it was ready before. Nothing is taken afterwards.
    void Finish();
    // The stream starts again at its first byte (a file read again from its start): an open line
    // is dropped, the header comes again and must name the same channels, no row is skipped.
    void Restart();

    // The channels, once the header was read or when they were given; empty before.
    const QStringList &Names() const { return FNames; }
    // A header read again named other channels: nothing more is taken.
    bool HeaderChanged() const { return FHeaderChanged; }
    // Rows stored since the reader was made.
    std::int64_t Rows() const { return FRows; }
    // Whole lines taken since the (re)start, header included, those inside records too.
    std::int64_t Lines() const { return FLines; }
    // Bytes of those lines, their breaks included.
    std::int64_t Consumed() const { return FConsumed; }
    // Lines rejected since the reader was made; the first MaxListed of them are listed.
    std::int64_t RejectedCount() const { return FRejectedCount; }
    const std::vector<TRejectedRow> &Rejected() const { return FRejected; }
    static constexpr std::size_t MaxListed = 1000;

    // A line (or a record of several) longer than this is no row: it is rejected and its bytes
    // are not kept.
    static constexpr std::size_t MaxLineBytes = std::size_t {16} << 20;

    // Called with every rejected line, listed or not.
    std::function<void(const TRejectedRow &Row)> OnRejected;

private:
    void Keep(std::string_view Bytes);
    void DropTooLong();
    void EndLine(std::string_view Tail, std::size_t BreakBytes);
    void TakeLine(std::string_view Line, std::int64_t Number, std::int64_t Offset);
    void TakeHead(std::string_view Line);
    void TakeHeader(std::string_view Line);
    void TakeRow(std::string_view Line, std::int64_t Number, std::int64_t Offset);
    void SetUpSink();
    void Reject(std::int64_t Line, std::int64_t Offset, int Field, const QString &Reason);

    TLogSink &FSink;
    const TRecordFormat &FFormat;
    const TStreamSetup FSetup;
    QStringList FNames;
    int FBeforeHeader = 0;       // lines still to pass over before the header
    int FAfterHeader = 0;        // records still to pass over after it
    std::int64_t FSkip = 0;      // data rows still to pass over
    int FQuote = 0;              // the open record's state for TRecordFormat::GoesOn
    std::int64_t FOpenLines = 0; // line breaks inside the open record
    bool FHaveNames = false;     // given, or a header was read
    bool FHeaderDue = false;     // the next line is the header
    bool FSinkSetUp = false;     // the reader set the sink's channels up
    bool FHeaderChanged = false; // a header read again named other channels
    bool FFinished = false;      // the stream ended
    std::string FOpen;           // the open line's bytes so far
    std::size_t FOpenBytes = 0;  // bytes of the open line, those dropped as too long included
    bool FTooLong = false;       // the open line was rejected as too long
    std::string FClean;          // a line without its CRs
    std::vector<Single> FValues; // one row's values
    std::int64_t FLines = 0;
    std::int64_t FConsumed = 0;
    std::int64_t FRows = 0;
    std::int64_t FRejectedCount = 0;
    std::vector<TRejectedRow> FRejected;
};
