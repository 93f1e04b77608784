#pragma once
// The import of a log file into a sink, without a window: two passes over the file, the first
// counting its lines (those of a large file's second half on a second thread) so that the sink
// sizes its buffers once, the second converting and storing every data row. The import reports
// its progress through callbacks, in the words the viewer's status bar shows, lets its driver
// handle window events every few milliseconds, and stops when the driver asks it to.

#include "platform/Types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TImportProgress;
class TLineReader;
class TLogSink;
class TRecordFormat;

// What a status text reports (the viewer shows each in a panel of its status bar).
enum TImportStatus {
    isOpening, // "Open file ...": before the file is opened
    isReading, // "Readning file ...": the file is open
    isScanned, // "Have scanned <n> rows ...": the first pass at every hundredth line
    isFields,  // "No of fields :<n>": the header's channels, n the sink's highest channel
    isRead,    // " Have read <n> rows of <m>": the second pass at every hundredth data row
    isReadIn,  // " Have read in <n> records of <m> rows ...": every row is in
    isClosed   // "File Closed ...": the end
};

// The callbacks of an import; each is called only when assigned.
struct TImportEvents
{
    std::function<void(TImportStatus Status, const QString &Text)> OnStatus;
    // The progress runs from 0 to Max (the file's length in steps of 1280 bytes) and starts at 0.
    std::function<void(int Max)> OnProgressStart;
    // The progress moved to Position: the bytes consumed in steps of 1280, both passes alike.
    std::function<void(int Position)> OnProgress;
    // Every row is in: the progress is over.
    std::function<void()> OnProgressDone;
    // Some time has passed since the window last handled its events (called after a move of the
    // progress, by elapsed time rather than per line).
    std::function<void()> OnBreathe;
    // Asked after every move of the progress: true stops the import there.
    std::function<bool()> Cancelled;
};

// Where an import is, or where it failed.
struct TLogPlace
{
    QString File;
    std::int64_t Line = 0; // the line whose row is being converted (the header is line 1); 0
                           // outside the reading of rows
    int Field = -1;        // the field of that line that failed (0 the time, i + 1 channel i)
};

class TLogImport
{
public:
    // An import into Sink reporting to Events, of logs in Format (the semicolon format under the
    // regional decimal separator when none is given). Sink and Format must outlive it.
    explicit TLogImport(TLogSink &Sink, TImportEvents Events = {},
                        const TRecordFormat *Format = nullptr);
    ~TLogImport();
    TLogImport(const TLogImport &) = delete;
    TLogImport &operator=(const TLogImport &) = delete;

    // Imports FileName: true once every row is in and the sink finished, false when cancelled
    // (what the sink took stays). Raises the reader's and the format's errors (EInOutError,
    // EConvertError, EOverflow, EOutOfMemory from the sink) unchanged; Place() then tells the
    // line and field. The file is closed when it returns.
    bool Run(const QString &FileName);

    const TLogPlace &Place() const { return FPlace; }

private:
    std::unique_ptr<TLineReader> Open(const QString &FileName);
    std::int64_t ScanLines(TLineReader &Reader);
    int ReadHeader(TLineReader &Reader, const TRecordFormat &Format, std::int64_t Lines);
    std::int64_t ReadRows(TLineReader &Reader, const TRecordFormat &Format, int Fields,
                          std::int64_t Lines);
    void Finish(std::int64_t Records);

    TLogSink &FSink;
    const TImportEvents FEvents;
    const TRecordFormat *const FFormat;
    TLogPlace FPlace;
    const std::unique_ptr<TImportProgress> FProgress; // reports to FEvents
};
