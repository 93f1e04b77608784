// The detector on any text: no crash or hang, and a proposal that holds together.
#include "fuzz/FuzzCheck.h"
#include "fuzz/reference/DetectCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    return RunFuzzCheck(CheckDetect, Data, Size);
}
