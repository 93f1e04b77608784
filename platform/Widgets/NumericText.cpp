#include "platform/Widgets/NumericText.h"

#include "platform/Format.h"
#include "platform/Regional.h"
#include "platform/StrToFloat.h"

QString NumericText(Extended Value, int Decimals)
{
    return Format(QStringLiteral("%.%1f").arg(std::max(Decimals, 0)), Value);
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
