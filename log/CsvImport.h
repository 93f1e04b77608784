#pragma once
// The import of a delimited log into a sink, as TLogImport imports the semicolon log (the same
// progress, status texts and breathing), except that a row that cannot be read is not fatal: it
// is left out and listed. Loaded + Rejected = DataLines, always.

#include "log/CsvOptions.h"
#include "log/ImportProgress.h"
#include "log/LogImport.h"
#include "log/RejectedRow.h"
#include "platform/Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TCsvReport
{
    std::int64_t DataLines = 0;  // records after the skipped lines, header and units row,
                                 // blank ones left out
    std::int64_t Loaded = 0;     // rows stored
    std::int64_t Rejected = 0;   // rows left out
    std::int64_t BlankLines = 0; // blank records among the data, not data lines
    std::vector<TRejectedRow> RejectedRows; // the first MaxListed of them, in file order
    static constexpr std::size_t MaxListed = 100000;
    std::int64_t Backwards = 0;          // stored rows whose time is before the stored row before
    std::int64_t FirstBackwardsLine = 0; // the line of the first of them (0: none)
    // One line for a status bar: "1000000 rows loaded, 2 rejected (first at line 17, field 3:
    // not a number: 'x'); time goes back 4 times, first at line 90" (fields counted from 1).
    QString Summary() const;
};

struct TCsvBlock;
class TCsvBlockReader;
class TCsvLayout;

class TCsvImport
{
public:
    // Sink, which must outlive the import, takes the channels (named from the header or "Column
    // N", unit texts from a units row) and the rows; an empty field is a NaN sample.
    TCsvImport(TLogSink &Sink, TCsvOptions Options, TImportEvents Events = {});
    ~TCsvImport();

    // Imports FileName: true once every row is read and the sink finished, false when cancelled.
    // Raises EInOutError for the file itself (not found, unreadable, shrank), EConvertError for
    // a header that names no fields or options that do not fit it ("Time column 7 is beyond the
    // 5 fields of the header", fields counted from 1 in the texts); rejected rows are no error.
    // Report() tells what was read.
    bool Run(const QString &FileName);

    const TCsvReport &Report() const;
    const TLogPlace &Place() const;

private:
    std::int64_t CountLines(int Fd, std::int64_t Size);
    TCsvLayout ReadLayout(int Fd, std::int64_t Size) const;
    void ReadRows(TCsvBlockReader &Blocks, int Channels);
    void Take(const TCsvBlock &Block);

    TLogSink &FSink;
    const TCsvOptions FOptions;
    const TImportEvents FEvents;
    TImportProgress FProgress;
    TCsvReport FReport;
    TLogPlace FPlace;
};
