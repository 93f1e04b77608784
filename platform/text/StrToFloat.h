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

#include <bit>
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

// 10^0 .. 10^Last in T.
template<typename T, int Last> struct PowersOfTen
{
    T Value[Last + 1];
    constexpr PowersOfTen()
        : Value {}
    {
        T v = 1;
        for (T &x : Value) {
            x = v;
            v *= 10;
        }
    }
};
inline constexpr PowersOfTen<Extended, MaxExactPower> Pow10 {};

// ScanFloat for every text: exponents, more than 19 digits, and all errors.
std::optional<Extended> ScanFloatCareful(const char *&Pos, const char *Last, char Separator,
                                         char AltSeparator);

// A number in the common form of logged values: optional blanks and sign, at most 19 digits
// with at most one separator among them, no exponent, optional blanks.
struct PlainDecimal
{
    std::uint64_t Mantissa; // the digits without the separator
    int Fraction;           // digits after the separator
    bool Negative;
};

// ScanPlainDecimal, with the bounds checked only when Bounded: without, a byte that ends every
// number (none of digits, blanks, signs, separators and exponents) must stand before Last.
template<bool Bounded>
[[gnu::always_inline]] inline std::optional<PlainDecimal>
ScanPlainDecimalIn(const char *&Pos, const char *Last, char Separator, char AltSeparator)
{
    const auto isDigit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
    const auto within = [Last](const char *q) { return !Bounded || q < Last; };
    const char *p = Pos;
    while (within(p) && *p == ' ')
        ++p;
    bool negative = false;
    if (within(p) && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    std::uint64_t m = 0; // wraps harmlessly beyond 19 digits, which go the careful way
    const char *digits = p;
    for (; within(p) && isDigit(*p); ++p)
        m = m * 10 + static_cast<unsigned>(*p - '0');
    std::ptrdiff_t count = p - digits;
    std::ptrdiff_t fraction = 0;
    if (within(p) && (*p == Separator || *p == (AltSeparator ? AltSeparator : Separator))) {
        const char *first = ++p;
        for (; within(p) && isDigit(*p); ++p)
            m = m * 10 + static_cast<unsigned>(*p - '0');
        fraction = p - first;
        count += fraction;
    }
    if (count == 0 || count > MaxFastDigits || (within(p) && (*p == 'e' || *p == 'E')))
        return std::nullopt;
    while (within(p) && *p == ' ')
        ++p;
    Pos = p;
    return PlainDecimal {m, static_cast<int>(fraction), negative};
}

// Reads a PlainDecimal from Pos and moves Pos behind it; nothing, with Pos where it was, when
// the text at Pos is of any other form.
[[gnu::always_inline]] inline std::optional<PlainDecimal>
ScanPlainDecimal(const char *&Pos, const char *Last, char Separator, char AltSeparator)
{
    return ScanPlainDecimalIn<true>(Pos, Last, Separator, AltSeparator);
}

// The value of d at 80-bit precision: one correctly rounded division.
inline Extended PlainToExtended(PlainDecimal d)
{
    Extended v = static_cast<Extended>(d.Mantissa);
    if (d.Fraction)
        v /= Pow10.Value[d.Fraction];
    return d.Negative ? -v : v;
}

// 10^0 .. 10^19, each exact in a double (as far as 10^22 are).
inline constexpr PowersOfTen<double, MaxFastDigits> Pow10Double {};

// The value of d at 80-bit precision rounded to a Single, mostly without the 80-bit unit: a
// mantissa below 2^53 over a power of ten is one correctly rounded double division. Unless that
// double lies exactly halfway between two Singles, the 80-bit quotient does not either (a
// halfway point is a double, and the 80-bit quotient lies nearer the exact one than any other
// double), so both round to the Single nearest the exact quotient.
inline Single PlainToSingle(PlainDecimal d)
{
    if (d.Mantissa <= std::uint64_t {1} << 53) {
        const double q = static_cast<double>(static_cast<std::int64_t>(d.Mantissa))
            / Pow10Double.Value[d.Fraction];
        // Halfway between Singles: the 29 bits below a Single's precision are 1 then 28 zeros.
        constexpr std::uint64_t Below = (std::uint64_t {1} << 29) - 1;
        if ((std::bit_cast<std::uint64_t>(q) & Below) != std::uint64_t {1} << 28) {
            const auto f = static_cast<Single>(q);
            return d.Negative ? -f : f;
        }
    }
    return static_cast<Single>(PlainToExtended(d));
}

// 10^0 .. 10^-19, each the double nearest to it.
struct NegativePowersOfTen
{
    double Value[MaxFastDigits + 1];
    constexpr NegativePowersOfTen()
        : Value {}
    {
        for (int i = 0; i <= MaxFastDigits; ++i)
            Value[i] = 1 / Pow10Double.Value[i];
    }
};
inline constexpr NegativePowersOfTen Pow10Negative {};

// PlainToSingle with a product for the quotient, whose latency a row of values otherwise waits
// for. For a mantissa up to 2^53, p = m * 10^-f (10^-f rounded) lies within 3 units of its last
// place of the exact quotient x (each rounding is off by at most 2^-53 of x, and x < 2 2^E for
// p's binade 2^E), and the 80-bit value of x within 2^-11 units of x. Unless p lies within
// 3 units of a point halfway between two Singles, all three then lie between the same two such
// points and round to the same Single.
inline Single PlainToSingleByProduct(PlainDecimal d)
{
    if (d.Mantissa <= std::uint64_t {1} << 53) {
        const double p = static_cast<double>(static_cast<std::int64_t>(d.Mantissa))
            * Pow10Negative.Value[d.Fraction];
        // Halfway between Singles: the 29 bits below a Single's precision are 1 then 28 zeros.
        constexpr std::uint64_t Below = (std::uint64_t {1} << 29) - 1;
        constexpr std::uint64_t Halfway = std::uint64_t {1} << 28;
        if ((std::bit_cast<std::uint64_t>(p) & Below) - (Halfway - 3) > 6) {
            const auto f = static_cast<Single>(p);
            return d.Negative ? -f : f;
        }
    }
    return static_cast<Single>(PlainToExtended(d));
}

// The exact remainder Dividend - Quotient * Divisor, for Quotient the double nearest to
// Dividend / Divisor (such a remainder is a double). Without a fused multiply-add the product is
// split into two doubles that hold it exactly (Dekker), and the remainder taken from them.
inline double DivisionRemainder(double Dividend, double Divisor, double Quotient)
{
#if defined(__FMA__)
    return std::fma(-Quotient, Divisor, Dividend);
#else
    const auto split = [](double v, double &high, double &low) {
        const double c = 134217729.0 * v; // 2^27 + 1
        high = c - (c - v);
        low = v - high;
    };
    double qh, ql, dh, dl;
    split(Quotient, qh, ql);
    split(Divisor, dh, dl);
    const double product = Quotient * Divisor;
    const double error = ((qh * dh - product) + qh * dl + ql * dh) + ql * dl;
    // Dividend - product is exact (the two lie within a factor of 2), and so is the difference
    // with error, whose exact value is the remainder, a double.
    return (Dividend - product) - error;
#endif
}

// The value of d at 80-bit precision rounded to a double, mostly without the 80-bit unit, whose
// conversions and division a row's time stamp otherwise waits for (BM_ConvertRows in
// bench/ImportBench.cpp). A mantissa up to 2^53 over a power of ten is one correctly rounded
// double division, q. Rounding the exact quotient x first to 64 bits and then to 53 gives q too,
// unless the 64-bit value is a point halfway between two doubles that x is not: x then lies
// within half a 64-bit unit (2^-12 of q's unit u) of that point, q +- u/2. The exact remainder
// r = m - q 10^f tells how far x is from q (|x - q| = |r| / 10^f): such texts, and q a power of
// two (whose lower neighbour is nearer), go the 80-bit way. The check below has twice the margin,
// for the rounding of its one subtraction.
inline double PlainToDouble(PlainDecimal d)
{
    if (d.Mantissa == 0)
        return d.Negative ? -0.0 : 0.0;
    if (d.Mantissa <= std::uint64_t {1} << 53) {
        const auto m = static_cast<double>(static_cast<std::int64_t>(d.Mantissa));
        const double power = Pow10Double.Value[d.Fraction];
        const double q = m / power;
        const auto bits = std::bit_cast<std::uint64_t>(q);
        constexpr std::uint64_t ExponentBits = 0x7FF0000000000000;
        const double scale = std::bit_cast<double>(bits & ExponentBits); // 2^E: u = 2^(E-52)
        const double halfUnit = power * scale * 0x1p-53;                 // 10^f u / 2
        const double margin = power * scale * 0x1p-63;                   // 2 10^f u / 2^12
        const double distance = halfUnit - std::fabs(DivisionRemainder(m, power, q));
        if ((bits & ~ExponentBits) != 0 && distance > margin)
            return d.Negative ? -q : q;
    }
    return static_cast<double>(PlainToExtended(d));
}

} // namespace strtofloat_detail

