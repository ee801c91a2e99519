#include "engine/audio/AudioBackendLog.h"

namespace engine {

// The browser's OpenAL is Emscripten's, over Web Audio: no OpenAL Soft and no ALSA write to the page's
// console, so there is nothing to silence.
void AudioBackendLog::Configure(bool) {}

}  // namespace engine
