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

// As TryStrToDateTime; raises EConvertError "'<text>' is not a valid date and time" on failure.
TDateTime StrToDateTime(const QString &Text);
