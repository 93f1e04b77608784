/*
 * Turns what two markers point at into readout texts. MarkerDeltaTime goes straight from instants
 * to text, while a channel's difference takes two steps: MarkerDeltaValue subtracts, and
 * MarkerDeltaValueText writes the result.
 */
#include "shared/MarkerDelta.h"

#include "platform/Numeric.h"
#include "platform/text/Format.h"
#include "platform/text/Regional.h"

#include <cmath>

namespace {

constexpr Extended MillisecondsPerDay = 86400000;

QString Digits(std::int64_t n, int width)
{
    return QString::number(n).rightJustified(width, u'0');
}

} // namespace

QString MarkerDeltaTime(TDateTime A, TDateTime B)
{
    if (std::isnan(A) || std::isnan(B))
        return {};
    const Extended days = static_cast<Extended>(B) - A;
    // Whole milliseconds; Round saturates, so even dates at the ends of the range stay defined.
    const std::int64_t total = Round(std::fabs(days) * MillisecondsPerDay);
    // 93784005 ms splits into d = 1, h = 2, m = 3, s = 4 and ms = 5, written "1 d 02:03:04", the
    // separator and "005".
    const std::int64_t ms = total % 1000, s = total / 1000 % 60, m = total / 60000 % 60,
                       h = total / 3600000 % 24, d = total / 86400000;
    // The sign follows the rounded total, so B 0.3 ms before A reads as plain zero without a
    // minus.
    QString text = days < 0 && total != 0 ? QStringLiteral("-") : QString();
    if (d > 0)
        text += QString::number(d) + QStringLiteral(" d ");
    return text + Digits(h, 2) + u':' + Digits(m, 2) + u':' + Digits(s, 2)
        + Regional().DecimalSeparator + Digits(ms, 3);
}

std::optional<Extended> MarkerDeltaValue(const std::vector<Single> &ValuesA,
                                         const std::vector<Single> &ValuesB, int Chan)
{
    const auto has = [Chan](const std::vector<Single> &v) {
        return Chan >= 0 && static_cast<std::size_t>(Chan) < v.size();
    };
    if (!has(ValuesA) || !has(ValuesB))
        return std::nullopt;
    const auto c = static_cast<std::size_t>(Chan);
    if (std::isnan(ValuesA[c]) || std::isnan(ValuesB[c]))
        return std::nullopt;
    // Subtracting in Extended keeps a difference beyond the Single range finite, such as 3e38 less
    // -3e38.
    return static_cast<Extended>(ValuesB[c]) - ValuesA[c];
}

QString MarkerValueText(Single Value)
{
    return std::isnan(Value) ? QString() : SingleToStr(Value);
}

QString MarkerDeltaValueText(Extended Delta)
{
    if (std::isnan(Delta))
        return {};
    const auto single = static_cast<Single>(Delta);
    // Infinity from a finite Delta means the cast overflowed; an infinite Delta itself still goes
    // to SingleToStr.
    return std::isinf(single) && std::isfinite(Delta) ? FloatToStr(Delta) : SingleToStr(single);
}
