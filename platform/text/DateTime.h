#pragma once
// Date-time services. A TDateTime counts days since 1899-12-30; its fraction is the time of day.

#include "platform/Types.h"

#include <QString>

#include <optional>

// The current local date and time.
TDateTime Now();

// The day number of a calendar date, or nothing for an invalid date (years 1..9999).
std::optional<TDateTime> TryEncodeDate(int Year, int Month, int Day);

// The fraction of a day for a time of day: exactly (h*3600000 + n*60000 + s*1000 + ms) / 86400000.
// Nothing when a field is out of range (hour 0..23, minute and second 0..59, ms 0..999).
std::optional<TDateTime> TryEncodeTime(int Hour, int Min, int Sec, int MSec);

// Text to date-time under the regional settings: a short date, a time of day (h:n[:s[.z]] with an
// optional AM/PM), or a date followed by a time. A time alone gives its fraction of a day, so
// "01:30:00" gives 0.0625. Nothing when the text is not one of these.
std::optional<TDateTime> TryStrToDateTime(const QString &Text);

// A time of day alone (as TryStrToDateTime reads one); nothing for any other text.
std::optional<TDateTime> TryStrToTime(const QString &Text);

// As TryStrToDateTime; raises EConvertError "'<text>' is not a valid date and time" on failure.
TDateTime StrToDateTime(const QString &Text);

// Date-time to text by a pattern: "hh" hour 00..23; "mm" minutes directly after an hour element
// (separators between allowed), elsewhere month 01..12; "nn" minutes; "ss" seconds; "z"
// milliseconds without leading zeros ("zzz" with them); "yyyy" / "yy" year; "dd" / "d" day;
// "m" month; ":" the regional time separator; "/" the regional date separator; text in double or
// single quotes copied (an unterminated quote runs to the end and adds nothing); other characters
// copied. The time is rounded to the nearest millisecond first.
QString FormatDateTime(const QString &Pattern, TDateTime Value);

// The date of Value in the regional short date format.
QString DateToStr(TDateTime Value);

// The month of Value by its short name in the regional settings, a blank and the year: "Mar 2019",
// "maalis 2019". Empty outside the years 1..9999.
QString MonthYearToStr(TDateTime Value);

// The time of day of Value in the regional long time format.
QString TimeToStr(TDateTime Value);

// Date and time: the short date, then the long time unless the time of day is 0.
QString DateTimeToStr(TDateTime Value);
