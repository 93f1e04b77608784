/*
 * Quotes bytes for messages, turning each unprintable one into its two hex digits: a TAB gives
 * \x09, from 9 >> 4 = 0 and 9 & 15 = 9.
 */
#include "fuzz/reference/FuzzText.h"

std::string QuotedBytes(std::string_view Text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : Text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\') {
            out += "\\x";
            out += Hex[u >> 4];
            out += Hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + '"';
}
