#include "diagnostics/DebugFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "diagnostics/Debug.h"
#include "engine/platform/Application.h"

namespace floe {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr std::string_view kLineBreak = "\r\n";
#else
constexpr std::string_view kLineBreak = "\n";
#endif

void Complain(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Lines split at "\r\n", "\r" or "\n"; a final line break does not start another line.
bool ReadAllLines(const std::string& path, std::vector<std::string>& lines) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;  // a folder or a device is never read from
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return true;
}

enum class WriteResult { Written, CannotOpen, Failed };

WriteResult WriteWhole(const std::string& path, const std::string& text, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    if (!out) return WriteResult::CannotOpen;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return out.fail() ? WriteResult::Failed : WriteResult::Written;
}

// Through a temporary file and a rename, so a full disk leaves the old lines in place instead of a
// truncated file. Only where no temporary file can be made beside it is the file rewritten in place.
bool ReplaceWhole(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    std::error_code ec;
    switch (WriteWhole(temporary, text, std::ios::trunc)) {
        case WriteResult::Written:
            fs::rename(temporary, path, ec);
            if (!ec) return true;
            fs::remove(temporary, ec);
            return false;
        case WriteResult::Failed:
            fs::remove(temporary, ec);
            return false;
        case WriteResult::CannotOpen:
            break;
    }
    return fs::is_regular_file(path, ec) && WriteWhole(path, text, std::ios::trunc) == WriteResult::Written;
}

}  // namespace

DebugFile::DebugFile(const Def& def) : _maxMessages(def.maxMessages) {
    Debug::OnDebugFileCreated();
}

DebugFile::~DebugFile() {
    Debug::OnDebugFileGone(this);
}

std::string_view DebugFile::Marker(LogType log) {
    switch (log) {
        case LogType::Log:
            return " - Log: ";
        case LogType::LogWarning:
            return " - LogWarning: ";
        case LogType::LogError:
            return " - LogError: ";
        case LogType::LogException:
            return " - LogException: ";
    }
    return " - Log: ";
}

std::string DebugFile::FilePath() {
    return engine::Application::persistentDataPath() + "/Debug.dat";
}

std::string DebugFile::DateTimeText(const std::tm& local) {
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                       hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
}

std::string DebugFile::NowText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTimeText(local);
}

void DebugFile::Log(std::string_view message, LogType log) {
    if (!enabled()) return;
    if (log == LogType::LogError || log == LogType::LogException) Debug::CountError();

    std::string line = NowText();
    line += Marker(log);
    line += message;
    // A message the file cannot take still reaches the console, so a full or read-only disk does not
    // hide why the game is unhappy (the save failing on that same disk, say).
    auto dropped = [&line](const std::string& complaint) {
        Complain(complaint);
        Complain(line);
    };

    const std::string path = FilePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) WriteWhole(path, {}, std::ios::app);
    if (!fs::exists(path, ec)) {
        dropped("DebugFile - File does not exist!");
        return;
    }
    line += kLineBreak;

    std::vector<std::string> lines;
    if (!ReadAllLines(path, lines)) {
        line.resize(line.size() - kLineBreak.size());
        dropped("DebugFile - Could not read " + path + "; message dropped");
        return;
    }
    const long count = static_cast<long>(lines.size());
    bool written;
    if (count >= _maxMessages) {
        // Keep positions 1 .. min(count - 1, max): the oldest line goes, and so does anything past
        // position max should the file have grown beyond max + 1 lines.
        const long last = std::min<long>(count - 1, _maxMessages);
        std::string text;
        for (long i = 1; i <= last; ++i) {
            text += lines[static_cast<size_t>(i)];
            text += '\n';
        }
        text += line;
        written = ReplaceWhole(path, text);
    } else {
        written = WriteWhole(path, line, std::ios::app) == WriteResult::Written;
    }
    if (!written) {
        line.resize(line.size() - kLineBreak.size());
        dropped("DebugFile - Could not write " + path + "; message dropped");
    }
}

}  // namespace floe
