#pragma once
// What an import tells its driver, whatever the format it reads: the status texts, the progress
// in steps of 1280 bytes, the breathing (a turn of the window's events every few milliseconds)
// and the driver's cancel, which stops the import by raising TImportStopped.

#include "log/LogImport.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdint>

// Raised inside an import when the driver asks it to stop; the import catches it.
struct TImportStopped
{
};

class TImportProgress
{
public:
    // Events must outlive the progress.
    explicit TImportProgress(const TImportEvents &Events);

    void Status(TImportStatus Status, const QString &Text) const;
    // "Open file ...": before the file is opened.
    void Opening() const;
    // "Readning file ..." and the progress from 0 to FileSize's steps; starts the event clock.
    void Opened(std::int64_t FileSize);
    // The first pass counted Count more lines and has Consumed bytes: "Have scanned <n> rows ..."
    // at every hundredth line, then the progress.
    void Scanned(std::int64_t Count, std::int64_t Consumed);
    std::int64_t ScannedLines() const { return FScanned; }
    // The second pass starts from the file's start.
    void Rewound() { FDue = 0; }
    // "No of fields :<n>", n the sink's highest channel.
    void Fields(int HighestChannel) const;
    // Row Row (from 1) of the second pass is read, Consumed bytes taken: the progress when it is
    // due, " Have read <n> rows of <m>" at every hundredth row.
    void RowRead(std::int64_t Row, std::int64_t Consumed)
    {
        if (Consumed >= FDue)
            Progress(Consumed);
        if (Row % 100 == 0 && FEvents.OnStatus)
            RowStatus(Row);
    }
    // The progress moves to Consumed when it is due.
    void Consumed(std::int64_t Consumed)
    {
        if (Consumed >= FDue)
            Progress(Consumed);
    }
    // Every row is in: the progress is over, " Have read in <n> records of <m> rows ..." and
    // "File Closed ...".
    void Done(std::int64_t Records) const;

private:
    void Progress(std::int64_t Consumed);
    void RowStatus(std::int64_t Row) const;

    const TImportEvents &FEvents;
    QElapsedTimer FEventClock; // since the driver last handled window events
    std::int64_t FDue = 0;     // bytes consumed at which the progress moves next
    std::int64_t FScanned = 0; // lines the first pass counted
    int FMax = 0;
    int FShown = 0; // the progress last reported, within 0 .. FMax
};
