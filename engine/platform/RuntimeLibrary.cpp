// The browser build links everything into one module; nothing is opened at run time there.
#ifndef __EMSCRIPTEN__
#include "engine/platform/RuntimeLibrary.h"

#include <dlfcn.h>

namespace engine {

RuntimeLibrary::RuntimeLibrary(const char* soname) : _soname(soname) {
    _handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* why = dlerror();
        _error = why ? why : "cannot open " + _soname;
    }
}

void* RuntimeLibrary::Symbol(const char* name) {
    if (!_handle) return nullptr;
    void* symbol = dlsym(_handle, name);
    if (!symbol && _error.empty()) _error = _soname + " has no " + name;
    return symbol;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