// Reads the longest text from Pos (before Last) that the grammar allows, spaces around it
// included, and moves Pos behind it. A byte equal to Separator or AltSeparator (0 for none)
// stands for the decimal separator. Nothing when no number stands there (Pos is then
// unspecified); an infinity of the number's sign when its magnitude is beyond the 80-bit range
// (the grammar has no infinities: the caller reports an overflow); results below that range
// become zero.
// Locale-independent. The caller decides whether the text may go on at Pos.
//
// Inline for the common form of logged numbers (at most 19 digits, no exponent): one pass over
// the digits and one exact 80-bit division.
[[gnu::always_inline]] inline std::optional<Extended>
ScanFloat(const char *&Pos, const char *Last, char Separator, char AltSeparator = 0)
{
    using namespace strtofloat_detail;
    if (const auto plain = ScanPlainDecimal(Pos, Last, Separator, AltSeparator))
        return PlainToExtended(*plain);
    return ScanFloatCareful(Pos, Last, Separator, AltSeparator);
}

// ScanFloat with its value rounded to nearest Single, as ExtendedToSingle rounds it; a finite
// value beyond the Single range reads as an infinity, for the caller to raise (EOverflow) once
// it has checked what follows.
[[gnu::always_inline]] inline std::optional<Single>
ScanSingle(const char *&Pos, const char *Last, char Separator, char AltSeparator = 0)
{
    using namespace strtofloat_detail;
    if (const auto plain = ScanPlainDecimal(Pos, Last, Separator, AltSeparator))
        return PlainToSingle(*plain);
    if (const auto v = ScanFloatCareful(Pos, Last, Separator, AltSeparator))
        return static_cast<Single>(*v);
    return std::nullopt;
}

