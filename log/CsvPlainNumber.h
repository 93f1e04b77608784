#pragma once
// The common form of a logged number, an optional sign and at most 19 digits with at most one
// decimal mark among them, read eight bytes at a time: a few operations per eight digits and no
// branch per digit, where a loop over the digits mispredicts at each number's end. It gives
// exactly what ScanPlainDecimal gives for such a text, and nothing for any other (spaces, an
// exponent, more digits, a text too near the end of the buffer), for the caller to read that
// one the general way.

#include "platform/text/StrToFloat.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

class TCsvPlainNumber
{
public:
    // The number at Pos, which must have ReadAhead readable bytes after it, Pos behind it;
    // nothing, Pos anywhere, for any other text. The caller checks that the field ends at Pos.
    [[gnu::always_inline]] static std::optional<strtofloat_detail::PlainDecimal>
    Scan(const char *&Pos, char DecimalMark)
    {
        const char *p = Pos;
        const bool negative = *p == '-';
        p += negative || *p == '+';
        std::uint64_t mantissa = 0;
        int count = 0;
        Digits(p, mantissa, count);
        int fraction = 0;
        if (*p == DecimalMark && count <= strtofloat_detail::MaxFastDigits) {
            ++p;
            fraction = -count;
            Digits(p, mantissa, count);
            fraction += count;
        }
        if (count == 0 || count > strtofloat_detail::MaxFastDigits)
            return std::nullopt;
        Pos = p;
        return strtofloat_detail::PlainDecimal {mantissa, fraction, negative};
    }

    // Bytes Scan may read from Pos: a sign, 19 digits, a mark and the eight bytes after them.
    static constexpr std::ptrdiff_t ReadAhead = 32;

private:
    static_assert(std::endian::native == std::endian::little);

    // Appends the run of digits at p to Mantissa, p behind it, counting them in Count; stops
    // once Count is beyond 19 (Mantissa then wraps, and the caller refuses the number).
    [[gnu::always_inline]] static void Digits(const char *&p, std::uint64_t &Mantissa, int &Count)
    {
        for (;;) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, sizeof bytes);
            const std::uint64_t values = bytes - 0x3030303030303030u;
            // A byte's high bit: it is below '0' or above '9' (a borrow or carry then spoils only
            // the bytes after it).
            const std::uint64_t other
                = (values | (values + 0x7676767676767676u)) & 0x8080808080808080u;
            const int n = other ? std::countr_zero(other) / 8 : 8;
            if (n > 0) {
                Mantissa = Mantissa * Pow10(n) + Value(values, n);
                p += n;
                Count += n;
            }
            if (n < 8 || Count > strtofloat_detail::MaxFastDigits)
                return;
        }
    }

    static std::uint64_t Pow10(int n)
    {
        static constexpr std::uint64_t Powers[]
            = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        return Powers[n];
    }

    // The number of the first n (1 .. 8) digit values of Values, the first in its lowest byte.
    static std::uint64_t Value(std::uint64_t Values, int n)
    {
        std::uint64_t v = Values << (8 * (8 - n)); // leading zeros below, the rest dropped
        v = (v * 10) + (v >> 8);                   // pairs
        v = (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32)))
             + (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))))
            >> 32;
        return static_cast<std::uint32_t>(v);
    }
};
