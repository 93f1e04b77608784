// The import of a whole delimited log against the reference readers.
#include "fuzz/FuzzCheck.h"
#include "fuzz/reference/ImportCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    return RunFuzzCheck(CheckImport, Data, Size);
}
