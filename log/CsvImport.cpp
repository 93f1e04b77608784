#include "log/CsvImport.h"

#include "log/CsvBlockReader.h"
#include "log/CsvLayout.h"
#include "log/CsvRowConverter.h"
#include "log/LineReader.h"
#include "log/LogSink.h"
#include "platform/system/VectorState.h"

#include <algorithm>
#include <limits>

namespace {

QString Times(std::int64_t n)
{
    return n == 1 ? QStringLiteral("once") : QStringLiteral("%1 times").arg(n);
}

} // namespace

QString TCsvReport::Summary() const
{
    QString text = QStringLiteral("%1 rows loaded").arg(Loaded);
    if (Rejected > 0) {
        text += QStringLiteral(", %1 rejected").arg(Rejected);
        if (!RejectedRows.empty()) {
            const TRejectedRow &first = RejectedRows.front();
            text += QStringLiteral(" (first at line %1").arg(first.Line);
            if (first.Column >= 0)
                text += QStringLiteral(", field %1").arg(first.Column + 1);
            text += QStringLiteral(": ") + first.Reason + u')';
        }
    }
    if (Backwards > 0)
        text += QStringLiteral("; time goes back %1, first at line %2")
                    .arg(Times(Backwards))
                    .arg(FirstBackwardsLine);
    return text;
}

TCsvImport::TCsvImport(TLogSink &Sink, TCsvOptions Options, TImportEvents Events)
    : FSink(Sink)
    , FOptions(std::move(Options))
    , FEvents(std::move(Events))
    , FProgress(FEvents)
{
}

TCsvImport::~TCsvImport() = default;

const TCsvReport &TCsvImport::Report() const
{
    return FReport;
}

const TLogPlace &TCsvImport::Place() const
{
    return FPlace;
}

bool TCsvImport::Run(const QString &FileName)
{
    FReport = {};
    FPlace = {FileName, 0, -1};
    try {
        FProgress.Opening();
        std::int64_t records = 0;
        {
            const TLineReader file(FileName); // opens it, and tells why it cannot
            const int fd = file.Handle();
            const std::int64_t size = file.FileSize();
            FProgress.Opened(size);
            ClearUpperVectorState(); // after the driver's set-up
            const TCsvLayout layout = ReadLayout(fd, size);
            const TCsvRowConverter converter(FOptions, layout);
            // The records are read and converted on a second thread while this one counts lines.
            TCsvBlockReader blocks(fd, size, layout.DataOffset, layout.DataLine, FOptions,
                                   converter);
            FSink.SizeBuffers(CountLines(fd, size));
            FProgress.Rewound();
            const int channels = converter.Channels();
            FProgress.Fields(FSink.SetChannelCount(channels));
            FSink.SetChannelNames(layout.Names);
            if (FOptions.UnitsRow)
                FSink.SetChannelUnits(layout.Units);
            ClearUpperVectorState(); // after the channels' set-up
            ReadRows(blocks, channels);
            records = layout.Records + FReport.DataLines + FReport.BlankLines;
        } // the file is closed before the results are shown
        FProgress.Done(records);
        FSink.Finish();
    } catch (const TImportStopped &) {
        return false;
    }
    return true;
}

// The layout from the first megabyte, or as much more as its records take.
TCsvLayout TCsvImport::ReadLayout(int Fd, std::int64_t Size) const
{
    for (std::int64_t bytes = std::int64_t {1} << 20;; bytes *= 4) {
        std::string head(static_cast<std::size_t>(std::min(bytes, Size)), '\0');
        TCsvBlockReader::ReadAt(Fd, head.data(), head.size(), 0);
        TCsvLayout layout(head, FOptions, bytes >= Size);
        if (layout.Complete())
            return layout;
    }
}

// The lines of the file as a line count sizes the sink's buffers: every line break, and a last
// line without one.
std::int64_t TCsvImport::CountLines(int Fd, std::int64_t Size)
{
    constexpr std::size_t Piece = std::size_t {256} << 10; // counted while still in the cache
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::int64_t>(Size, Piece)) + 1);
    for (std::int64_t at = 0; at < Size;) {
        // One byte more than counted: a CR at the end may be half of a CR LF.
        const auto bytes = static_cast<std::size_t>(std::min<std::int64_t>(Size - at, Piece));
        const std::size_t read = bytes + (at + static_cast<std::int64_t>(bytes) < Size);
        TCsvBlockReader::ReadAt(Fd, buffer.data(), read, at);
        const char next = read > bytes ? buffer[bytes] : '\n';
        std::int64_t breaks
            = TCsvBlockReader::CountBreaks(buffer.data(), buffer.data() + bytes, next);
        at += static_cast<std::int64_t>(bytes);
        const char last = buffer[bytes - 1];
        breaks += at == Size && last != '\n' && last != '\r'; // a last line without a break
        FProgress.Scanned(breaks, at);
    }
    return FProgress.ScannedLines();
}

void TCsvImport::ReadRows(TCsvBlockReader &Blocks, int Channels)
{
    const auto channels = static_cast<std::size_t>(Channels);
    std::int64_t rows = 0;
    TDateTime previous = -std::numeric_limits<TDateTime>::infinity();
    while (const TCsvBlock *block = Blocks.Next()) {
        for (std::size_t r = 0; r < block->Rows; ++r) {
            FPlace.Line = block->Lines[r];
            FProgress.RowRead(++rows, block->Ends[r]);
            const TDateTime time = block->Times[r];
            if (time < previous && FReport.Backwards++ == 0)
                FReport.FirstBackwardsLine = block->Lines[r];
            previous = time;
            FSink.AddRow(time, block->Values.data() + r * channels, Channels);
        }
        Take(*block);
        if (block->Error)
            std::rethrow_exception(block->Error);
        FProgress.Consumed(block->End);
    }
    FPlace.Line = 0;
}

// The counts and the rejected records of a block whose rows are stored.
void TCsvImport::Take(const TCsvBlock &Block)
{
    FReport.Loaded += static_cast<std::int64_t>(Block.Rows);
    FReport.Rejected += static_cast<std::int64_t>(Block.Rejected.size());
    FReport.DataLines += Block.DataLines;
    FReport.BlankLines += Block.BlankLines;
    const std::size_t room = TCsvReport::MaxListed - FReport.RejectedRows.size();
    FReport.RejectedRows.insert(
        FReport.RejectedRows.end(), Block.Rejected.begin(),
        Block.Rejected.begin()
            + static_cast<std::ptrdiff_t>(std::min(room, Block.Rejected.size())));
}
