#pragma once
// The text of the numeric edits: numbers shown with a fixed count of decimals and read back
// from what is shown, both under the regional decimal separator.

#include "platform/Types.h"

#include <QString>
#include <QValidator>

// Value with Decimals decimals (rounded half away from zero), no thousands separator.
QString NumericText(Extended Value, int Decimals);

// The number that Text shows; an empty or unreadable text reads as 0.
Extended NumericValue(const QString &Text);

// Whether Text may stand in a numeric edit while it is typed: Invalid for characters that no
// number uses (letters other than the exponent's, tabs, thousands separators).
QValidator::State NumericInputState(const QString &Text);
