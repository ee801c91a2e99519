#include "engine/audio/AudioOutputChoice.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string Trim(const std::string& s) {
    const char* space = " \t\r\n";
    size_t begin = s.find_first_not_of(space);
    if (begin == std::string::npos) return "";
    return s.substr(begin, s.find_last_not_of(space) - begin + 1);
}

bool Set(const char* value) {
    return value && *value;
}

bool FileNamesDrivers(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    return AudioOutputChoice::NamesDrivers(text.str());
}

}  // namespace

bool AudioOutputChoice::NamesDrivers(const std::string& configText) {
    std::istringstream lines(configText);
    std::string line;
    bool general = true;  // keys before any section header belong to [general]
    while (std::getline(lines, line)) {
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            general = close != std::string::npos && Trim(line.substr(1, close - 1)) == "general";
            continue;
        }
        size_t eq = line.find('=');
        if (!general || eq == std::string::npos) continue;
        std::string value = Trim(line.substr(eq + 1));
        // OpenAL Soft takes a quoted value without its quotes; an empty one leaves the default list.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (Trim(line.substr(0, eq)) == "drivers" && !Trim(value).empty()) return true;
    }
    return false;
}

std::vector<std::string> AudioOutputChoice::SystemConfigFiles(const GetEnv& getEnv) {
    std::vector<std::string> files{"/etc/openal/alsoft.conf"};
    const char* dirs = getEnv("XDG_CONFIG_DIRS");
    std::istringstream list(Set(dirs) ? dirs : "/etc/xdg");
    std::string dir;
    while (std::getline(list, dir, ':'))
        if (!dir.empty()) files.push_back(dir + "/alsoft.conf");
    return files;
}

std::vector<std::string> AudioOutputChoice::UserConfigFiles(const GetEnv& getEnv) {
    std::vector<std::string> files;
    const char* home = getEnv("HOME");
    if (Set(home)) files.push_back(std::string(home) + "/.alsoftrc");
    const char* configHome = getEnv("XDG_CONFIG_HOME");
    if (Set(configHome))
        files.push_back(std::string(configHome) + "/alsoft.conf");
    else if (Set(home))
        files.push_back(std::string(home) + "/.config/alsoft.conf");
    return files;
}

bool AudioOutputChoice::PlayerChoseOutput(const GetEnv& getEnv, const std::vector<std::string>& systemFiles) {
    if (Set(getEnv("ALSOFT_DRIVERS")) || Set(getEnv("ALSOFT_CONF"))) return true;
    for (const std::string& file : systemFiles)
        if (FileNamesDrivers(file)) return true;
    for (const std::string& file : UserConfigFiles(getEnv))
        if (FileNamesDrivers(file)) return true;
    return false;
}

bool AudioOutputChoice::PlayerChoseOutput() {
    GetEnv getEnv = [](const char* name) { return std::getenv(name); };
    return PlayerChoseOutput(getEnv, SystemConfigFiles(getEnv));
}

}  // namespace engine
