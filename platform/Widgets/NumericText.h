#pragma once
// The text of the numeric edits: numbers shown with a fixed count of decimals and read back
// from what is shown, both under the regional decimal separator.

#include "platform/Types.h"

#include <QString>
#include <QValidator>

#include <optional>

// Value with Decimals decimals (rounded half away from zero), no thousands separator.
QString NumericText(Extended Value, int Decimals);

// Value as a Single shows it in an edit: with at least Decimals decimals and as many more as it
// needs to read back (NumericValue, rounded to a Single) as the same Single, so that writing the
// text back changes nothing ("1.1851", "0.004", "110.0"). A value too small for 18 decimals
// shows in scientific notation; NaN and infinities show as NumericText.
QString SingleText(Single Value, int Decimals);

// A text of a numeric edit read as a number: its value, or why it is none.
struct TTypedNumber
{
    std::optional<Extended> Value;
    QString Problem; // empty exactly when Value holds
};

// Text as a number under the regional settings: the grammar of TryStrToFloat, with thousands
// separators allowed between the groups of three digits of the whole part ("1.000,5" under a
// decimal comma). A separator anywhere else ("20.5" under a decimal comma) makes it no number,
// so that it is never read as 205. An empty text reads as 0.
TTypedNumber ReadTypedNumber(const QString &Text);

// The number that Text shows (ReadTypedNumber); an empty or unreadable text reads as 0.
Extended NumericValue(const QString &Text);

// Whether Text may stand in a numeric edit while it is typed: Invalid for characters that no
// number uses (letters other than the exponent's, tabs; "." and "," are always allowed, being
// some setting's decimal separator); Acceptable when it reads as a number.
QValidator::State NumericInputState(const QString &Text);
