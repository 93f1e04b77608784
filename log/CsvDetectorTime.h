#pragma once
// Finds the time of a delimited log's sampled records: its field (or a date field and a time
// field) and its format, keeping what the user fixed.

#include "log/CsvDetector.h"
#include "log/CsvOptions.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class TTimeParser;

// The records of a sample, their fields as text.
using TCsvSampleRecords = std::vector<std::vector<std::string>>;

struct TCsvTimeGuess
{
    bool Found = false;
    int TimeColumn = 0;
    int DateColumn = -1;
    TTimeFormat Format = TTimeFormat::Iso;
    QString Pattern;
    bool Ambiguous = false; // day and month could not be told apart
    QString Note;           // how the time is read, or why none was found
};

class TCsvDetectorTime
{
public:
    // Records from First on are data with Fields fields each (or fewer or more); Names are the
    // header's, empty without one.
    TCsvDetectorTime(const TCsvSampleRecords &Records, std::size_t First, int Fields,
                     char DecimalMark, char Separator, const QStringList &Names);

    TCsvTimeGuess Find(const TCsvFixed &Fixed) const;

private:
    std::vector<std::string> Values(int Column) const;
    std::vector<std::string> Joined(int DateColumn, int TimeColumn) const;
    bool Reads(const TTimeParser &Parser, const std::vector<std::string> &Texts) const;
    bool ReadsAs(int Column, int DateColumn, TTimeFormat Format, const QString &Pattern) const;
    // How a field's texts read as dates or times: by ISO 8601 (Pattern empty) or a pattern.
    struct TTextFit
    {
        QString Pattern;
        bool DateOnly = false;
        bool Ambiguous = false;
    };
    std::optional<TTextFit> TextFit(int Column) const;
    std::optional<TCsvTimeGuess> TextTime(int Column, std::optional<int> DateColumn) const;
    std::optional<TCsvTimeGuess> PairTime(int DateColumn, int TimeColumn,
                                          const TTextFit &Date) const;
    std::optional<TCsvTimeGuess> DateFor(int TimeColumn) const;
    std::optional<TCsvTimeGuess> NumberTime(int Column, bool ByName) const;
    std::optional<TCsvTimeGuess> Search(const TCsvFixed &Fixed) const;
    std::optional<TCsvTimeGuess> FixedFormat(const TCsvFixed &Fixed) const;

    const TCsvSampleRecords &FRecords;
    std::size_t FFirst;
    int FFields;
    char FDecimalMark;
    char FSeparator;
    QStringList FNames;
};
