#include "platform/text/Format.h"

#include "platform/Exception.h"
#include "platform/text/Regional.h"
#include "platform/text/StrToFloat.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr int FloatToStrDigits = 15; // significant digits of the general format

// A finite number as decimal digits: value = 0.d1d2d3... x 10^Exponent, no leading zero digit.
// Rounding to fewer digits is half away from zero on these digits, so a value that prints as
// ...5 in 18 digits rounds up, as people expect of decimal rounding.
class DecimalDigits
{
public:
    explicit DecimalDigits(Extended value)
        : FNegative(std::signbit(value))
    {
        char buf[64];
        // 18 significant digits: what an 80-bit value can reliably say.
        const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                     std::chars_format::scientific, 17);
        const std::string text(buf, r.ptr);
        const std::size_t e = text.find('e');
        for (std::size_t i = 0; i < e; ++i)
            if (text[i] != '.')
                FDigits += text[i];
        FExponent = std::stoi(text.substr(e + 1)) + 1;
        Normalise();
    }

    bool Negative() const { return FNegative && !IsZero(); }
    bool IsZero() const { return FDigits.empty(); }
    int Exponent() const { return FExponent; }
    const std::string &Digits() const { return FDigits; }

    // Keeps at most n significant digits (n >= 1).
    void RoundToSignificant(int n) { RoundAt(n); }
    // Keeps at most n digits after the decimal point (n >= 0).
    void RoundToDecimals(int n) { RoundAt(FExponent + n); }
    // Both limits in one rounding step, so that no digit is rounded twice.
    void RoundToSignificantAndDecimals(int significant, int decimals)
    {
        RoundAt(std::min(significant, FExponent + decimals));
    }

    // Digit at position i of the integer part (i = 0 the most significant), '0' beyond.
    char DigitAt(int i) const
    {
        return i >= 0 && i < static_cast<int>(FDigits.size()) ? FDigits[static_cast<std::size_t>(i)]
                                                              : '0';
    }

private:
    // Keeps the first `keep` digits, rounding half away from zero.
    void RoundAt(int keep)
    {
        if (keep >= static_cast<int>(FDigits.size()))
            return;
        if (keep < 0) {
            FDigits.clear();
            return;
        }
        const bool up = FDigits[static_cast<std::size_t>(keep)] >= '5';
        FDigits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && FDigits[static_cast<std::size_t>(i)] == '9')
                FDigits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++FDigits[static_cast<std::size_t>(i)];
            } else {
                FDigits.insert(FDigits.begin(), '1');
                ++FExponent;
            }
        }
        Normalise();
    }

    void Normalise()
    {
        while (!FDigits.empty() && FDigits.back() == '0')
            FDigits.pop_back();
        if (FDigits.empty())
            FExponent = 0;
    }

    bool FNegative;
    std::string FDigits;
    int FExponent = 0;
};

QString NonFinite(Extended value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString Grouped(const QString &integer, bool group)
{
    if (!group)
        return integer;
    QString out;
    const qsizetype n = integer.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += Regional().ThousandSeparator;
        out += integer[i];
    }
    return out;
}

// Digits of |value| in fixed notation with `decimals` decimals (already rounded), no sign.
QString FixedDigits(const DecimalDigits &d, int decimals, bool group)
{
    QString integer;
    for (int i = 0; i < std::max(d.Exponent(), 1); ++i)
        integer += QLatin1Char(d.Exponent() > 0 ? d.DigitAt(i) : '0');
    QString out = Grouped(integer, group);
    if (decimals > 0) {
        out += Regional().DecimalSeparator;
        for (int i = 0; i < decimals; ++i)
            out += QLatin1Char(d.DigitAt(d.Exponent() + i));
    }
    return out;
}

QString Signed(const DecimalDigits &d, const QString &body)
{
    return d.Negative() ? u'-' + body : body;
}

QString Fixed(Extended value, int decimals, bool group)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    DecimalDigits d(value);
    d.RoundToDecimals(decimals);
    return Signed(d, FixedDigits(d, decimals, group));
}

// "d.ddd" mantissa of `precision` digits (trailing zeros kept or not) and the decimal exponent.
QString Mantissa(const DecimalDigits &d, int precision, bool keepZeros)
{
    QString out(QLatin1Char(d.IsZero() ? '0' : d.DigitAt(0)));
    const int shown = keepZeros ? precision : static_cast<int>(d.Digits().size());
    if (shown > 1) {
        out += Regional().DecimalSeparator;
        for (int i = 1; i < shown; ++i)
            out += QLatin1Char(d.DigitAt(i));
    }
    return out;
}

