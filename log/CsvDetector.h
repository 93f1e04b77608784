#pragma once
// Proposes how to read a delimited log from its first 64 KiB: separator, quoting, decimal mark,
// header, units row, time column and time format, and how sure it is.

#include "log/CsvOptions.h"

#include <QString>
#include <QStringList>

#include <string_view>

struct TCsvProposal
{
    TCsvOptions Options;
    int FieldCount = 0;     // fields per record as proposed
    int Confidence = 0;     // 0 (a guess) .. 100 (every record of the sample agrees)
    QStringList Notes;      // why, in the words the import dialog shows
    bool HasTime() const;   // a time field was found (else TimeColumn 0 is a guess)
    bool TimeFound = false; // what HasTime answers
};

class TCsvDetector
{
public:
    static constexpr std::size_t SampleBytes = 64 * 1024;
    // A proposal for a file whose first bytes are Head (at most SampleBytes are looked at; a
    // record cut at the end of the sample is left out). A column of plain numbers is proposed
    // as time only when its header names it a time ("Time", "timestamp", "epoch_ms", ...);
    // numbers that merely look like epoch times stay values.
    static TCsvProposal Detect(std::string_view Head);
    // Detect on the first SampleBytes of FileName; raises EInOutError.
    static TCsvProposal DetectFile(const QString &FileName);
    // The first SampleBytes of FileName (for a preview); raises EInOutError.
    static std::string ReadHead(const QString &FileName);
};
