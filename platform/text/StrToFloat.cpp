#include "platform/text/StrToFloat.h"

#include "platform/text/Regional.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

using namespace strtofloat_detail;

namespace {

// Exponents are kept far beyond any 80-bit range but well inside int64 arithmetic.
constexpr std::int64_t ExponentCap = 1'000'000'000;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char *SkipBlanks(const char *p, const char *last)
{
    while (p < last && *p == ' ')
        ++p;
    return p;
}

// What a scan of the grammar found. Value = Mantissa x 10^Exponent while Exact; otherwise the
// text has more significant digits than the fast path holds.
struct Scanned
{
    bool Valid = false;
    bool Negative = false;
    bool Exact = true;
    std::uint64_t Mantissa = 0;
    int Digits = 0; // significant digits in Mantissa
    std::int64_t Exponent = 0;
};

class Scanner
{
public:
    Scanner(const char *first, const char *last, char sep, char alt)
        : FP(first)
        , FLast(last)
        , FSep(sep)
        , FAlt(alt ? alt : sep)
    {
    }

    Scanned Run()
    {
        Scanned s;
        FP = SkipBlanks(FP, FLast);
        if (FP < FLast && (*FP == '+' || *FP == '-'))
            s.Negative = *FP++ == '-';
        if (!ScanMantissa(s))
            return s;
        if (FP < FLast && (*FP == 'e' || *FP == 'E') && !ScanExponent(s))
            return s;
        FP = SkipBlanks(FP, FLast);
        s.Valid = true;
        return s;
    }

    const char *Pos() const { return FP; }

private:
    bool IsSeparator(char c) const { return c == FSep || c == FAlt; }

    bool ScanMantissa(Scanned &s)
    {
        bool anyDigit = false;
        bool seenSeparator = false;
        std::int64_t pendingZeros = 0; // zeros after the last nonzero significant digit
        for (; FP < FLast; ++FP) {
            const char c = *FP;
            if (IsDigit(c)) {
                anyDigit = true;
                s.Exponent -= seenSeparator;
                if (c == '0') {
                    pendingZeros += s.Digits > 0;
                    continue;
                }
                AppendDigit(s, pendingZeros, static_cast<unsigned>(c - '0'));
                pendingZeros = 0;
            } else if (IsSeparator(c) && !seenSeparator) {
                seenSeparator = true;
            } else {
                break;
            }
        }
        s.Exponent += pendingZeros;
        return anyDigit;
    }

    static void AppendDigit(Scanned &s, std::int64_t zeros, unsigned digit)
    {
        if (!s.Exact || s.Digits + zeros + 1 > MaxFastDigits) {
            s.Exact = false;
            return;
        }
        for (std::int64_t i = 0; i < zeros; ++i)
            s.Mantissa *= 10;
        s.Mantissa = s.Mantissa * 10 + digit;
        s.Digits += static_cast<int>(zeros) + 1;
    }

    bool ScanExponent(Scanned &s)
    {
        ++FP;
        bool negative = false;
        if (FP < FLast && (*FP == '+' || *FP == '-'))
            negative = *FP++ == '-';
        if (FP == FLast || !IsDigit(*FP))
            return false;
        std::int64_t e = 0;
        for (; FP < FLast && IsDigit(*FP); ++FP)
            e = std::min<std::int64_t>(e * 10 + (*FP - '0'), ExponentCap);
        s.Exponent += negative ? -e : e;
        return true;
    }

    const char *FP;
    const char *FLast;
    char FSep;
    char FAlt;
};

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t {});
    return c;
}

