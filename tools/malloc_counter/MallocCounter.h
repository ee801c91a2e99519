#pragma once
// Counts the heap allocations of the whole process at the malloc level: every malloc, calloc, realloc
// and aligned allocation, whoever makes it (the game's operator new, SDL, cairo, FreeType, OpenAL, the C
// library itself). Link the floe_malloc_counter library into the executable: it defines the malloc
// family there, forwarding to glibc's allocator, so shared libraries call it too.
//
// Sanitizer builds (AddressSanitizer owns malloc there) and the browser build (no glibc) count only
// operator new instead, and say so in MallocCounter::level().

#include <cstdint>

namespace floe {

class MallocCounter {
  public:
    enum class Level { Malloc, OperatorNew };

    // Allocations made so far by every thread of the process.
    static uint64_t count();
    static Level level();
    // "malloc" or "operator new", for reports.
    static const char* levelName();
};

}  // namespace floe
