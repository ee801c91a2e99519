#include "game/kit/diagnostics/DebugFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "game/kit/diagnostics/Debug.h"

namespace floe {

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
void SplitLines(const std::string& text, std::vector<std::string>& lines) {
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

    // The file is only ever a regular file of the game's own: a link planted under its name (or a device,
    // a pipe, a folder) is refused, never written through.
    const std::string path = FilePath();
    engine::FileKind kind = engine::FileIO::KindAt(path);
    if (kind == engine::FileKind::None) {
        engine::FileResult made = engine::FileIO::AppendText(path, {});
        if (!made.ok) {
            dropped("DebugFile - File does not exist! " + made.error);
            return;
        }
        kind = engine::FileKind::Regular;
    }
    if (kind != engine::FileKind::Regular) {
        dropped("DebugFile - " + path + " is " + std::string(engine::FileIO::KindName(kind)) +
                ", not a regular file; message dropped");
        return;
    }

    std::string error;
    std::optional<std::string> text = engine::FileIO::ReadText(path, &error);
    if (!text) {
        dropped("DebugFile - Could not read " + path + " (" + error + "); message dropped");
        return;
    }
    std::vector<std::string> lines;
    SplitLines(*text, lines);
    line += kLineBreak;
    const long count = static_cast<long>(lines.size());
    engine::FileResult written;
    if (count >= _maxMessages) {
        // Keep positions 1 .. min(count - 1, max): the oldest line goes, and so does anything past
        // position max should the file have grown beyond max + 1 lines.
        const long last = std::min<long>(count - 1, _maxMessages);
        std::string kept;
        for (long i = 1; i <= last; ++i) {
            kept += lines[static_cast<size_t>(i)];
            kept += '\n';
        }
        kept += line;
        written = engine::FileIO::WriteTextAtomically(path, kept);
    } else {
        written = engine::FileIO::AppendText(path, line);
    }
    if (!written.ok) {
        line.resize(line.size() - kLineBreak.size());
        dropped("DebugFile - Could not write " + path + "; message dropped");
        Complain("DebugFile - " + written.error);
    }
}

}  // namespace floe
