#include "log/LogImport.h"

#include "log/FileText.h"
#include "log/ImportProgress.h"
#include "log/LineCounter.h"
#include "log/LineReader.h"
#include "log/LogSink.h"
#include "log/RowSource.h"
#include "log/SemicolonFormat.h"
#include "platform/system/VectorState.h"
#include "platform/text/Regional.h"

#include <climits>
#include <optional>

namespace {

// A file from this size on has the lines of its second half counted on a second thread.
constexpr std::int64_t SplitScanBytes = std::int64_t {1} << 20;

} // namespace

TLogImport::TLogImport(TLogSink &Sink, TImportEvents Events, const TRecordFormat *Format)
    : FSink(Sink)
    , FEvents(std::move(Events))
    , FFormat(Format)
    , FProgress(std::make_unique<TImportProgress>(FEvents))
{
}

TLogImport::~TLogImport() = default;

bool TLogImport::Run(const QString &FileName)
{
    FPlace = {FileName, 0, -1};
    const TSemicolonFormat regional(Regional().DecimalSeparator);
    const TRecordFormat &format = FFormat ? *FFormat : regional;
    try {
        std::unique_ptr<TLineReader> reader = Open(FileName);
        const std::int64_t lines = ScanLines(*reader);
        const int fields = ReadHeader(*reader, format, lines);
        const std::int64_t records = ReadRows(*reader, format, fields, lines);
        reader.reset(); // the file is closed before the results are shown
        Finish(records);
    } catch (const TImportStopped &) {
        return false;
    }
    return true;
}

std::unique_ptr<TLineReader> TLogImport::Open(const QString &FileName)
{
    FProgress->Opening();
    auto reader = std::make_unique<TLineReader>(FileName);
    FProgress->Opened(reader->FileSize());
    return reader;
}

// Counts the lines a buffer at a time, those of the second half of a large file on a second
// thread. The counter text still goes through every hundredth line in order, and the driver
// sees the text and the progress of the same line whenever it handles window events.
std::int64_t TLogImport::ScanLines(TLineReader &Reader)
{
    ClearUpperVectorState(); // after the driver's set-up
    std::optional<TLineCounter> rest;
    if (Reader.FileSize() >= SplitScanBytes)
        rest.emplace(Reader, Reader.FileSize() / 2);
    const std::int64_t until = rest && rest->Start() >= 0 ? rest->Start() : INT64_MAX;
    while (const std::int64_t count = Reader.SkipLines(until))
        FProgress->Scanned(count, Reader.Consumed());
    if (Reader.Consumed() != until) // the end of the file, or a Ctrl+Z, came first
        return FProgress->ScannedLines();
    if (const auto pieces = rest->Wait()) {
        for (const TLineCounter::Piece &piece : *pieces)
            FProgress->Scanned(piece.Lines, piece.End);
        return FProgress->ScannedLines();
    }
    while (const std::int64_t count = Reader.SkipLines())
        FProgress->Scanned(count, Reader.Consumed());
    return FProgress->ScannedLines();
}

int TLogImport::ReadHeader(TLineReader &Reader, const TRecordFormat &Format, std::int64_t Lines)
{
    FSink.SizeBuffers(Lines);
    Reader.Rewind();
    FProgress->Rewound();
    std::string_view line;
    const QString header
        = Reader.NextLine(line) ? DecodeFileText(WithoutByteOrderMark(line)) : QString();
    const QStringList names = Format.ChannelNames(header);
    const int fields = static_cast<int>(names.size());
    FProgress->Fields(FSink.SetChannelCount(fields));
    FSink.SetChannelNames(names);
    return fields;
}

std::int64_t TLogImport::ReadRows(TLineReader &Reader, const TRecordFormat &Format, int Fields,
                                  std::int64_t Lines)
{
    ClearUpperVectorState(); // after the channels' set-up; a reading thread starts from here
    // Exactly the data rows the first pass counted: rows appended since then would push the
    // oldest samples out of the buffers it sized.
    const std::unique_ptr<TRowSource> blocks = Format.ReadRows(Reader, Fields, Lines - 1);
    std::int64_t rows = 0;
    std::int64_t records = 1;
    while (const TRowBlock *block = blocks->Next()) {
        for (std::size_t r = 0; r < block->Lines; ++r) {
            ++rows;
            FPlace.Line = rows + 1;
            FProgress->RowRead(rows, block->Consumed[r]);
            ++records;
            FSink.AddRow(block->Times[r],
                         block->Values.data() + r * static_cast<std::size_t>(Fields),
                         block->Stored(r, Fields));
        }
        if (block->Error) {
            if (block->FailedStored < 0)
                FPlace.Line = rows + 2; // a line that could not be read is none of the rows
            FPlace.Field = block->FailedField;
            std::rethrow_exception(block->Error);
        }
    }
    // Fewer rows than the first pass counted: the file was cut short and written again since.
    if (rows < Lines - 1) {
        FPlace.Line = rows + 2;
        throw EFileShrank();
    }
    FPlace.Line = 0;
    return records;
}

void TLogImport::Finish(std::int64_t Records)
{
    FProgress->Done(Records);
    FSink.Finish();
}
