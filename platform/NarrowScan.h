#pragma once
// ScanFloat followed by the narrowing to a Single or a double, bit for bit, but common numbers
// without 80-bit arithmetic: in the import an 80-bit division and the trip of its result
// through memory cost about as much as reading the number's digits (the 10^6-row benchmark log
// converts about a fifth faster without them).
//
// The double quotient of an exact mantissa by an exact power of ten is correctly rounded, and so
// is the 80-bit one. Narrowing the 80-bit quotient rounds twice, which differs from the double
// quotient (rounded once) only where the 80-bit quotient lands on a point halfway between two
// values of the destination. Where that cannot be ruled out, the 80-bit way is taken.

#include "platform/StrToFloat.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace strtofloat_detail {

// 10^0 .. 10^22 are exact in a double.
constexpr int MaxExactDoublePower = 22;
struct DoublePowers
{
    double Value[MaxExactDoublePower + 1];
    constexpr DoublePowers()
        : Value {}
    {
        double v = 1;
        for (double &x : Value) {
            x = v;
            v *= 10;
        }
    }
};
inline constexpr DoublePowers Pow10Double {};

// The correctly rounded double quotient of a number whose mantissa and power are exact in a
// double; nothing for other numbers.
inline std::optional<double> ExactDoubleQuotient(const Plain &Number)
{
    if (Number.Mantissa > (std::uint64_t {1} << 53) || Number.Fraction > MaxExactDoublePower)
        return std::nullopt;
    return static_cast<double>(Number.Mantissa) / Pow10Double.Value[Number.Fraction];
}

// The Single that narrowing PlainToExtended gives, or nothing where the double quotient cannot
// tell it: both quotients lie on the same side of every point halfway between two Singles
// unless the double lies within one of its units of such a point. (The smallest quotient,
// 10^-22, lies far above the Singles' subnormal range.)
inline std::optional<Single> PlainToSingle(const Plain &Number)
{
    constexpr int DroppedBits = 52 - 23; // of a double's fraction, by a Single
    constexpr std::uint64_t Halfway = std::uint64_t {1} << (DroppedBits - 1);
    constexpr std::uint64_t DroppedMask = (std::uint64_t {1} << DroppedBits) - 1;
    const std::optional<double> d = ExactDoubleQuotient(Number);
    if (!d)
        return std::nullopt;
    // The bits a Single drops, plus one: within one unit of halfway is Halfway .. Halfway + 2.
    const std::uint64_t dropped = (std::bit_cast<std::uint64_t>(*d) + 1) & DroppedMask;
    if (dropped - Halfway <= 2)
        return std::nullopt;
    const auto f = static_cast<Single>(*d);
    return Number.Negative ? -f : f;
}

// The double that narrowing PlainToExtended gives, or nothing where that cannot be told. The
// 80-bit quotient lands on the halfway point between the double quotient d and its neighbour
// only when the exact quotient lies within half an 80-bit unit (2^-12 of d's unit) of it. With
// d = D * 2^E, the exact quotient is d + R * 2^E / 10^f for the integer
// R = Mantissa * 2^-E - D * 10^f, so the test is |2|R| - 10^f| * 2^11 > 10^f, in 128 bits.
inline std::optional<double> PlainToDouble(const Plain &Number)
{
    __extension__ using UInt128 = unsigned __int128;
    constexpr int MaxPower = 19; // 10^19 < 2^64
    constexpr int MaxShift = 64; // Mantissa * 2^-E < 2^118
    const std::optional<double> d = ExactDoubleQuotient(Number);
    if (!d || Number.Fraction > MaxPower)
        return std::nullopt;
    if (*d == 0)
        return Number.Negative ? -0.0 : 0.0;
    const auto bits = std::bit_cast<std::uint64_t>(*d);
    const int exponent = static_cast<int>(bits >> 52) - 1075; // E for a 53-bit D
    const std::uint64_t fraction = bits & ((std::uint64_t {1} << 52) - 1);
    // A power of two has a finer unit below it; such quotients take the 80-bit way.
    if (fraction == 0 || exponent > 0 || -exponent > MaxShift)
        return std::nullopt;
    const std::uint64_t D = fraction | (std::uint64_t {1} << 52);
    std::uint64_t power = 1;
    for (int i = 0; i < Number.Fraction; ++i)
        power *= 10;
    const UInt128 scaled = static_cast<UInt128>(Number.Mantissa) << -exponent;
    const UInt128 product = static_cast<UInt128>(D) * power;
    const UInt128 twiceR = 2 * (scaled > product ? scaled - product : product - scaled);
    const UInt128 offHalfway = twiceR > power ? twiceR - power : power - twiceR;
    if ((offHalfway << 11) <= power)
        return std::nullopt;
    return Number.Negative ? -*d : *d;
}

} // namespace strtofloat_detail

// A number read by ScanFloat and narrowed to T (Single or double) as ExtendedToSingle or
// ExtendedToDouble narrows it, without raising.
template<typename T> struct TNarrowed
{
    bool Valid;    // a number stands there (else Overflow and Value mean nothing)
    bool Overflow; // beyond T's range: the narrowing store would raise EOverflow
    T Value;
};
using TSingleScan = TNarrowed<Single>;

template<typename T> TNarrowed<T> NarrowScanned(std::optional<Extended> Value)
{
    if (!Value)
        return {false, false, 0};
    const auto v = static_cast<T>(*Value);
    return {true, std::isinf(v) && std::isfinite(*Value), v};
}

inline TSingleScan NarrowToSingle(std::optional<Extended> Value)
{
    return NarrowScanned<Single>(Value);
}

// ScanFloat and the narrowing to T, the common numbers without 80-bit arithmetic.
template<typename T>
[[gnu::always_inline]] inline TNarrowed<T> ScanNarrowed(const char *&Pos, const char *Last,
                                                        char Separator, char AltSeparator = 0)
{
    static_assert(std::is_same_v<T, Single> || std::is_same_v<T, double>);
    using namespace strtofloat_detail;
    Plain number;
    if (!ScanPlain(Pos, Last, Separator, AltSeparator, number))
        return NarrowScanned<T>(ScanFloatCareful(Pos, Last, Separator, AltSeparator));
    std::optional<T> quick;
    if constexpr (std::is_same_v<T, Single>)
        quick = PlainToSingle(number);
    else
        quick = PlainToDouble(number);
    if (quick)
        return {true, false, *quick};
    return NarrowScanned<T>(PlainToExtended(number));
}

[[gnu::always_inline]] inline TSingleScan ScanSingle(const char *&Pos, const char *Last,
                                                     char Separator, char AltSeparator = 0)
{
    return ScanNarrowed<Single>(Pos, Last, Separator, AltSeparator);
}
