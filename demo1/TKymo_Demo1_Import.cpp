// TForm1: the import of a data file.
#include "demo1/TKymo_Demo1_Unit1.h"

#include "log/FileText.h"
#include "log/LineCounter.h"
#include "log/LineReader.h"
#include "log/RecordParser.h"
#include "log/RowBlockReader.h"
#include "platform/Numeric.h"
#include "platform/Widgets/MenuItem.h"
#include "platform/Widgets/ProgressBar.h"
#include "platform/Widgets/ScrollBar.h"
#include "platform/Widgets/StatusBar.h"
#include "platform/app/Application.h"
#include "platform/system/VectorState.h"
#include "platform/text/DateTime.h"
#include "platform/text/Regional.h"
#include "platform/text/StrToFloat.h"
#include "shared/AutoScale.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// How long an import may run before it lets the window handle its events (repaint, progress,
// a click on close). Events are looked at by elapsed time, not per line: a turn of the event
// loop costs as much as reading dozens of lines.
constexpr qint64 EventIntervalMs = 25;

// Thrown inside an import to stop it when the window is being closed.
struct ImportStopped
{
};

// A file from this size on has the lines of its second half counted on a second thread.
constexpr std::int64_t SplitScanBytes = std::int64_t {1} << 20;

// The progress bar counts in steps of 1280 bytes.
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
// set every hundred rows.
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

// Marks the form as importing for its lifetime, so that no second import starts, and closes
// the window afterwards when that was asked for meanwhile.
class ImportScope
{
public:
    ImportScope(bool &importing, bool &closeRequested, QWidget *window, QAction *command)
        : FImporting(importing)
        , FCloseRequested(closeRequested)
        , FWindow(window)
        , FCommand(command)
    {
        FImporting = true;
        FCommand->setEnabled(false);
    }
    ~ImportScope()
    {
        FImporting = false;
        FCommand->setEnabled(true);
        if (FCloseRequested)
            QTimer::singleShot(0, FWindow, &QWidget::close);
    }
    ImportScope(const ImportScope &) = delete;
    ImportScope &operator=(const ImportScope &) = delete;

private:
    bool &FImporting;
    bool &FCloseRequested;
    QWidget *FWindow;
    QAction *FCommand;
};

// The earliest and latest time stamps of the loaded data and whether they come in order.
struct TTimeRange
{
    TDateTime First;
    TDateTime Last;
    bool InOrder;
};

// The chart's first and last time while channel 0, in which every row stores its time, holds
// them in order; otherwise its smallest and largest time, by value rather than by position.
TTimeRange DataTimeRange(const TKymo &chart)
{
    if (chart.ChanTimesNonDecreasing(0)) // known without a look at every sample
        return {chart.GetFirstTime(), chart.GetLastTime(), true};
    const int last = chart.GetChanLastIdx(0);
    TDateTime min = chart.GetChanSample(0, 0).Time;
    TDateTime max = min;
    for (int i = 1; i <= last; ++i) {
        const TDateTime t = chart.GetChanSample(0, i).Time;
        min = std::min(min, t);
        max = std::max(max, t);
    }
    return {min, max, false};
}

} // namespace

void TForm1::OpenFileClick(QObject *)
{
    if (FImporting)
        return;
    QFileDialog dialog(this);
    dialog.setDirectory(QCoreApplication::applicationDirPath());
    dialog.setNameFilters(
        {QStringLiteral("Text Files (*.txt)"), QStringLiteral("Log Files (*.log)")});
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ImportFile(dialog.selectedFiles().constFirst());
}

void TForm1::ImportFile(const QString &FileName)
{
    if (FImporting)
        return;
    const ImportScope scope(FImporting, FCloseRequested, this, OpenFile);
    try {
        std::unique_ptr<TLineReader> reader = StartImport(FileName);
        const std::int64_t lines = ScanLines(*reader);
        const int fields = ReadHeader(*reader, lines);
        const std::int64_t records = ReadRows(*reader, fields, lines);
        reader.reset(); // the file is closed before the results are shown
        FinishImport(fields, records, lines);
    } catch (const ImportStopped &) {
        // The window is closing; what was read stays until it goes.
    }
}

