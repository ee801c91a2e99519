#pragma once
// Whole-file reading and writing for the save file, the log and data assets.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileResult {
    bool ok = false;
    std::string error;  // a sentence for the log when !ok
};

class FileIO {
  public:
    static bool Exists(const std::string& path);
    // Anything at `path`: a file, a folder or another kind. Allocates nothing, unlike std::filesystem.
    static bool AnythingAt(const std::string& path);
    // The whole file, or nullopt (with the reason in `error` when given).
    static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);
    // Writes a temporary file next to `path`, flushes and syncs it, then renames it over `path` and syncs
    // the folder. A crash or a full disk at any moment leaves either the old file or the new one, whole.
    static FileResult WriteTextAtomically(const std::string& path, std::string_view text);
    // Plain append (the rolling log); creates the file when missing.
    static FileResult AppendText(const std::string& path, std::string_view text);
    static FileResult Rename(const std::string& from, const std::string& to);
    static bool CreateDirectories(const std::string& path);
};

}  // namespace engine
