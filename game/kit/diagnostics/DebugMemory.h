#pragma once
// How much memory the process's heap holds: what the allocator has taken from the system (reserved)
// and what of it is handed out (allocated). Read from glibc's allocator statistics; elsewhere both
// are 0.

namespace floe {

struct DebugMemory {
    double reservedBytes = 0;
    double allocatedBytes = 0;

    static DebugMemory OfProcess();
};

}  // namespace floe
