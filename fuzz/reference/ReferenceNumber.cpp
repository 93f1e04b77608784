/*
 * Walks the text once and copies the bytes it accepts, so that strtold sees only what has passed
 * the grammar.
 */
#include "fuzz/reference/ReferenceNumber.h"

#include <cstdlib>
#include <string>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<Extended> ReadReferenceNumber(std::string_view Text, char Mark)
{
    std::string_view s = Text;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    std::string c;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        c += s[i++];
    bool digit = false;
    bool mark = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            digit = true;
            c += s[i];
        } else if (s[i] == Mark && !mark) {
            // A second mark ends the loop and is left over, so "1.2.3" gives no number.
            mark = true;
            c += '.';
        } else {
            break;
        }
    }
    if (!digit)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            c += s[i++];
        const std::size_t first = i;
        for (; i < s.size() && IsDigit(s[i]); ++i)
            c += s[i];
        // An exponent needs a digit of its own: "1e" and "1e+" are refused.
        if (i == first)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    // A number beyond the type comes back as infinity, not as none, so callers have to test for
    // it.
    return std::strtold(c.c_str(), nullptr);
}
