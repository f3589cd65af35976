#include "toolkit/memory/allocator.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace toolkit::memory {

bool keepLargeBuffers()
{
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD) && defined(M_TOP_PAD) && defined(M_ARENA_MAX)
    // The largest threshold glibc accepts on 64-bit: buffers below it are reused from the heap.
    constexpr int kMapAbove = 32 << 20;
    // Freed memory at the heap's top is given back only beyond this.
    constexpr int kKeepBelow = 256 << 20;
    // Each growth of the heap asks for this much more, so a growing list does not fault in a
    // new page at a time.
    constexpr int kGrowBy = 16 << 20;
    // One heap for every thread. Lists are read on workers and let go on the main thread; what
    // a worker's own heap keeps free at its top no trim gives back, so a signed-out account's
    // lists would stay resident there.
    return mallopt(M_MMAP_THRESHOLD, kMapAbove) == 1 && mallopt(M_TRIM_THRESHOLD, kKeepBelow) == 1
        && mallopt(M_TOP_PAD, kGrowBy) == 1 && mallopt(M_ARENA_MAX, 1) == 1;
#else
    return false;
#endif
}

void giveBackFreeMemory()
{
#if defined(M_TRIM_THRESHOLD)
    malloc_trim(0);
#endif
}

} // namespace toolkit::memory
