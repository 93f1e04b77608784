#pragma once
// The text of the numeric edits: numbers shown with a fixed count of decimals and read back
// from what is shown, both under the regional decimal separator.

#include "platform/Types.h"

#include <QString>
#include <QValidator>

// Value with Decimals decimals (rounded half away from zero), no thousands separator.
QString NumericText(Extended Value, int Decimals);

// Value as a Single shows it in an edit: with at least Decimals decimals and as many more as it
// needs to read back (NumericValue, rounded to a Single) as the same Single, so that writing the
// text back changes nothing ("1.1851", "0.004", "110.0"). A value too small for 18 decimals
// shows in scientific notation; NaN and infinities show as NumericText.
QString SingleText(Single Value, int Decimals);

// The number that Text shows; an empty or unreadable text reads as 0.
Extended NumericValue(const QString &Text);

// Whether Text may stand in a numeric edit while it is typed: Invalid for characters that no
// number uses (letters other than the exponent's, tabs, thousands separators).
QValidator::State NumericInputState(const QString &Text);
