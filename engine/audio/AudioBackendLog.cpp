#include "engine/audio/AudioBackendLog.h"

#include <dlfcn.h>

#include <cstdlib>

namespace engine {

namespace {

// snd_lib_error_handler_t of <alsa/error.h>; declared here so the game needs neither ALSA's headers
// nor a link to it on machines whose OpenAL never loads ALSA.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    // OpenAL opens the same library by the same name later and so shares this handler. The handle is
    // kept for the whole process: closing it could unload the library with our handler in it.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(IgnoreAlsaError);
}

}  // namespace

void AudioBackendLog::Configure(bool verbose) {
    // A level the player set by hand is a request to hear OpenAL (and what it meets on the way).
    if (verbose || std::getenv("ALSOFT_LOGLEVEL")) return;
    setenv("ALSOFT_LOGLEVEL", "0", 1);
    SilenceAlsa();
    _silenced = true;
}

}  // namespace engine
