#pragma once
// A shared library the game opens itself, by its ABI name, instead of the dynamic loader before main():
// every library mapped and relocated before main() delays the first frame, whether that frame uses it
// or not. Kept open for the process's life (threads and handles of the library may outlive any caller).

#include <string>

namespace engine {

class RuntimeLibrary {
  public:
    // Opens `soname` now, every symbol bound at once (RTLD_NOW), its symbols kept out of the global
    // scope (RTLD_LOCAL); a failure to open is the error.
    explicit RuntimeLibrary(const char* soname);

    // Looks `name` up into `slot`; the first name missing becomes the error, so one look at error()
    // after the lookups says whether everything was found.
    template <typename Fn>
    RuntimeLibrary& Find(const char* name, Fn& slot) {
        slot = reinterpret_cast<Fn>(Symbol(name));
        return *this;
    }

    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }

  private:
    void* Symbol(const char* name);

    std::string _soname;
    void* _handle = nullptr;
    std::string _error;
};

}  // namespace engine
