#pragma once
// Heap allocations of the whole process, as the malloc-level counter counts them (the C libraries'
// allocations included; operator new only in sanitizer builds). Link floe_bench_support, which brings
// the counter into the executable.

#include <cstddef>

#include "tools/malloc_counter/MallocCounter.h"

namespace floe::bench {

inline size_t AllocationCount() {
    return static_cast<size_t>(MallocCounter::count());
}

}  // namespace floe::bench
