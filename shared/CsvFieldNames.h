#pragma once
// The fields of a delimited log by name, as the user picks them (time, date, channels).

#include "log/CsvOptions.h"

#include <QStringList>

#include <string_view>

// The names of every field of Head (a file's first bytes) read with Options: the header's (an
// empty one as "Column N") or, without a header, "Column 1", "Column 2", ... for the fields of
// the first record after the skipped lines. Empty when there is no record.
QStringList CsvFieldNames(std::string_view Head, const TCsvOptions &Options);
