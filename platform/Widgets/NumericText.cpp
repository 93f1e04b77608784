#include "platform/Widgets/NumericText.h"

#include "platform/text/Format.h"
#include "platform/text/Regional.h"
#include "platform/text/StrToFloat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

QString NumericText(Extended Value, int Decimals)
{
    // The count is put into the format first, 2 giving "%.2f"; a negative count is taken as 0.
    return Format(QStringLiteral("%.%1f").arg(std::max(Decimals, 0)), Value);
}

QString SingleText(Single Value, int Decimals)
{
    // Fixed notation goes to 18 decimals; nine significant digits tell any two floats apart.
    constexpr int MostDecimals = 18;
    constexpr int FloatDigits = 9;
    const auto readsBack
        = [Value](const QString &text) { return static_cast<Single>(NumericValue(text)) == Value; };
    // NaN equals nothing, itself included, so the search below could never match it.
    if (!std::isfinite(Value))
        return NumericText(Value, Decimals);
    // For 0.004 with Decimals 2, "0.00" reads back as 0 and fails, then "0.004" matches.
    for (int d = std::max(Decimals, 0); d <= std::max(Decimals, MostDecimals); ++d) {
        QString text = NumericText(Value, d);
        if (readsBack(text))
            return text;
    }
    // Tinier than fixed notation can show.
    for (int digits = 1; digits < FloatDigits; ++digits) {
        QString text = Format(QStringLiteral("%.%1e").arg(digits), Value);
        if (readsBack(text))
            return text;
    }
    return Format(QStringLiteral("%.%1e").arg(FloatDigits), Value);
}

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Text without its thousands separators, or nothing when one stands outside the whole part or
// the groups it parts are not a first one of 1 to 3 digits followed by ones of exactly 3.
std::optional<QString> Ungrouped(const QString &Text, QChar Group)
{
    if (!Text.contains(Group))
        return Text;
    qsizetype first = 0, last = Text.size();
    while (first < last && Text[first] == u' ')
        ++first;
    while (last > first && Text[last - 1] == u' ')
        --last;
    if (first < last && (Text[first] == u'+' || Text[first] == u'-'))
        ++first;
    qsizetype end = first;
    while (end < last && (IsDigit(Text[end]) || Text[end] == Group))
        ++end;
    if (Text.indexOf(Group, end) >= 0)
        return std::nullopt;
    const QStringList groups = Text.mid(first, end - first).split(Group);
    if (groups.front().isEmpty() || groups.front().size() > 3)
        return std::nullopt;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return std::nullopt;
    return Text.left(first) + groups.join(QString()) + Text.mid(end);
}

} // namespace

TTypedNumber ReadTypedNumber(const QString &Text)
{
    if (Text.trimmed().isEmpty())
        return {0, {}};
    const TRegionalSettings &r = Regional();
    const std::optional<QString> plain = r.ThousandSeparator == r.DecimalSeparator
        ? std::optional<QString>(Text)
        : Ungrouped(Text, r.ThousandSeparator);
    if (!plain)
        return {std::nullopt,
                QStringLiteral("'%1' is not a valid number: \"%2\" only separates groups of three "
                               "digits; the decimal separator is \"%3\"")
                    .arg(Text, r.ThousandSeparator, r.DecimalSeparator)};
    if (const std::optional<Extended> v = TryStrToFloat(*plain))
        return {v, {}};
    return {std::nullopt, InvalidFloatMessage(Text)};
}

Extended NumericValue(const QString &Text)
{
    return ReadTypedNumber(Text).Value.value_or(0);
}

QValidator::State NumericInputState(const QString &Text)
{
    // Both marks of a decimal stay typable whatever the settings, so that a point typed where a
    // comma belongs shows as a text that is no number instead of vanishing ("20.5" as "205").
    const TRegionalSettings &r = Regional();
    for (QChar c : Text)
        if (!IsDigit(c) && c != r.DecimalSeparator && c != r.ThousandSeparator && c != u'.'
            && c != u',' && c != u' ' && c != u'+' && c != u'-' && c != u'e' && c != u'E')
            return QValidator::Invalid;
    return ReadTypedNumber(Text).Value ? QValidator::Acceptable : QValidator::Intermediate;
}
