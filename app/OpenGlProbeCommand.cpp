#include "app/OpenGlProbeCommand.h"

#include <cstdlib>

#include "engine/platform/OpenGlProbe.h"

namespace floe {

std::vector<std::string> OpenGlProbeCommand() {
#ifdef __EMSCRIPTEN__
    // A page has no child processes: the window looks at its renderer itself.
    return {};
#endif
    if (const char* command = std::getenv(kOpenGlProbeVariable); command && *command)
        return {"/bin/sh", "-c", command};
    // The running executable itself, wherever it was started from.
    return {"/proc/self/exe", engine::OpenGlProbe::kChildOption};
}

}  // namespace floe
