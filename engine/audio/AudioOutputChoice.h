#pragma once
// Whether the player has told OpenAL Soft which output to use. A run nobody listens to (headless) may
// mix into the null output, but only when the player chose none: a configuration asking for the wave
// writer, say, is theirs to keep.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AudioOutputChoice {
  public:
    using GetEnv = std::function<const char*(const char*)>;

    // ALSOFT_DRIVERS or ALSOFT_CONF set, or a `drivers` line in one of the configuration files OpenAL
    // Soft reads (ConfigFiles).
    static bool PlayerChoseOutput();
    static bool PlayerChoseOutput(const GetEnv& getEnv, const std::vector<std::string>& systemFiles);

    // The per-user files OpenAL Soft reads after the system ones: ~/.alsoftrc and
    // $XDG_CONFIG_HOME/alsoft.conf (~/.config/alsoft.conf when unset).
    static std::vector<std::string> UserConfigFiles(const GetEnv& getEnv);
    // The system-wide files: /etc/openal/alsoft.conf and alsoft.conf in each of $XDG_CONFIG_DIRS
    // (/etc/xdg when unset).
    static std::vector<std::string> SystemConfigFiles(const GetEnv& getEnv);

    // Whether the text of a configuration file sets `drivers` in its general section to something.
    static bool NamesDrivers(const std::string& configText);
};

}  // namespace engine
