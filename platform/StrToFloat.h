#pragma once
// Text to number with the platform's grammar, converted at 80-bit precision, and the narrowing
// stores that raise the platform's overflow error.
//
// Grammar: optional spaces, an optional sign, decimal digits with at most one decimal separator
// among them (before, between or after; at least one digit), an optional exponent (E or e, an
// optional sign, at least one digit), optional spaces. Spaces are blanks only: no tabs, no
// thousands separators, no "INF" or "NAN".

#include "platform/Exception.h"
#include "platform/Types.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

// An arithmetic result beyond the range of its destination.
class EOverflow : public Exception
{
public:
    EOverflow()
        : Exception(QStringLiteral("Floating point overflow"))
    {
    }
};

namespace strtofloat_detail {

// 10^0 .. 10^27 are exact in a 64-bit significand (5^27 < 2^63), so a mantissa of at most 19
// digits times or over one of them is a single correctly rounded operation.
constexpr int MaxExactPower = 27;
constexpr int MaxFastDigits = 19; // below 2^64

struct Powers
{
    Extended Value[MaxExactPower + 1];
    constexpr Powers()
        : Value {}
    {
        Extended v = 1;
        for (Extended &x : Value) {
            x = v;
            v *= 10;
        }
    }
};
inline constexpr Powers Pow10 {};

// ScanFloat for every text: exponents, more than 19 digits, and all errors.
std::optional<Extended> ScanFloatCareful(const char *&Pos, const char *Last, char Separator,
                                         char AltSeparator);

} // namespace strtofloat_detail

// Reads the longest text from Pos (before Last) that the grammar allows, spaces around it
// included, and moves Pos behind it. A byte equal to Separator or AltSeparator (0 for none)
// stands for the decimal separator. Nothing when no number stands there or its magnitude is
// beyond the 80-bit range (Pos is then unspecified); results below that range become zero.
// Locale-independent. The caller decides whether the text may go on at Pos.
//
// Inline for the common form of logged numbers (at most 19 digits, no exponent): one pass over
// the digits and one exact 80-bit division.
[[gnu::always_inline]] inline std::optional<Extended>
ScanFloat(const char *&Pos, const char *Last, char Separator, char AltSeparator = 0)
{
    using namespace strtofloat_detail;
    const auto isDigit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
    const char *p = Pos;
    while (p < Last && *p == ' ')
        ++p;
    bool negative = false;
    if (p < Last && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    std::uint64_t m = 0; // wraps harmlessly beyond 19 digits, which go the careful way
    const char *digits = p;
    for (; p < Last && isDigit(*p); ++p)
        m = m * 10 + static_cast<unsigned>(*p - '0');
    std::ptrdiff_t count = p - digits;
    std::ptrdiff_t fraction = 0;
    if (p < Last && (*p == Separator || *p == (AltSeparator ? AltSeparator : Separator))) {
        const char *first = ++p;
        for (; p < Last && isDigit(*p); ++p)
            m = m * 10 + static_cast<unsigned>(*p - '0');
        fraction = p - first;
        count += fraction;
    }
    if (count == 0 || count > MaxFastDigits || (p < Last && (*p == 'e' || *p == 'E')))
        return ScanFloatCareful(Pos, Last, Separator, AltSeparator);
    while (p < Last && *p == ' ')
        ++p;
    Pos = p;
    Extended v = static_cast<Extended>(m);
    if (fraction)
        v /= Pow10.Value[fraction];
    return negative ? -v : v;
}

// The whole of [First, Last) as one number by the grammar, as ScanFloat.
std::optional<Extended> TryTextToFloat(const char *First, const char *Last, char Separator,
                                       char AltSeparator = 0);

// The same for a text, with the regional decimal separator.
std::optional<Extended> TryStrToFloat(const QString &Text);

// As TryStrToFloat; raises EConvertError "'<text>' is not a valid floating point value".
Extended StrToFloat(const QString &Text);

// The message of a failed conversion of Text.
QString InvalidFloatMessage(const QString &Text);

[[noreturn]] void RaiseOverflow();

// Narrowing stores, rounded to nearest; raise EOverflow when the rounded value is beyond the
// destination's range (NaN and infinities pass unchanged).
inline Single ExtendedToSingle(Extended Value)
{
    const auto f = static_cast<Single>(Value);
    if (std::isinf(f) && std::isfinite(Value)) [[unlikely]]
        RaiseOverflow();
    return f;
}

inline double ExtendedToDouble(Extended Value)
{
    const auto d = static_cast<double>(Value);
    if (std::isinf(d) && std::isfinite(Value)) [[unlikely]]
        RaiseOverflow();
    return d;
}
