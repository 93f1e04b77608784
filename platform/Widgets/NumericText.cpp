#include "platform/Widgets/NumericText.h"

#include "platform/text/Format.h"
#include "platform/text/Regional.h"
#include "platform/text/StrToFloat.h"

#include <algorithm>
#include <cmath>

QString NumericText(Extended Value, int Decimals)
{
    return Format(QStringLiteral("%.%1f").arg(std::max(Decimals, 0)), Value);
}

QString SingleText(Single Value, int Decimals)
{
    // Fixed notation goes to 18 decimals; nine significant digits tell any two floats apart.
    constexpr int MostDecimals = 18;
    constexpr int FloatDigits = 9;
    const auto readsBack
        = [Value](const QString &text) { return static_cast<Single>(NumericValue(text)) == Value; };
    if (!std::isfinite(Value))
        return NumericText(Value, Decimals);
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

Extended NumericValue(const QString &Text)
{
    return TryStrToFloat(Text).value_or(0);
}

QValidator::State NumericInputState(const QString &Text)
{
    const QChar separator = Regional().DecimalSeparator;
    for (QChar c : Text)
        if (!c.isDigit() && c != separator && c != u' ' && c != u'+' && c != u'-' && c != u'e'
            && c != u'E')
            return QValidator::Invalid;
    return TryStrToFloat(Text) || Text.trimmed().isEmpty() ? QValidator::Acceptable
                                                           : QValidator::Intermediate;
}
