#pragma once
// Texts of fuzz inputs and of the differences found, shown so that a terminal prints them.

#include <string>
#include <string_view>

// Text in double quotes, with every byte outside printable ASCII (and '"', '\') as \xHH.
std::string QuotedBytes(std::string_view Text);
