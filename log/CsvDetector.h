#pragma once
// Proposes how to read a delimited log from its first 64 KiB: separator, quoting, decimal mark,
// header, units row, time column and time format, and how sure it is.

#include "log/CsvOptions.h"

#include <QString>
#include <QStringList>

#include <optional>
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

// The choices a user has made; a proposal keeps them as made and fits the others to them. Each
// is empty until made.
struct TCsvFixed
{
    std::optional<char> Separator;
    std::optional<bool> Quoting;
    std::optional<char> DecimalMark;
    std::optional<int> SkipLines;
    std::optional<bool> HeaderRow;
    std::optional<bool> UnitsRow;
    std::optional<int> TimeColumn;
    std::optional<int> DateColumn; // -1: none
    std::optional<TTimeFormat> TimeFormat;
    QString TimePattern; // for TTimeFormat::Pattern
};

class TCsvDetector
{
public:
    static constexpr std::size_t SampleBytes = 64 * 1024;
    // A proposal for a file whose first bytes are Head (at most SampleBytes are looked at; a
    // record cut at the end of the sample is left out). A column of plain numbers is proposed
    // as time only when its header names it a time ("Time", "timestamp", "epoch_ms", ...);
    // numbers that merely look like epoch times stay values.
    //
    // A date is read by a pattern when every value of the sample fits one order of day, month
    // and year; when day and month cannot be told apart (no value above 12) the file's time
    // order decides, a note says so and the confidence is lower. Regional settings play no part.
    static TCsvProposal Detect(std::string_view Head);
    // The same around the choices Fixed: e.g. a separator chosen splits the records anew, and
    // the header, the time field and its format are found among the fields it gives.
    static TCsvProposal Detect(std::string_view Head, const TCsvFixed &Fixed);
    // Detect on the first SampleBytes of FileName; raises EInOutError.
    static TCsvProposal DetectFile(const QString &FileName);
    // The first SampleBytes of FileName (for a preview); raises EInOutError.
    static std::string ReadHead(const QString &FileName);
};