int TForm1::CountNoOfFields(const QString &Line) const
{
    return static_cast<int>(Line.count(u';'));
}

std::unique_ptr<TLineReader> TForm1::StartImport(const QString &FileName)
{
    FImportLine = 0;
    Kymo1->SetNoOfChan(0);
    Kymo1->ClearChanData(0); // a second file must not mix with the first one's samples
    UpdateThe_ChanSel();
    setWindowTitle(QStringLiteral("TKymo Demo 1 - ") + FileName);
    StatusBar1->SetPanelText(1, QStringLiteral("Open file ..."));
    auto reader = std::make_unique<TLineReader>(FileName);
    StatusBar1->SetPanelText(1, QStringLiteral("Readning file ..."));
    FileScan->show();
    FileScan->SetMax(ProgressSteps(reader->FileSize()));
    FileScan->SetPosition(0);
    FProgressDue = 0;
    FEventClock.start();
    return reader;
}

// Counts the lines a buffer at a time, those of the second half of a large file on a second
// thread. The counter text still goes through every hundredth line in order, and the window
// sees the text and the progress of the same line whenever it handles its events.
std::int64_t TForm1::ScanLines(TLineReader &reader)
{
    ClearUpperVectorState(); // after the window's set-up
    std::int64_t lines = 0;
    const auto counted = [&](std::int64_t count, std::int64_t consumed) {
        for (std::int64_t n = (lines / 100 + 1) * 100; n <= lines + count; n += 100)
            StatusBar1->SetPanelText(3, CounterText() << u"Have scanned " << n << u" rows ...");
        lines += count;
        if (consumed >= FProgressDue)
            ImportProgress(consumed);
    };
    std::optional<TLineCounter> rest;
    if (reader.FileSize() >= SplitScanBytes)
        rest.emplace(reader, reader.FileSize() / 2);
    const std::int64_t until = rest && rest->Start() >= 0 ? rest->Start() : INT64_MAX;
    while (const std::int64_t count = reader.SkipLines(until))
        counted(count, reader.Consumed());
    if (reader.Consumed() != until) // the end of the file, or a Ctrl+Z, came first
        return lines;
    if (const auto pieces = rest->Wait()) {
        for (const TLineCounter::Piece &piece : *pieces)
            counted(piece.Lines, piece.End);
        return lines;
    }
    while (const std::int64_t count = reader.SkipLines())
        counted(count, reader.Consumed());
    return lines;
}

int TForm1::ReadHeader(TLineReader &reader, std::int64_t lines)
{
    Kymo1->SetDataDeep(static_cast<int>(std::min<std::int64_t>(lines, INT_MAX)));
    reader.Rewind();
    FProgressDue = 0;
    std::string_view line;
    const QString header
        = reader.NextLine(line) ? DecodeFileText(WithoutByteOrderMark(line)) : QString();
    const int fields = CountNoOfFields(header);
    Kymo1->SetNoOfChan(fields - 1);
    StatusBar1->SetPanelText(2, QStringLiteral("No of fields :") + Number(Kymo1->NoOfChan()));
    const QStringList names = TRecordParser::ChannelNames(header);
    Kymo1->BeginUpdate(); // one render for all channels, not one per setting
    for (int i = 0; i < fields; ++i) {
        Kymo1->SetChanName(i, names[i]);
        Kymo1->SetChanEnabled(i, false);
    }
    Kymo1->EndUpdate();
    return fields;
}

std::int64_t TForm1::ReadRows(TLineReader &reader, int fields, std::int64_t lines)
{
    ClearUpperVectorState(); // after the channels' set-up; the reading thread starts from here
    const TRecordParser parser(fields, Regional().DecimalSeparator);
    // Exactly the data rows the first pass counted: rows appended since then would push the
    // oldest samples out of the buffers it sized.
    TRowBlockReader blocks(reader, parser, lines - 1);
    std::int64_t rows = 0;
    std::int64_t records = 1;
    while (const TRowBlock *block = blocks.Next()) {
        for (std::size_t r = 0; r < block->Lines; ++r) {
            ++rows;
            FImportLine = rows + 1;
            if (block->Consumed[r] >= FProgressDue)
                ImportProgress(block->Consumed[r]);
            if (rows % 100 == 0)
                StatusBar1->SetPanelText(
                    3, CounterText() << u" Have read " << rows << u" rows of " << lines);
            ++records;
            StoreRow(*block, r, fields);
        }
        if (block->Error)
            std::rethrow_exception(block->Error);
    }
    FImportLine = 0;
    return records;
}

