#pragma once
// The time parser against the reference reader, for one fuzz input: the first byte picks the
// format (its value mod 8, in TTimeFormat's order), the decimal mark ('.' or ',') and, for
// patterns, one of FixedTimePatterns or else a pattern of the input's own (its text up to the
// first line break; such a pattern is only parsed, not compared); the rest is the time text.

#include "fuzz/reference/ReferenceTimeReader.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr const char *FixedTimePatterns[] = {
    "dd.MM.yyyy HH:mm:ss", "M/d/yyyy H:mm:ss AP",      "yyyy-MM-dd HH:mm:ss.zzz", "dd-MMM-yy HH:mm",
    "yyyyMMddHHmmss",      "d.M.yyyy H:m:s.zzzzzzzzz", "\\d\\a\\y dd, MM yyyy",
};

// "" when TTimeParser accepts the text exactly when TReferenceTimeReader does, with the same
// double bit for bit, and leaves the time alone when it does not; else what differs.
std::string CheckTime(std::string_view Input);
