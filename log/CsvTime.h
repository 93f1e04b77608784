#pragma once
// The time texts of a delimited log, to a TDateTime (days since 1899-12-30).
//
// Arithmetic, so that every reader of these texts gives the same double: a date and a time of day
// become Day + Nanoseconds / 86400e9 in long double (Day the day number of the date, Nanoseconds
// the whole nanoseconds of the time of day, (hour * 3600 + minute * 60 + second - offset seconds)
// * 1e9 + the fraction's nanoseconds, an exact integer, so that the quotient is Seconds / 86400
// rounded once), rounded once to double. A
// number (days, epoch, elapsed) in the grammar of StrToFloat (no hexadecimal, no infinities) is
// read into long double as strtold reads it (correctly rounded, the file's decimal mark for the
// point) and becomes Start + Number / UnitsPerDay in long double
// (25569 and 86400, 86400e3, 86400e6 or 86400e9 for epoch times; ElapsedStart and 86400 for
// elapsed seconds; 0 and 1 for days), rounded once to double.
//
// ISO 8601: YYYY-MM-DD, optionally followed by "T", "t" or one or more spaces and hh:mm,
// hh:mm:ss or hh:mm:ss followed by "." or "," and 1 or more digits (the first 9 count:
// nanoseconds), then optionally "Z", "z", or "+" / "-" and hh, hhmm or hh:mm (at most 14:00).
// Years 0001 .. 9999, days that the month has (2023-02-29 fails), hours 0 .. 23, minutes and
// seconds 0 .. 59. Two edges are read as what they mean: 24:00, 24:00:00 and 24:00:00.000...
// are the next day's midnight, and a leap second 23:59:60 (with any fraction) is the next day's
// midnight. Blanks around the text are ignored; anything else fails.
//
// A pattern: yyyy (4 digits), yy (2 digits: 70..99 -> 19yy, 00..69 -> 20yy), MM / M, dd / d,
// HH / H, mm / m, ss / s (two digits, or one or two), z..zzzzzzzzz (that many fraction digits,
// 1 .. 9), AP (AM or PM, any case; then HH is 1 .. 12), MMM (Jan .. Dec, any case); a character
// after "\" and every other character stands for itself. The same ranges and edges as ISO.

#include "log/CsvOptions.h"
#include "platform/Types.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class TTimeParser
{
public:
    // Raises EConvertError ("Invalid time pattern ...") for a Pattern that has no date or none
    // of the fields above.
    TTimeParser(TTimeFormat Format, char DecimalMark, TDateTime ElapsedStart = 25569.0,
                const QString &Pattern = QString());

    // Reads Text into Time. Answers nullptr when it reads, else why not, in English words that a
    // list of rejected rows shows after the field's text ("not an ISO 8601 date and time", "no
    // such day", "time beyond the calendar", ...: a static text, the caller quotes the field);
    // Time is then unchanged.
    const char *Parse(std::string_view Text, TDateTime &Time) const;

    TTimeFormat Format() const { return FFormat; }

    // For a caller that splits the fields itself: whether the format is a number's, and then
    // that number read from Pos in one pass, spaces around it included, Pos behind it, as Parse
    // reads it; the caller checks that the field ends at Pos (Time may be set even when it does
    // not). Nullptr or why not, as Parse.
    bool IsNumber() const;
    const char *ParseNumberAt(const char *&Pos, const char *Last, TDateTime &Time) const;

private:
    // One element of a compiled pattern: a field (Kind a pattern letter, Width its digits or
    // 0 for one or two) or a byte that stands for itself (Kind 0).
    struct TPatternItem
    {
        char Kind = 0;
        int Width = 0;
        char Literal = 0;
    };

    void CompilePattern();
    const char *ParseNumber(std::string_view Text, TDateTime &Time) const;
    const char *ScanTime(const char *&Pos, const char *Last, TDateTime &Time) const;
    std::optional<double> WholeNumberTime(std::uint64_t Number) const;
    const char *NumberTime(Extended Number, TDateTime &Time) const;
    static const char *InCalendar(double Value, TDateTime &Time);
    const char *ParsePattern(std::string_view Text, TDateTime &Time) const;

    TTimeFormat FFormat;
    char FDecimalMark;
    QString FPattern;
    std::vector<TPatternItem> FItems; // FPattern compiled
    Extended FStart = 0;              // the time of number 0, for number formats
    Extended FUnitsPerDay = 1;
    // Whether a whole number of units, from the whole start FWholeStart, may become its time
    // without the 80-bit unit.
    bool FWhole = false;
    std::uint64_t FWholeStart = 0;
};
