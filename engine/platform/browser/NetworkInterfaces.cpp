// The page cannot see the machine's interfaces; the browser says whether it is online (false for
// certain when the phone is offline; true may still meet a network that does not answer).
#include "engine/platform/NetworkInterfaces.h"

#include <emscripten.h>

namespace engine {

bool NetworkInterfaces::AnyUp() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

}  // namespace engine
