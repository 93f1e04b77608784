#pragma once
// The command-line options of both programs for a delimited log ("--csv FILE" and how to read
// it). What the user does not choose is taken from the detector's proposal for the file.
//
//   --csv FILE  --sep , | ';' | tab | '|' | space   --quoting yes|no   --decimal . | ,
//   --skip N   --header yes|no   --units-row | --no-units-row
//   --time-column C   --date-column C|none   --time-format FORMAT|PATTERN   --start TIME
//   --columns C,C,...|all
//
// A column C is a field's number counted from 1 or its name in the header (a number wins).

#include "log/CsvOptions.h"
#include "platform/Types.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

struct TCsvProposal;

// A field as the user names it: by its number (from 0) or, when Name is not empty, by its name.
struct TCsvColumnChoice
{
    int Index = -1;
    QString Name;
};

// The options given, each empty unless given.
struct TCsvChoices
{
    std::optional<char> Separator;
    std::optional<bool> Quoting;
    std::optional<char> DecimalMark;
    std::optional<int> SkipLines;
    std::optional<bool> HeaderRow;
    std::optional<bool> UnitsRow;
    std::optional<TCsvColumnChoice> TimeColumn;
    std::optional<TCsvColumnChoice> DateColumn; // Index -1 and no name: none
    std::optional<TTimeFormat> TimeFormat;
    QString TimePattern; // for TTimeFormat::Pattern
    std::optional<TDateTime> ElapsedStart;
    std::optional<std::vector<TCsvColumnChoice>> Columns; // empty: every field
};

class TCsvArguments
{
public:
    enum TTaken {
        tkNotMine, // Arguments[At] is no option of a delimited log
        tkTaken,   // taken with its value; At is on the last argument taken
        tkFailed   // one of them, but wrong or without its value: see Error()
    };
    // Takes the option at Arguments[At] and its value.
    TTaken Take(const QStringList &Arguments, qsizetype &At);
    // Every argument must be one of these options (a program that takes no others); false with
    // Error() set at the first that is not, or when --csv is missing.
    bool TakeAll(const QStringList &Arguments);
    // Whether the options taken go together (none without --csv, --start only for elapsed
    // seconds); false with Error() set.
    bool Check();

    const QString &File() const { return FFile; }   // after --csv; empty when not given
    bool Given() const { return !FFile.isEmpty(); } // --csv was given
    bool AnyChoice() const { return FAnyChoice; }   // an option other than --csv was given
    const TCsvChoices &Choices() const { return FChoices; }
    const QString &Error() const { return FError; }

    // The options for a file whose first bytes are Head: Proposal's, where Choices does not say
    // otherwise, with named columns found in the header. Nothing, with Error set, when a named
    // or numbered column is not in the file or the choices do not go together.
    static std::optional<TCsvOptions> Resolve(std::string_view Head, const TCsvProposal &Proposal,
                                              const TCsvChoices &Choices, QString &Error);
    // Resolve on the detector's proposal around the choices: the options given are fixed, and
    // the rest is proposed to fit them (the time field among the fields a separator given
    // makes, the units row only under a header, the date beside a time field given, ...).
    static std::optional<TCsvOptions> Resolve(std::string_view Head, const TCsvChoices &Choices,
                                              QString &Error);

    // The options' lines for a program's usage text.
    static QString Usage();

private:
    bool Fail(const QString &Text);
    bool TakeValue(const QString &Name, const QString &Value);

    QString FFile;
    TCsvChoices FChoices;
    bool FAnyChoice = false;
    QString FError;
};
