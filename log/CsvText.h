#pragma once
// Byte tests of delimited logs' texts, shared by their readers: ASCII only, whatever the locale.

#include <string_view>

namespace csvtext {

inline bool IsDigit(char c)
{
    return static_cast<unsigned>(c - '0') < 10;
}

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Text without the spaces and tabs at its ends.
inline std::string_view Trimmed(std::string_view Text)
{
    while (!Text.empty() && IsBlank(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

} // namespace csvtext
