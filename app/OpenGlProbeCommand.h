#pragma once
// The command the window runs to probe OpenGL in a child process: this executable with the probe's
// hidden option, or, when FLOE_OPENGL_PROBE is set, that shell command (tests put a probe that crashes,
// hangs or answers nonsense there).

#include <string>
#include <vector>

namespace floe {

inline constexpr const char* kOpenGlProbeVariable = "FLOE_OPENGL_PROBE";

std::vector<std::string> OpenGlProbeCommand();

}  // namespace floe
