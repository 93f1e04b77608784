#pragma once
// The detector's proposal for one fuzz input (the input is a file's first bytes), checked for
// what any proposal must hold, whatever the text.

#include <string>
#include <string_view>

// "" when TCsvDetector::Detect gives a proposal that holds together (a separator and a decimal
// mark it knows, and apart; time, date and value fields within FieldCount and apart; Confidence
// 0 .. 100; a pattern that compiles) and that the preview can read without a fault of options,
// else what is wrong.
std::string CheckDetect(std::string_view Input);
