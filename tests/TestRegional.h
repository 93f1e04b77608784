#pragma once
// Regional settings that tests install with ScopedRegional.
#include "platform/text/Regional.h"

// The given decimal separator, and the other of "." and "," as the thousands separator.
inline TRegionalSettings WithDecimalSeparator(QChar separator)
{
    TRegionalSettings s;
    s.DecimalSeparator = separator;
    s.ThousandSeparator = separator == u',' ? u'.' : u',';
    return s;
}

// Settings whose time separator is "." like the date separator (Finnish, Danish, Indonesian, ...).
inline TRegionalSettings WithPointTimeSeparator()
{
    TRegionalSettings s = WithDecimalSeparator(u',');
    s.DateSeparator = u'.';
    s.TimeSeparator = u'.';
    s.ShortDateFormat = QStringLiteral("d.m.yyyy");
    s.LongTimeFormat = QStringLiteral("h.nn.ss");
    return s;
}
