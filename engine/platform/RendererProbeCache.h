#pragma once
// What the OpenGL probe found, remembered in the data folder, so that only the first launch (and one a
// week after) runs it (OpenGlProbe): whether this video driver's OpenGL is usable, or only a software
// rasteriser (or none, or a probe that failed), in which case SDL's own software renderer draws.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class RendererProbeCache {
  public:
    // After this long the probe runs again, so a graphics driver installed or removed since is found.
    static constexpr int64_t kMaxAgeSeconds = 7 * 24 * 3600;

    // What `path` remembers for this video driver from at most kMaxAgeSeconds before `now` (seconds
    // since 1970): true when OpenGL is software or missing, false when it is usable; nothing when the
    // file is missing, old or for another driver. A damaged file is nothing too, and logged.
    static std::optional<bool> RecallSoftwareGl(const std::string& path, const std::string& videoDriver,
                                                int64_t now);
    // Remembers the finding; false (logged) when it cannot be written.
    static bool Remember(const std::string& path, const std::string& videoDriver, bool softwareGl,
                         int64_t now);
};

}  // namespace engine
