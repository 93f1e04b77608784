#pragma once
// The import of a delimited log beside the reference readers.

#include "fuzz/reference/RecordingSink.h"
#include "log/CsvImport.h"

#include <string>
#include <string_view>
#include <vector>

// "" when what TCsvImport reported and stored for a file of Text read with Options agrees with
// the reference readers, else what differs: loaded + rejected = data lines and the rows stored
// are the loaded ones; every rejected row starts where a data record starts and the reference
// finds a fault in it too (its field count, a split failure, its time or a value); the rows
// stored are the other data records in file order, each with the reference's time and values.
std::string CompareImport(std::string_view Text, const TCsvOptions &Options,
                          const TCsvReport &Report, const std::vector<TStoredRow> &Rows);

// One fuzz input: the first byte picks the separator (, ; TAB | or space), quoting, the decimal
// mark and a header or none, the second the time format (iso, days, unix-s or elapsed-s), the
// time field (0 or 1) and a units row; the rest is the file. "" when the import of that file
// agrees with the reference readers (CompareImport), or when the options do not fit it.
std::string CheckImport(std::string_view Input);
