#pragma once
// The record reader against the reference splitter, for one fuzz input: the first byte picks
// the separator (, ; TAB | or space), quoting on or off, 0 .. 2 lines to skip and the first
// offset; the rest is the text.

#include <cstdint>
#include <string>
#include <string_view>

// "" when TCsvRowReader splits the text as TReferenceCsvSplitter does (the same records,
// fields, lines, offsets, spans, blank records, failures and bytes consumed), else what differs.
std::string CheckCsvRows(std::string_view Input);

// The same for Text under the given reading.
std::string CompareCsvRows(std::string_view Text, char Separator, bool Quoting, int SkipLines,
                           std::int64_t FirstOffset);
