#pragma once
// Float-to-integer conversions that never invoke undefined behaviour. Every such conversion in
// the project goes through these.
//
// Saturation rule: a value beyond the target range gives the nearest end of that range
// (+inf the maximum, -inf the minimum); NaN gives 0, which keeps a coordinate computed from a
// missing value on a harmless, visible spot rather than at an extreme.

#include "platform/Types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace numeric_detail {
template<typename Int> constexpr Int SaturateIntegral(Extended integral)
{
    // integral is already a whole number (or NaN/inf); -2^(n-1) and 2^(n-1) are exact in Extended.
    static_assert(std::numeric_limits<Int>::is_signed);
    constexpr Extended lo = static_cast<Extended>(std::numeric_limits<Int>::min());
    constexpr Extended hiExclusive = -lo;
    if (std::isnan(integral))
        return 0;
    if (integral < lo)
        return std::numeric_limits<Int>::min();
    if (integral >= hiExclusive)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(integral);
}
} // namespace numeric_detail

// Toward zero, saturating at the 64-bit range.
inline std::int64_t Trunc(Extended x)
{
    return numeric_detail::SaturateIntegral<std::int64_t>(std::trunc(x));
}

// To nearest, ties to even, saturating at the 64-bit range.
inline std::int64_t Round(Extended x)
{
    return numeric_detail::SaturateIntegral<std::int64_t>(std::nearbyint(x));
}

// The same, saturating at the 32-bit range (pixel coordinates, indices, positions).
inline int TruncInt(Extended x)
{
    return numeric_detail::SaturateIntegral<int>(std::trunc(x));
}

inline int RoundInt(Extended x)
{
    return numeric_detail::SaturateIntegral<int>(std::nearbyint(x));
}

// A 64-bit integer saturated at the 32-bit range: pixel coordinates summed from margins and
// offsets, which are stored unchecked.
constexpr int ClampToInt(std::int64_t x)
{
    return static_cast<int>(std::clamp<std::int64_t>(x, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
