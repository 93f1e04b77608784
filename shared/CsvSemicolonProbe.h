#pragma once
// Whether a file is a log of the viewer's own format, judged by its first lines: a file dropped
// on the viewer that its own reader refuses at once is taken for a delimited log of another
// shape.

#include <QChar>
#include <QString>

// Whether the semicolon log reader (under the decimal separator DecimalSeparator) refuses
// FileName at its start: its header names no channel, or its first data row fails. Nothing
// after the first data row is read. A file that cannot be opened, or has no line at all, is not
// refused here: its import tells why.
bool SemicolonLogRefusesStart(const QString &FileName, QChar DecimalSeparator);
