#include "engine/platform/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/platform/PlatformFiles.h"

namespace engine {

namespace {

std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string NotRegular(const std::string& path, FileKind kind) {
    return path + " is " + std::string(FileIO::KindName(kind)) + ", not a regular file";
}

bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISLNK(mode)) return FileKind::Link;
    return FileKind::Other;
}

// Opens without following a final link and without blocking on a pipe, then makes sure what was opened
// is a regular file. Returns -1 with `error` set otherwise.
int OpenRegular(const std::string& path, int flags, std::string& error) {
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ELOOP) {
            error = NotRegular(path, FileKind::Link);
        } else {
            error = Errno((flags & O_CREAT) ? "Cannot create" : "Cannot open", path);
        }
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = NotRegular(path, KindOf(st.st_mode));
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

constexpr std::string_view kTemporaryMark = ".tmp.";
constexpr size_t kTemporarySuffixLength = 6;
constexpr std::string_view kSuffixAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Random enough that two writers (or a planted name) never meet; the kernel's pool never blocks here.
uint64_t RandomBits() {
    uint64_t bits = 0;
    if (PlatformFiles::RandomBytes(&bits, sizeof bits)) return bits;
    static thread_local uint64_t fallback =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<uint64_t>(::getpid()) << 32);
    fallback ^= fallback << 13, fallback ^= fallback >> 7, fallback ^= fallback << 17;
    return fallback;
}

// A fresh temporary file beside `path` that nobody else holds: `NAME.tmp.XXXXXX` made with O_EXCL and
// O_NOFOLLOW, so whatever is already under a name (a leftover, a link, a folder) is never opened,
// followed or removed; a taken name only means another suffix. `temp` gets the name used.
int CreateTemporary(const std::string& path, std::string& temp, std::string& error) {
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temp.assign(path).append(kTemporaryMark);
        uint64_t bits = RandomBits();
        for (size_t i = 0; i < kTemporarySuffixLength; ++i, bits /= kSuffixAlphabet.size())
            temp.push_back(kSuffixAlphabet[bits % kSuffixAlphabet.size()]);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    error = Errno("Cannot create", temp);
    return -1;
}

bool IsTemporaryNameOf(std::string_view name, std::string_view target) {
    if (name.size() != target.size() + kTemporaryMark.size() + kTemporarySuffixLength) return false;
    if (name.substr(0, target.size()) != target) return false;
    if (name.substr(target.size(), kTemporaryMark.size()) != kTemporaryMark) return false;
    for (char c : name.substr(target.size() + kTemporaryMark.size()))
        if (kSuffixAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

}  // namespace

bool FileIO::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileIO::AnythingAt(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

FileKind FileIO::KindAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return FileKind::None;
    return KindOf(st.st_mode);
}

std::string_view FileIO::KindName(FileKind kind) {
    switch (kind) {
        case FileKind::None:
            return "missing";
        case FileKind::Regular:
            return "a regular file";
        case FileKind::Folder:
            return "a folder";
        case FileKind::Link:
            return "a link";
        case FileKind::Other:
            return "a device, pipe or socket";
    }
    return "something else";
}

std::optional<std::string> FileIO::ReadText(const std::string& path, std::string* error, size_t maxBytes,
                                            bool* tooLarge) {
    // Reading follows links (fonts and shipped assets are often links); only the kind of the target counts.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = Errno("Cannot open", path);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "Cannot read " + NotRegular(path, KindOf(st.st_mode));
        ::close(fd);
        return std::nullopt;
    }
    if (tooLarge) *tooLarge = false;
    auto tooBig = [&] {
        if (tooLarge) *tooLarge = true;
        if (error) *error = "Cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return std::nullopt;
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooBig();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = Errno("Cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (text.size() + static_cast<size_t>(n) > maxBytes) return tooBig();  // grew while being read
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

FileResult FileIO::WriteTextAtomically(const std::string& path, std::string_view text) {
    const FileKind kind = KindAt(path);
    if (kind != FileKind::None && kind != FileKind::Regular)
        return {false, "Cannot replace " + NotRegular(path, kind)};
    // The game saves at every pickup: the names are put together in kept buffers, not allocated anew.
    static thread_local std::string temp;
    std::string error;
    int fd = CreateTemporary(path, temp, error);
    if (fd < 0) return {false, error};
    if (!WriteAll(fd, text)) {
        FileResult r{false, Errno("Cannot write", temp)};
        ::close(fd);
        ::unlink(temp.c_str());
        return r;
    }
    if (::fsync(fd) != 0) {
        FileResult r{false, Errno("Cannot flush", temp)};
        ::close(fd);
        ::unlink(temp.c_str());
        return r;
    }
    if (::close(fd) != 0) {
        FileResult r{false, Errno("Cannot close", temp)};
        ::unlink(temp.c_str());
        return r;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        FileResult r{false, Errno("Cannot replace", path)};
        ::unlink(temp.c_str());
        return r;
    }
    // Make the rename itself durable.
    static thread_local std::string folder;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        folder.assign(".");
    else
        folder.assign(path, 0, slash == 0 ? 1 : slash);
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    PlatformFiles::Written(path);
    return {true, {}};
}

FileResult FileIO::AppendText(const std::string& path, std::string_view text) {
    std::string error;
    int fd = OpenRegular(path, O_WRONLY | O_CREAT | O_APPEND, error);
    if (fd < 0) return {false, error};
    bool ok = WriteAll(fd, text);
    FileResult r{ok, ok ? std::string() : Errno("Cannot write", path)};
    ::close(fd);
    if (ok) PlatformFiles::Written(path);
    return r;
}

FileResult FileIO::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return {false, Errno("Cannot rename", from)};
    PlatformFiles::Written(to);
    return {true, {}};
}

FileResult FileIO::RenameWithoutReplacing(const std::string& from, const std::string& to, bool* taken) {
    if (taken) *taken = false;
    if (PlatformFiles::RenameWithoutReplacing(from, to) == 0) {
        PlatformFiles::Written(to);
        return {true, {}};
    }
    if (errno == EEXIST && taken) *taken = true;
    return {false, Errno("Cannot rename " + from + " to", to)};
}

int FileIO::RemoveLeftoverTemporaries(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string target = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryNameOf(entry->d_name, target)) continue;
        // Only a regular file of ours: a link or anything else under such a name is not ours to remove.
        const std::string leftover = folder + "/" + entry->d_name;
        if (KindAt(leftover) == FileKind::Regular && ::unlink(leftover.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool FileIO::CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

}  // namespace engine
