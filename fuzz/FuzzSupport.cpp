#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace floe::fuzz {

namespace {

struct Folder {
    std::string path;
    Folder() {
        // Memory-backed when the machine has it: every save syncs, and a disk would make that the cost.
        std::error_code ec;
        std::filesystem::path root = std::filesystem::is_directory("/dev/shm", ec)
                                         ? "/dev/shm"
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (root / "floe-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

engine::Engine& FuzzSupport::Engine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::SetEchoToStderr(false);
        return std::make_unique<engine::Engine>();
    }();
    return *engine;
}

const std::string& FuzzSupport::DataFolder() {
    static Folder folder;
    return folder.path;
}

void FuzzSupport::Check(bool ok, std::string_view what, std::string_view input) {
    if (ok) return;
    std::string shown(input.substr(0, 200));
    std::fprintf(stderr, "\nFUZZ CHECK FAILED: %.*s\ninput (first %zu bytes): %s\n",
                 static_cast<int>(what.size()), what.data(), shown.size(), shown.c_str());
    std::abort();
}

void FuzzSupport::WriteFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    Check(static_cast<bool>(out), "the harness could not write " + path);
}

std::string FuzzSupport::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace floe::fuzz
