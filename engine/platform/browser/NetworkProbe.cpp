#include "engine/platform/NetworkProbe.h"

#include <emscripten.h>

namespace engine {

bool NetworkProbe::connected() {
    // The page knows no interfaces; the browser says whether it is online.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

}  // namespace engine
