#pragma once
// Number formatting under the regional settings (decimal separator of Regional()).

#include "platform/Types.h"

#include <QString>

// Formats one floating argument by a printf-like pattern: conversions %f %g %e %n %m with optional
// width and precision ("%8.2f", "%.3e"), "%%" for a percent sign, other text copied. A pattern
// with no conversion is returned as it stands. Raises EConvertError with the platform's message
// for a bad conversion.
QString Format(const QString &Pattern, Extended Value);

// The text Pattern prints around its number, for a caption beside a channel's name: "%.1f °C"
// gives "°C", "%%" a percent sign; runs of blanks become one, none at the ends.
QString PatternText(const QString &Pattern);

// General notation with up to 15 significant digits, no trailing zeros, the decimal separator
// only when needed, scientific ("1.5E-7", "1E20") below 0.00001 or beyond 15 integer digits.
QString FloatToStr(Extended Value);

// A Single in FloatToStr's general notation with the fewest significant digits (at most 9) that
// read back, rounded to a Single, as the same Single: 78.13885f gives "78.13885", where the 15
// digits of FloatToStr show the float's binary noise, "78.1388473510742".
QString SingleToStr(Single Value);

// The value-axis label without a unit pattern: Value is first written in fixed notation with 14
// significant digits (at most 14 decimals) and read back, which removes the noise that repeated
// addition leaves, then written by FloatToStr. With the grid's Step (positive), the decimals
// reach 12 places below the step's first digit where that is more than 14, so that the labels of
// a scale of tiny values (1E-20 apart) keep their digits instead of all reading "0".
QString FloatToStrDenoised(Extended Value, Extended Step = 0);

// Formats by a picture pattern such as "##0.00" ('0' a digit always shown, '#' a digit shown when
// significant, '.' the decimal separator, ',' thousands grouping).
QString FormatFloat(const QString &Pattern, Extended Value);