QString ExponentText(int exponent, bool plusSign, int minDigits)
{
    QString digits = QString::number(std::abs(exponent));
    while (digits.size() < minDigits)
        digits.prepend(u'0');
    const QString sign = exponent < 0 ? QStringLiteral("-")
        : plusSign                    ? QStringLiteral("+")
                                      : QString();
    return u'E' + sign + digits;
}

QString Scientific(Extended value, int precision)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    DecimalDigits d(value);
    d.RoundToSignificant(precision);
    const int exponent = d.IsZero() ? 0 : d.Exponent() - 1;
    return Signed(d, Mantissa(d, precision, true) + ExponentText(exponent, true, 3));
}

// Digits already rounded, in general notation: fixed unless the exponent is beyond precision
// digits or below 0.00001.
QString GeneralDigits(const DecimalDigits &d, int precision)
{
    if (d.IsZero())
        return QStringLiteral("0");
    // Exponent -4 is 0.00001 up to 0.0000999...: anything smaller is below 0.00001.
    if (d.Exponent() > precision || d.Exponent() < -4)
        return Signed(d, Mantissa(d, precision, false) + ExponentText(d.Exponent() - 1, false, 0));
    const int decimals = std::max(0, static_cast<int>(d.Digits().size()) - d.Exponent());
    return Signed(d, FixedDigits(d, decimals, false));
}

QString General(Extended value, int precision)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    DecimalDigits d(value);
    d.RoundToSignificant(precision);
    return GeneralDigits(d, precision);
}

QString Money(Extended value, int decimals)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    static const char *const Positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char *const Negative[]
        = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
           "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    DecimalDigits d(value);
    d.RoundToDecimals(decimals);
    const TRegionalSettings &r = Regional();
    const char *layout = d.Negative() ? Negative[std::clamp(r.NegCurrFormat, 0, 15)]
                                      : Positive[std::clamp(r.CurrencyFormat, 0, 3)];
    QString out;
    for (const char *c = layout; *c; ++c) {
        if (*c == '$')
            out += r.CurrencyString;
        else if (*c == '1')
            out += FixedDigits(d, decimals, true);
        else
            out += QLatin1Char(*c);
    }
    return out;
}

[[noreturn]] void InvalidFormat(const QString &pattern)
{
    throw EConvertError(
        QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern));
}

[[noreturn]] void ArgumentMissing(const QString &pattern)
{
    throw EConvertError(QStringLiteral("No argument for format '%1'").arg(pattern));
}

// One conversion: "%" ["-"] [width] ["." precision] type, after the "%".
struct Conversion
{
    bool leftJustify = false;
    int width = -1;
    int precision = -1;
    QChar type;
};

// Reads an unsigned decimal; -1 when there is none. Saturates instead of overflowing.
int ReadNumber(const QString &p, qsizetype &i)
{
    if (i >= p.size() || !p[i].isDigit())
        return -1;
    int n = 0;
    while (i < p.size() && p[i].isDigit()) {
        n = n > 99999 ? n : n * 10 + (p[i].unicode() - u'0');
        ++i;
    }
    return n;
}

Conversion ReadConversion(const QString &pattern, qsizetype &i)
{
    Conversion c;
    int n = ReadNumber(pattern, i);
    if (n >= 0 && i < pattern.size() && pattern[i] == u':') {
        if (n != 0) // only the one argument, index 0, exists
            ArgumentMissing(pattern);
        ++i;
        n = -1;
    }
    if (n < 0) {
        if (i < pattern.size() && pattern[i] == u'-') {
            c.leftJustify = true;
            ++i;
        }
        if (i < pattern.size() && pattern[i] == u'*')
            InvalidFormat(pattern); // the one argument is not an integer
        n = ReadNumber(pattern, i);
    }
    c.width = n;
    if (i < pattern.size() && pattern[i] == u'.') {
        ++i;
        if (i < pattern.size() && pattern[i] == u'*')
            InvalidFormat(pattern);
        c.precision = std::max(ReadNumber(pattern, i), 0);
    }
    if (i >= pattern.size())
        InvalidFormat(pattern);
    c.type = pattern[i++].toLower();
    return c;
}

QString Convert(const Conversion &c, Extended value, const QString &pattern)
{
    const int digits = c.precision < 0 ? 15 : std::clamp(c.precision, 1, 18);
    const int decimals = std::min(c.precision < 0 ? 2 : c.precision, 18);
    switch (c.type.unicode()) {
    case u'f':
        return Fixed(value, decimals, false);
    case u'n':
        return Fixed(value, decimals, true);
    case u'e':
        return Scientific(value, digits);
    case u'g':
        return General(value, digits);
    case u'm':
        return Money(value, c.precision < 0 ? Regional().CurrencyDecimals : decimals);
    default:
        InvalidFormat(pattern);
    }
}

} // namespace

