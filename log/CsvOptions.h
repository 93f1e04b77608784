#pragma once
// How a delimited text log (comma, semicolon, tab, bar or space separated, as loggers, scopes,
// historians and scripts write them) is read: its separator, quoting, decimal mark, the lines
// before its data, and which fields hold the time and the values.

#include "platform/Types.h"

#include <QString>

#include <optional>
#include <vector>

// How the time field reads. Every format gives the wall-clock time as written: a time with "Z" or
// an offset is brought to UTC, one without is taken as it stands, and no daylight saving is
// applied anywhere. A time outside 0001-01-01 00:00 .. 9999-12-31 24:00 is rejected.
enum class TTimeFormat {
    Days,     // "days": a number of days since 1899-12-30, the fraction the time of day
    Iso,      // "iso": ISO 8601 date, "T" or spaces, time with a fraction, "Z" or an offset
    UnixS,    // "unix-s": seconds since 1970-01-01 00:00 UTC, integer or fraction, any sign
    UnixMs,   // "unix-ms": the same in milliseconds
    UnixUs,   // "unix-us": microseconds
    UnixNs,   // "unix-ns": nanoseconds
    ElapsedS, // "elapsed-s": seconds since TCsvOptions::ElapsedStart
    Pattern   // a pattern the user types (TCsvOptions::TimePattern)
};

// The command-line name of a format ("iso", "unix-ms", ...; "pattern" for Pattern).
QString TimeFormatName(TTimeFormat Format);
// The format named Name (as TimeFormatName gives it, Pattern excepted); none for another text.
std::optional<TTimeFormat> TimeFormatFromName(const QString &Name);

struct TCsvOptions
{
    // ',' ';' '\t' '|', or ' ' for runs of spaces and tabs (a run separates once; blanks at the
    // start and end of a record separate nothing).
    char Separator = ',';
    // RFC 4180: a field whose first non-blank byte is '"' runs to its closing quote, "" inside it
    // is one quote, separators and line breaks inside it are text.
    bool Quoting = true;
    char DecimalMark = '.'; // '.' or ','; used whatever the regional settings
    int SkipLines = 0;      // physical lines skipped before the header (or the data without one)
    bool HeaderRow = true;  // the first record names the fields; else "Column 1", "Column 2", ...
    bool UnitsRow = false;  // the record after the header holds each field's unit (a plain label)
    int TimeColumn = 0;     // the field of the time, counted from 0
    // The field of a separate date, counted from 0, or -1: with one, the time text is the date
    // field's text, a space, and the time field's text, read by TimeFormat (Iso or Pattern).
    int DateColumn = -1;
    TTimeFormat TimeFormat = TTimeFormat::Iso;
    QString TimePattern;              // for TTimeFormat::Pattern (see TTimeParser)
    TDateTime ElapsedStart = 25569.0; // for TTimeFormat::ElapsedS: the time of 0 s
    // The fields read as channels, counted from 0, in channel order; empty: every field but the
    // time's and the date's, in file order.
    std::vector<int> Columns;
};
