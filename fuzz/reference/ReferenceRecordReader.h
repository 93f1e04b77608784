#pragma once
// A slow, plain reader of the semicolon format's data rows, written from the format's rules
// alone, to check the real parser against: every field is cut out first, then read as a whole.

#include "platform/Types.h"

#include <string>
#include <string_view>
#include <vector>

struct TReferenceRow
{
    TDateTime Time = 0;
    std::vector<Single> Values; // the channels stored before a failure, or all of them
    int FailedField = -1;       // 0 the time, i + 1 channel i; -1 when the row reads
    bool Overflow = false;      // the failure is a number beyond its type, not a bad text
    std::string FailedText;     // the failing field's bytes (commas already replaced)
};

class TReferenceRecordReader
{
public:
    // Rows of FieldCount channels under the regional decimal separator DecimalSeparator (an
    // ASCII byte).
    TReferenceRecordReader(int FieldCount, char DecimalSeparator);

    TReferenceRow Read(std::string_view Row) const;

private:
    int FFieldCount;
    char FSeparator;
};
