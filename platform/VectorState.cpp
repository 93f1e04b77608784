/*
 * Runs vzeroupper where AVX exists, querying the processor only on the first call.
 */
#include "platform/VectorState.h"

void ClearUpperVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        asm volatile("vzeroupper");
#endif
}
