#include "log/LogImport.h"

#include "log/FileText.h"
#include "log/LineCounter.h"
#include "log/LineReader.h"
#include "log/LogSink.h"
#include "log/RowSource.h"
#include "log/SemicolonFormat.h"
#include "platform/system/VectorState.h"
#include "platform/text/Regional.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// How long an import may run before it lets the window handle its events (repaint, progress,
// a click on close). Events are looked at by elapsed time, not per line: a turn of the event
// loop costs more than reading many lines (BM_Import in bench/ImportBench.cpp).
constexpr qint64 EventIntervalMs = 25;

// Thrown inside an import to stop it when the driver asks for that.
struct ImportStopped
{
};

// A file from this size on has the lines of its second half counted on a second thread.
constexpr std::int64_t SplitScanBytes = std::int64_t {1} << 20;

// The progress counts in steps of 1280 bytes.
constexpr std::int64_t ProgressStep = 128 * 10;

int ProgressSteps(std::int64_t bytes)
{
    return static_cast<int>(std::min<std::int64_t>(bytes / 128 / 10, INT_MAX));
}

QString Number(std::int64_t n)
{
    return QString::number(n);
}

// Text and numbers joined on the stack and made a string with one allocation: the counters are
// reported every hundred rows.
class CounterText
{
public:
    CounterText &operator<<(QStringView text)
    {
        const qsizetype n = std::min<qsizetype>(text.size(), Capacity - FSize);
        std::copy_n(text.utf16(), n, FText + FSize);
        FSize += n;
        return *this;
    }
    CounterText &operator<<(std::int64_t n)
    {
        char16_t digits[20];
        char16_t *first = std::end(digits);
        do
            *--first = static_cast<char16_t>(u'0' + n % 10);
        while ((n /= 10) > 0);
        return *this << QStringView(first, std::end(digits));
    }
    operator QString() const { return QString(reinterpret_cast<const QChar *>(FText), FSize); }

private:
    static constexpr qsizetype Capacity = 96; // two 19-digit numbers and their words
    char16_t FText[Capacity];
    qsizetype FSize = 0;
};

} // namespace

TLogImport::TLogImport(TLogSink &Sink, TImportEvents Events, const TRecordFormat *Format)
    : FSink(Sink)
    , FEvents(std::move(Events))
    , FFormat(Format)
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
        Finish(records, lines);
    } catch (const ImportStopped &) {
        return false;
    }
    return true;
}

void TLogImport::Status(TImportStatus Status, const QString &Text) const
{
    if (FEvents.OnStatus)
        FEvents.OnStatus(Status, Text);
}

std::unique_ptr<TLineReader> TLogImport::Open(const QString &FileName)
{
    Status(isOpening, QStringLiteral("Open file ..."));
    auto reader = std::make_unique<TLineReader>(FileName);
    Status(isReading, QStringLiteral("Readning file ..."));
    FProgressMax = ProgressSteps(reader->FileSize());
    FProgressShown = 0;
    if (FEvents.OnProgressStart)
        FEvents.OnProgressStart(FProgressMax);
    FProgressDue = 0;
    FEventClock.start();
    return reader;
}

// Counts the lines a buffer at a time, those of the second half of a large file on a second
// thread. The counter text still goes through every hundredth line in order, and the driver
// sees the text and the progress of the same line whenever it handles window events.
std::int64_t TLogImport::ScanLines(TLineReader &Reader)
{
    ClearUpperVectorState(); // after the driver's set-up
    std::int64_t lines = 0;
    const auto counted = [&](std::int64_t count, std::int64_t consumed) {
        if (FEvents.OnStatus)
            for (std::int64_t n = (lines / 100 + 1) * 100; n <= lines + count; n += 100)
                FEvents.OnStatus(isScanned, CounterText() << u"Have scanned " << n << u" rows ...");
        lines += count;
        if (consumed >= FProgressDue)
            Progress(consumed);
    };
    std::optional<TLineCounter> rest;
    if (Reader.FileSize() >= SplitScanBytes)
        rest.emplace(Reader, Reader.FileSize() / 2);
    const std::int64_t until = rest && rest->Start() >= 0 ? rest->Start() : INT64_MAX;
    while (const std::int64_t count = Reader.SkipLines(until))
        counted(count, Reader.Consumed());
    if (Reader.Consumed() != until) // the end of the file, or a Ctrl+Z, came first
        return lines;
    if (const auto pieces = rest->Wait()) {
        for (const TLineCounter::Piece &piece : *pieces)
            counted(piece.Lines, piece.End);
        return lines;
    }
    while (const std::int64_t count = Reader.SkipLines())
        counted(count, Reader.Consumed());
    return lines;
}

int TLogImport::ReadHeader(TLineReader &Reader, const TRecordFormat &Format, std::int64_t Lines)
{
    FSink.SizeBuffers(Lines);
    Reader.Rewind();
    FProgressDue = 0;
    std::string_view line;
    const QString header
        = Reader.NextLine(line) ? DecodeFileText(WithoutByteOrderMark(line)) : QString();
    const QStringList names = Format.ChannelNames(header);
    const int fields = static_cast<int>(names.size());
    Status(isFields, QStringLiteral("No of fields :") + Number(FSink.SetChannelCount(fields)));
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
            if (block->Consumed[r] >= FProgressDue)
                Progress(block->Consumed[r]);
            if (rows % 100 == 0 && FEvents.OnStatus)
                FEvents.OnStatus(isRead,
                                 CounterText() << u" Have read " << rows << u" rows of " << Lines);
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

void TLogImport::Finish(std::int64_t Records, std::int64_t Lines)
{
    if (FEvents.OnProgressDone)
        FEvents.OnProgressDone();
    Status(isReadIn,
           QStringLiteral(" Have read in ") + Number(Records) + QStringLiteral(" records of ")
               + Number(Lines) + QStringLiteral(" rows ..."));
    Status(isClosed, QStringLiteral("File Closed ..."));
    FSink.Finish();
}

// Moves the progress to the bytes consumed so far and, when enough time has passed, lets the
// driver handle window events. The loops call it only once the progress is due to move
// (FProgressDue), which spares a call per line.
void TLogImport::Progress(std::int64_t Consumed)
{
    const int position = ProgressSteps(Consumed);
    FProgressDue = (static_cast<std::int64_t>(position) + 1) * ProgressStep;
    if (position == FProgressShown)
        return;
    // A file that grew since it was opened goes beyond Max; what is shown stops there.
    FProgressShown = std::clamp(position, 0, FProgressMax);
    if (FEvents.OnProgress)
        FEvents.OnProgress(position);
    if (FEventClock.elapsed() >= EventIntervalMs) {
        if (FEvents.OnBreathe)
            FEvents.OnBreathe();
        FEventClock.start();
        ClearUpperVectorState();
    }
    if (FEvents.Cancelled && FEvents.Cancelled()) // asked for by a handler that ran meanwhile
        throw ImportStopped();
}
