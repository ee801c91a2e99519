#include "engine/platform/PlatformFiles.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine {

bool PlatformFiles::RandomBytes(void* out, size_t size) {
    // The browser's crypto.getRandomValues, 256 bytes at most a call.
    return size <= 256 && ::getentropy(out, size) == 0;
}

int PlatformFiles::RenameWithoutReplacing(const std::string& from, const std::string& to) {
    // The page's file system has no hard links and no no-replace rename; nothing else writes to it
    // between the look and the rename, as the page runs one thread.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

void PlatformFiles::Written(const std::string&) {
    // browser/shell/pre.js copies the data folder to IndexedDB, one copy at a time, a last one after
    // writes that came in while one ran.
    EM_ASM({
        if (Module.floeFlushDataFolder) Module.floeFlushDataFolder();
    });
}

}  // namespace engine