// ScanSingle, its common form by PlainToSingleByProduct: the same Single. Ended: a line break
// stands before Last, which ends any number, so that the common form needs no bounds checked.
template<bool Ended = false>
[[gnu::always_inline]] inline std::optional<Single>
ScanSingleByProduct(const char *&Pos, const char *Last, char Separator, char AltSeparator = 0)
{
    using namespace strtofloat_detail;
    if (const auto plain = ScanPlainDecimalIn<!Ended>(Pos, Last, Separator, AltSeparator))
        return PlainToSingleByProduct(*plain);
    if (const auto v = ScanFloatCareful(Pos, Last, Separator, AltSeparator))
        return static_cast<Single>(*v);
    return std::nullopt;
}

// ScanFloat with its value rounded to nearest double, as ExtendedToDouble rounds it; a finite
// value beyond the double range reads as an infinity, for the caller to raise (EOverflow).
[[gnu::always_inline]] inline std::optional<double>
ScanDouble(const char *&Pos, const char *Last, char Separator, char AltSeparator = 0)
{
    using namespace strtofloat_detail;
    if (const auto plain = ScanPlainDecimal(Pos, Last, Separator, AltSeparator))
        return PlainToDouble(*plain);
    if (const auto v = ScanFloatCareful(Pos, Last, Separator, AltSeparator))
        return static_cast<double>(*v);
    return std::nullopt;
}

// The whole of [First, Last) as one number by the grammar, as ScanFloat; none also for a number
// beyond the 80-bit range.
std::optional<Extended> TryTextToFloat(const char *First, const char *Last, char Separator,
                                       char AltSeparator = 0);

// The same for a text, with the regional decimal separator.
std::optional<Extended> TryStrToFloat(const QString &Text);

// As TryStrToFloat; raises EConvertError "'<text>' is not a valid floating point value", or
// EOverflow for a number beyond the 80-bit range.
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
