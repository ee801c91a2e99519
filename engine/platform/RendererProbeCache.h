#pragma once
// What the window's OpenGL probe found, remembered in the data folder. Finding out that the only OpenGL
// is a software one means making an OpenGL renderer (Mesa loads its driver and starts its threads) only
// to destroy it, which costs a launch 100-180 ms; with the outcome remembered only the first launch, and
// one a week after, pays that. Only "software OpenGL" is remembered: a usable OpenGL renderer is kept
// when it is made, so there is nothing to save.

#include <cstdint>
#include <string>

namespace engine {

class RendererProbeCache {
  public:
    // After this long the probe runs again, so a graphics driver installed since is found.
    static constexpr int64_t kMaxAgeSeconds = 7 * 24 * 3600;

    // True when `path` says this video driver's OpenGL was software at most kMaxAgeSeconds before
    // `now` (seconds since 1970). A missing file is false; a damaged one is false and logged.
    static bool RemembersSoftwareGl(const std::string& path, const std::string& videoDriver, int64_t now);
    // Remembers that this video driver's OpenGL is software; false (logged) when it cannot be written.
    static bool RememberSoftwareGl(const std::string& path, const std::string& videoDriver, int64_t now);
};

}  // namespace engine
