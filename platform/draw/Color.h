#pragma once
// TColor to and from Qt's colours. Palette (system) colours resolve through the application's
// palette at the moment of the call.

#include "platform/Types.h"

#include <QColor>

QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);
