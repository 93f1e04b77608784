// The time texts of delimited logs against the reference reader.
#include "fuzz/FuzzCheck.h"
#include "fuzz/reference/TimeCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    return RunFuzzCheck(CheckTime, Data, Size);
}