QString Format(const QString &Pattern, Extended Value)
{
    QString out;
    bool used = false;
    for (qsizetype i = 0; i < Pattern.size();) {
        if (Pattern[i] != u'%') {
            out += Pattern[i++];
            continue;
        }
        ++i;
        if (i < Pattern.size() && Pattern[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        const Conversion c = ReadConversion(Pattern, i);
        if (used)
            ArgumentMissing(Pattern);
        used = true;
        QString text = Convert(c, Value, Pattern);
        if (c.width > text.size())
            text = c.leftJustify ? text.leftJustified(c.width) : text.rightJustified(c.width);
        out += text;
    }
    return out;
}

QString FloatToStr(Extended Value)
{
    return General(Value, FloatToStrDigits);
}

QString SingleToStr(Single Value)
{
    constexpr int FloatDigits = 9; // enough to tell any two Singles apart
    if (!std::isfinite(Value))
        return FloatToStr(Value);
    // Rounded to ever more digits, shown in FloatToStr's notation (so 50 stays "50", not "5E1").
    for (int digits = 1; digits < FloatDigits; ++digits) {
        DecimalDigits d(Value);
        d.RoundToSignificant(digits);
        QString text = GeneralDigits(d, FloatToStrDigits);
        const std::optional<Extended> back = TryStrToFloat(text);
        if (back && static_cast<Single>(*back) == Value)
            return text;
    }
    return General(Value, FloatToStrDigits);
}

QString FloatToStrDenoised(Extended Value, Extended Step)
{
    if (!std::isfinite(Value))
        return FloatToStr(Value);
    int decimals = 14;
    if (Step > 0 && std::isfinite(Step))
        decimals = std::max(decimals, 12 - static_cast<int>(std::floor(std::log10(Step))));
    DecimalDigits d(Value);
    d.RoundToSignificantAndDecimals(14, decimals);
    // Back to a number: the digits as they stand, read exactly.
    std::string text
        = d.IsZero() ? std::string("0") : "0." + d.Digits() + "e" + std::to_string(d.Exponent());
    if (d.Negative())
        text.insert(text.begin(), '-');
    Extended cleaned = 0;
    std::from_chars(text.data(), text.data() + text.size(), cleaned);
    return FloatToStr(cleaned);
}

QString FormatFloat(const QString &Pattern, Extended Value)
{
    // Picture patterns: '0' a digit always shown, '#' a digit shown when significant, '.' the
    // decimal point, ',' grouping; other characters before or after the digits are copied.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < Pattern.size(); ++i)
        if (Pattern[i] == u'0' || Pattern[i] == u'#' || Pattern[i] == u'.' || Pattern[i] == u',') {
            first = first < 0 ? i : first;
            last = i;
        }
    if (first < 0)
        return Pattern;
    const QString picture = Pattern.mid(first, last - first + 1);
    const qsizetype point = picture.indexOf(u'.');
    const QString intPart = point < 0 ? picture : picture.left(point);
    const QString fracPart = point < 0 ? QString() : picture.mid(point + 1);
    const int minInt = static_cast<int>(intPart.count(u'0'));
    const int minDec = static_cast<int>(fracPart.count(u'0'));
    const int maxDec = minDec + static_cast<int>(fracPart.count(u'#'));
    if (!std::isfinite(Value))
        return NonFinite(Value);
    DecimalDigits d(Value);
    d.RoundToDecimals(maxDec);
    QString integer;
    for (int i = 0; i < d.Exponent(); ++i)
        integer += QLatin1Char(d.DigitAt(i));
    while (integer.size() < minInt)
        integer.prepend(u'0');
    QString fraction;
    for (int i = 0; i < maxDec; ++i)
        fraction += QLatin1Char(d.DigitAt(d.Exponent() + i));
    while (fraction.size() > minDec && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString body = Grouped(integer, intPart.contains(u','));
    if (!fraction.isEmpty())
        body += Regional().DecimalSeparator + fraction;
    return Pattern.left(first) + Signed(d, body) + Pattern.mid(last + 1);
}

QString PatternText(const QString &Pattern)
{
    QString text;
    for (qsizetype i = 0; i < Pattern.size(); ++i) {
        if (Pattern[i] != u'%') {
            text += Pattern[i];
        } else if (i + 1 < Pattern.size() && Pattern[i + 1] == u'%') {
            text += Pattern[++i];
        } else {
            // A conversion: flags, width and precision up to its letter.
            while (i + 1 < Pattern.size() && !Pattern[i + 1].isLetter())
                ++i;
            ++i;
        }
    }
    return text.simplified();
}
