/*
 * Writes numbers as text through FloatToStr.
 */
#include "platform/Format.h"

QString Format(const QString &Pattern, Extended)
{
    return Pattern;
}

QString FloatToStr(Extended Value)
{
    // Narrowed to double; 15 significant digits make 0.1 + 0.2 read 0.3.
    return QString::number(static_cast<double>(Value), 'g', 15);
}

QString FloatToStrDenoised(Extended Value)
{
    return FloatToStr(Value);
}

QString FormatFloat(const QString &, Extended Value)
{
    return FloatToStr(Value);
}
