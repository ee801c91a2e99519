#pragma once
// Whole-file reading and writing for the save file, the log, the report, screenshots and data assets.
// Nothing here writes through a link or into something that is not a regular file: a link planted in the
// data folder must not make the game overwrite whatever it points at.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileResult {
    bool ok = false;
    std::string error;  // a sentence for the log when !ok
};

// What a name in a folder stands for, without following a link.
enum class FileKind { None, Regular, Folder, Link, Other };

class FileIO {
  public:
    static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

    static bool Exists(const std::string& path);
    // Anything at `path`: a file, a folder or another kind. Allocates nothing, unlike std::filesystem.
    static bool AnythingAt(const std::string& path);
    static FileKind KindAt(const std::string& path);
    // "a folder", "a link", "a device or pipe", for messages about a name that must be a regular file.
    static std::string_view KindName(FileKind kind);
    // The whole file, or nullopt (with the reason in `error` when given). Only regular files are read: a
    // pipe would block the game and a device never ends. A file of more than `maxBytes` is refused
    // without reading it all (and `tooLarge` set when given).
    static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr,
                                               size_t maxBytes = kNoLimit, bool* tooLarge = nullptr);
    // Writes a fresh, exclusive temporary file next to `path` (its name, ".tmp." and six random
    // characters; whatever is already under a name is never opened, followed or removed), flushes and
    // syncs it, then renames it over `path` and syncs the folder. A crash or a full disk at any moment
    // leaves either the old file or the new one, whole. A `path` that is anything but a regular file (a
    // link, a device, a folder) is refused.
    static FileResult WriteTextAtomically(const std::string& path, std::string_view text);
    // Append (the rolling log); creates the file when missing. Refuses a link or anything not regular.
    static FileResult AppendText(const std::string& path, std::string_view text);
    static FileResult Rename(const std::string& from, const std::string& to);
    // Like Rename, but fails (with `taken` set when given) when anything is already at `to`.
    static FileResult RenameWithoutReplacing(const std::string& from, const std::string& to,
                                             bool* taken = nullptr);
    // Removes the temporary files a write to `path` left when the game stopped in the middle of it:
    // regular files named as the writer names them, never a link or anything else. Returns how many.
    static int RemoveLeftoverTemporaries(const std::string& path);
    static bool CreateDirectories(const std::string& path);
};

}  // namespace engine
