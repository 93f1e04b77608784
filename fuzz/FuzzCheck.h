#pragma once
// The body of every fuzz target: a check that answers "" when the real code and its reference
// agree; anything else is printed and ends the run as a crash, which libFuzzer keeps as a case.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

inline int RunFuzzCheck(std::string (*Check)(std::string_view), const std::uint8_t *Data,
                        std::size_t Size)
{
    const std::string failure = Check(std::string_view(reinterpret_cast<const char *>(Data), Size));
    if (!failure.empty()) {
        std::fprintf(stderr, "disagreement: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