// The rare case: more than 19 significant digits or a power of ten beyond 27. The digits are
// rewritten as "d...de<exp>" and converted by the C library in the C locale (correctly rounded).
std::optional<Extended> ConvertSlow(const char *first, const char *last, char sep, char alt,
                                    bool negative)
{
    std::string text = negative ? "-" : "";
    std::int64_t fraction = 0;
    bool afterSeparator = false;
    const char *p = SkipBlanks(first, last);
    for (; p < last && *p != 'e' && *p != 'E' && *p != ' '; ++p) {
        if (IsDigit(*p)) {
            text += *p;
            fraction += afterSeparator;
        } else if (*p == sep || (alt && *p == alt)) {
            afterSeparator = true;
        }
    }
    std::int64_t written = 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool below = p < last && *p == '-';
        if (p < last && (*p == '+' || *p == '-'))
            ++p;
        for (; p < last && IsDigit(*p); ++p)
            written = std::min<std::int64_t>(written * 10 + (*p - '0'), ExponentCap);
        written = below ? -written : written;
    }
    const std::int64_t exponent
        = std::clamp<std::int64_t>(written - fraction, -ExponentCap, ExponentCap);
    text += 'e';
    text += std::to_string(exponent);
    errno = 0;
    char *end = nullptr;
    // Beyond the 80-bit range this is an infinity of the number's sign: a number all the same,
    // which its callers report as an overflow, not as a text that is no number.
    return strtold_l(text.c_str(), &end, CLocale());
}

QByteArray ToScanBytes(const QString &text, QChar separator, char marker)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c == separator)
            bytes += marker;
        else if (c.unicode() < 0x80 && c.unicode() != static_cast<unsigned char>(marker))
            bytes += static_cast<char>(c.unicode());
        else
            bytes += '\x7f'; // matches nothing in the grammar
    }
    return bytes;
}

} // namespace

std::optional<Extended> strtofloat_detail::ScanFloatCareful(const char *&Pos, const char *Last,
                                                            char Separator, char AltSeparator)
{
    const char *first = Pos;
    Scanner scanner(first, Last, Separator, AltSeparator);
    const Scanned s = scanner.Run();
    Pos = scanner.Pos();
    if (!s.Valid)
        return std::nullopt;
    if (s.Exact) {
        if (s.Mantissa == 0)
            return s.Negative ? -0.0L : 0.0L;
        std::uint64_t m = s.Mantissa;
        std::int64_t e = s.Exponent;
        // Move surplus powers into the mantissa while it stays within 19 digits.
        for (int d = s.Digits; e > MaxExactPower && d < MaxFastDigits; ++d, --e)
            m *= 10;
        if (e >= -MaxExactPower && e <= MaxExactPower) {
            const Extended mx = static_cast<Extended>(m);
            const Extended v = e >= 0 ? mx * Pow10.Value[e] : mx / Pow10.Value[-e];
            return s.Negative ? -v : v;
        }
    }
    return ConvertSlow(first, Pos, Separator, AltSeparator, s.Negative);
}

namespace {

// The whole of [First, Last) as one number, an infinity when it is beyond the 80-bit range.
std::optional<Extended> ScanWhole(const char *First, const char *Last, char Separator,
                                  char AltSeparator)
{
    const char *pos = First;
    const auto v = ScanFloat(pos, Last, Separator, AltSeparator);
    return pos == Last ? v : std::nullopt;
}

std::optional<Extended> ScanWholeText(const QString &Text)
{
    constexpr char marker = '\x01';
    const QByteArray bytes = ToScanBytes(Text, Regional().DecimalSeparator, marker);
    return ScanWhole(bytes.constData(), bytes.constData() + bytes.size(), marker, 0);
}

std::optional<Extended> Finite(std::optional<Extended> Value)
{
    return Value && std::isinf(*Value) ? std::nullopt : Value;
}

} // namespace

std::optional<Extended> TryTextToFloat(const char *First, const char *Last, char Separator,
                                       char AltSeparator)
{
    return Finite(ScanWhole(First, Last, Separator, AltSeparator));
}

std::optional<Extended> TryStrToFloat(const QString &Text)
{
    return Finite(ScanWholeText(Text));
}

QString InvalidFloatMessage(const QString &Text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(Text);
}

Extended StrToFloat(const QString &Text)
{
    const auto v = ScanWholeText(Text);
    if (!v)
        throw EConvertError(InvalidFloatMessage(Text));
    if (std::isinf(*v))
        RaiseOverflow();
    return *v;
}

void RaiseOverflow()
{
    throw EOverflow();
}
