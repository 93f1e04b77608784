// The semicolon format's rows against the reference reader.
#include "fuzz/FuzzCheck.h"
#include "fuzz/reference/RecordParserCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    return RunFuzzCheck(CheckRecordParser, Data, Size);
}
