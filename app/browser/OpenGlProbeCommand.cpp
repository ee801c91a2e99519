#include "app/OpenGlProbeCommand.h"

namespace floe {

// The page draws with the browser's WebGL, which has no software stand-in to find out about and no
// child process to ask: no probe, an accelerated renderer at once.
std::vector<std::string> OpenGlProbeCommand() {
    return {};
}

}  // namespace floe
