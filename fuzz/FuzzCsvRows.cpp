// The records and fields of delimited text against the reference splitter.
#include "fuzz/FuzzCheck.h"
#include "fuzz/reference/CsvRowsCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    return RunFuzzCheck(CheckCsvRows, Data, Size);
}
