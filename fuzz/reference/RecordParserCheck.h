#pragma once
// The semicolon parser against the reference reader, for one fuzz input: the first byte picks
// the channel count (its value mod 8) and the regional decimal separator ('.', ',' or ':'), the
// rest is rows, one per line.

#include <string>
#include <string_view>

// "" when TRecordParser reads every row as TReferenceRecordReader does (ParseRow, FailingField
// and ParseRowAt: the same values, times, failing field and message), else what differs.
std::string CheckRecordParser(std::string_view Input);
