#include "log/ImportProgress.h"

#include "platform/system/VectorState.h"

#include <algorithm>
#include <climits>

namespace {

// How long an import may run before it lets the window handle its events (repaint, progress,
// a click on close). Events are looked at by elapsed time, not per line: a turn of the event
// loop costs more than reading many lines (BM_Import in bench/ImportBench.cpp).
constexpr qint64 EventIntervalMs = 25;

// The progress counts in steps of 1280 bytes.
constexpr std::int64_t ProgressStep = 128 * 10;

int ProgressSteps(std::int64_t bytes)
{
    return static_cast<int>(std::min<std::int64_t>(bytes / 128 / 10, INT_MAX));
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

TImportProgress::TImportProgress(const TImportEvents &Events)
    : FEvents(Events)
{
}

void TImportProgress::Status(TImportStatus Status, const QString &Text) const
{
    if (FEvents.OnStatus)
        FEvents.OnStatus(Status, Text);
}

void TImportProgress::Opening() const
{
    Status(isOpening, QStringLiteral("Open file ..."));
}

void TImportProgress::Opened(std::int64_t FileSize)
{
    Status(isReading, QStringLiteral("Readning file ..."));
    FMax = ProgressSteps(FileSize);
    FShown = 0;
    FScanned = 0;
    if (FEvents.OnProgressStart)
        FEvents.OnProgressStart(FMax);
    FDue = 0;
    FEventClock.start();
}

void TImportProgress::Scanned(std::int64_t Count, std::int64_t Consumed)
{
    if (FEvents.OnStatus)
        for (std::int64_t n = (FScanned / 100 + 1) * 100; n <= FScanned + Count; n += 100)
            FEvents.OnStatus(isScanned, CounterText() << u"Have scanned " << n << u" rows ...");
    FScanned += Count;
    if (Consumed >= FDue)
        Progress(Consumed);
}

void TImportProgress::Fields(int HighestChannel) const
{
    Status(isFields, QStringLiteral("No of fields :") + QString::number(HighestChannel));
}

void TImportProgress::RowStatus(std::int64_t Row) const
{
    FEvents.OnStatus(isRead, CounterText() << u" Have read " << Row << u" rows of " << FScanned);
}

void TImportProgress::Done(std::int64_t Records) const
{
    if (FEvents.OnProgressDone)
        FEvents.OnProgressDone();
    Status(isReadIn,
           QStringLiteral(" Have read in ") + QString::number(Records)
               + QStringLiteral(" records of ") + QString::number(FScanned)
               + QStringLiteral(" rows ..."));
    Status(isClosed, QStringLiteral("File Closed ..."));
}

// Moves the progress to the bytes consumed so far and, when enough time has passed, lets the
// driver handle window events. The loops call it only once the progress is due to move (FDue),
// which spares a call per line.
void TImportProgress::Progress(std::int64_t Consumed)
{
    const int position = ProgressSteps(Consumed);
    FDue = (static_cast<std::int64_t>(position) + 1) * ProgressStep;
    if (position == FShown)
        return;
    // A file that grew since it was opened goes beyond Max; what is shown stops there.
    FShown = std::clamp(position, 0, FMax);
    if (FEvents.OnProgress)
        FEvents.OnProgress(position);
    if (FEventClock.elapsed() >= EventIntervalMs) {
        if (FEvents.OnBreathe)
            FEvents.OnBreathe();
        FEventClock.start();
        ClearUpperVectorState();
    }
    if (FEvents.Cancelled && FEvents.Cancelled()) // asked for by a handler that ran meanwhile
        throw TImportStopped();
}
