#pragma once
// A record of a delimited log to its time and its channels' values, or why it cannot be read.
//
// A record is read when it has the layout's field count (more only when the extra fields are
// empty: separators at the end), its time reads, and every channel's field is empty (NaN, a
// gap), "nan" in any case (NaN too: a missing value) or a number in the grammar of StrToFloat
// under the file's decimal mark, whose value rounded to Extended and then to Single is finite.

#include "log/CsvLayout.h"
#include "log/CsvOptions.h"
#include "log/CsvRowReader.h"
#include "log/CsvTime.h"
#include "platform/Types.h"

#include <QString>

#include <string>
#include <vector>

// Why a record was not read.
struct TCsvFailure
{
    int Column = -1; // the field that failed, counted from 0; -1 for the record itself
    QString Reason;  // "not a number: 'abc'", "3 fields, 5 expected", ...
};

class TCsvRowConverter
{
public:
    TCsvRowConverter(const TCsvOptions &Options, const TCsvLayout &Layout);

    int Channels() const { return static_cast<int>(FColumns.size()); }

    // Record's time and values (Values has room for Channels()); false with Failure told when it
    // cannot be read (Time and Values then hold anything).
    bool Convert(const TCsvRecord &Record, TDateTime &Time, Single *Values,
                 TCsvFailure &Failure) const;

    // A plain record read straight from its text at First, in one pass: unquoted fields, as many
    // as the layout's, each channel's empty or a finite number with spaces around it at most,
    // the time read. Answers where its line break (or Last) stands, with Time and Values as
    // Convert gives them; nullptr for any other record, for Convert to tell about (Time and
    // Values then hold anything). For text without quotes.
    const char *ConvertPlain(const char *First, const char *Last, TDateTime &Time,
                             Single *Values) const;

private:
    bool ConvertTime(const TCsvRecord &Record, TDateTime &Time, TCsvFailure &Failure) const;
    bool ConvertValue(std::string_view Text, Single &Value) const;
    static bool FailField(TCsvFailure &Failure, int Column, const char *Why, std::string_view Text);
    void PlanPlainFields();
    template<bool Ended>
    const char *ConvertPlainFields(const char *First, const char *Last, TDateTime &Time,
                                   Single *Values) const;
    bool IsStop(char c) const { return c == FSeparator || c == '\n' || c == '\r'; }

    static constexpr int TimeField = -2;
    static constexpr int UnusedField = -1;

    TTimeParser FParser;
    std::vector<int> FColumns;
    int FFieldCount;
    int FTimeColumn;
    int FDateColumn;
    char FDecimalMark;
    char FSeparator;
    // What each field of a plain record holds: a channel's index, TimeField or UnusedField;
    // empty when no record is read as plain (a date column, a separator that numbers or blanks
    // could hold).
    std::vector<int> FPlainFields;
    bool FNumberTime;              // the time is a number, read where it stands
    mutable std::string FDateTime; // a date field, a space and a time field
};
