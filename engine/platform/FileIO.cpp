#include "engine/platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

// A fresh temporary file that nobody else holds: O_EXCL with O_NOFOLLOW never opens what is already
// there. A leftover of a crash, or a link planted under the name, is removed (the link itself, never what
// it points at) and the name tried once more; a folder there is left alone and the write fails.
int CreateTemporary(const std::string& temp, std::string& error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
        const FileKind kind = FileIO::KindAt(temp);
        if (kind != FileKind::Regular && kind != FileKind::Link) {
            error = NotRegular(temp, kind);
            return -1;
        }
        if (::unlink(temp.c_str()) != 0) break;
    }
    error = Errno("Cannot create", temp);
    return -1;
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
    temp.assign(path).append(".tmp");
    std::string error;
    int fd = CreateTemporary(temp, error);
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
    return {true, {}};
}

FileResult FileIO::AppendText(const std::string& path, std::string_view text) {
    std::string error;
    int fd = OpenRegular(path, O_WRONLY | O_CREAT | O_APPEND, error);
    if (fd < 0) return {false, error};
    bool ok = WriteAll(fd, text);
    FileResult r{ok, ok ? std::string() : Errno("Cannot write", path)};
    ::close(fd);
    return r;
}

FileResult FileIO::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return {false, Errno("Cannot rename", from)};
    return {true, {}};
}

bool FileIO::CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

}  // namespace engine
