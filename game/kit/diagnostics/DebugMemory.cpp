#include "game/kit/diagnostics/DebugMemory.h"

#include <cstdlib>  // brings in the C library's version macros

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace floe {

DebugMemory DebugMemory::OfProcess() {
    DebugMemory memory;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // Every arena, plus the large blocks the allocator maps on its own.
    const struct mallinfo2 info = mallinfo2();
    memory.reservedBytes = static_cast<double>(info.arena) + static_cast<double>(info.hblkhd);
    memory.allocatedBytes = static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
#endif
    return memory;
}

}  // namespace floe
