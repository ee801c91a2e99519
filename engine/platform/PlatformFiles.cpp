#include "engine/platform/PlatformFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

bool PlatformFiles::RandomBytes(void* out, size_t size) {
    return ::getrandom(out, size, GRND_NONBLOCK) == static_cast<ssize_t>(size);
}

int PlatformFiles::RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace rename: a hard link never replaces either.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return 0;
        }
    }
    return -1;
}

void PlatformFiles::Written(const std::string&) {}

}  // namespace engine
