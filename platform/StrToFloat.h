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

// Reads the longest text from Pos (before Last) that the grammar allows, spaces around it
// included, and moves Pos behind it. A byte equal to Separator or AltSeparator (0 for none)
// stands for the decimal separator. Nothing when no number stands there or its magnitude is
// beyond the 80-bit range (Pos is then unspecified); results below that range become zero.
// Locale-independent. The caller decides whether the text may go on at Pos.
std::optional<Extended> ScanFloat(const char *&Pos, const char *Last, char Separator,
                                  char AltSeparator = 0);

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
