#pragma once
// The few file-system calls FileIO makes that differ between the desktop and the browser, where the
// data folder is a copy in memory of what IndexedDB keeps.

#include <cstddef>
#include <string>

namespace engine {

class PlatformFiles {
  public:
    // Renames `from` to `to` unless something is at `to` already. 0, or -1 with errno set (EEXIST when
    // `to` is taken).
    // Fills `out` from the system's random source without blocking; false when it cannot.
    static bool RandomBytes(void* out, size_t size);
    static int RenameWithoutReplacing(const std::string& from, const std::string& to);
    // A write to `path` is complete. On the desktop the writer's own syncs made it durable; in the
    // browser it is now copied to IndexedDB, so that closing the page at once loses nothing.
    static void Written(const std::string& path);
};

}  // namespace engine
