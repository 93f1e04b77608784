#pragma once
// A row of a log that could not be read: left out of the samples and listed, so that every data
// line is accounted for. One type for every reader (a delimited file, a followed file, a stream).

#include <QString>

#include <cstdint>

struct TRejectedRow
{
    std::int64_t Line = 0;   // physical line where the row starts, from 1
    std::int64_t Offset = 0; // byte offset of its start in the file or stream
    int Column = -1;         // the field that failed, counted from 0 (the time field of a
                             // semicolon row is 0); -1 for the row itself
    QString Reason;          // "not a number: 'abc'", "3 fields, 5 expected", ...
};