// The samples of one row, channel by channel.
void TForm1::StoreRow(const TRowBlock &block, std::size_t row, int fields)
{
    const TDateTime time = block.Times[row];
    const Single *const values = block.Values.data() + row * static_cast<std::size_t>(fields);
    const int stored = block.Stored(row, fields);
    for (int i = 0; i < stored; ++i)
        Kymo1->AddValue(i, time, values[i]);
}

void TForm1::FinishImport(int fields, std::int64_t records, std::int64_t lines)
{
    FileScan->hide();
    StatusBar1->SetPanelText(3,
                             QStringLiteral(" Have read in ") + Number(records)
                                 + QStringLiteral(" records of ") + Number(lines)
                                 + QStringLiteral(" rows ..."));
    StatusBar1->SetPanelText(1, QStringLiteral("File Closed ..."));
    SetScalesFromData(fields);
    CleanUpAtEndOfInput();
}

// Scales that widen away from the data (ImportScale). An empty channel, whose extremes read as
// 0, keeps the 0 … 0 that the products of 0 give.
void TForm1::SetScalesFromData(int fields)
{
    Kymo1->BeginUpdate(); // one render for all channels, not one per setting
    for (int i = 0; i < fields; ++i) {
        const Single max = Kymo1->GetChanMaxValue(i);
        const Single min = Kymo1->GetChanMinValue(i);
        const TSingleScale scale
            = Kymo1->GetChanLastIdx(i) >= 0 ? ImportScale(max, min) : TSingleScale {max, min};
        Kymo1->SetChanScaleMax(i, scale.Max);
        Kymo1->SetChanScaleMin(i, scale.Min);
    }
    Kymo1->EndUpdate();
}

// Moves the progress bar to the bytes consumed so far and, when enough time has passed, lets the
// window handle its events. The loops call it only once the bar is due to move (FProgressDue),
// which spares a call per line.
void TForm1::ImportProgress(std::int64_t consumed)
{
    const int position = ProgressSteps(consumed);
    FProgressDue = (static_cast<std::int64_t>(position) + 1) * ProgressStep;
    if (position == FileScan->Position())
        return;
    FileScan->SetPosition(position);
    if (FEventClock.elapsed() >= EventIntervalMs) {
        ProcessMessages();
        FEventClock.start();
        ClearUpperVectorState();
    }
    if (FCloseRequested) // asked for by a handler that ran meanwhile
        throw ImportStopped();
}

void TForm1::CleanUpAtEndOfInput()
{
    if (Kymo1->NoOfChan() < 0)
        return;
    const TTimeRange times = DataTimeRange(*Kymo1);
    const TDateTime first = times.First;
    const TDateTime last = times.Last;
    if (!(first < last))
        return;
    const Extended span = static_cast<Extended>(last) - first;
    const Extended days = std::trunc(span);
    StatusBar1->SetPanelText(5,
                             QStringLiteral(" Scanned time ") + Number(Trunc(span))
                                 + QStringLiteral(" day(s), ")
                                 + TimeToStr(static_cast<TDateTime>(span - days))
                                 + (times.InOrder ? QString() : QStringLiteral(", unordered")));
    // A span too long for the bar's integer range caps its maximum instead of overflowing; one
    // under a minute still gives the bar the least range it accepts.
    const int least = std::max(scbDuration->Min(), scbDuration->PageSize());
    scbDuration->SetMax(std::max(TruncInt(span * 86399), least));
    scbDuration->SetPosition(scbDuration->Max());
    Kymo1->SetDuration(span);
    Kymo1->SetEndTime(last);
    UpdateThe_ChanSel();
}
