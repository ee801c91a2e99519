#pragma once
// A library opened once per process on a thread of its own: started where the game knows nobody
// needs the dynamic loader for a while, waited for by the first caller that needs the library.

#include <future>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {

template <typename Library>
class BackgroundLoad {
  public:
    // `open` returns the library with its functions, or sets its error; `what` names the feature
    // that goes missing without it, for the log.
    using Opener = Library (*)(std::string* error);
    BackgroundLoad(Opener open, const char* what) : _open(open), _what(what) {}

    // Starts the load (once) and returns at once.
    void Start() {
        std::call_once(_once, [this] {
            _loading = std::async(std::launch::async, [open = _open] {
                           Loaded l;
                           l.library = open(&l.error);
                           return l;
                       }).share();
        });
    }
    // Waits for a load that was started; returns at once when none was.
    void Finish() {
        if (_loading.valid()) _loading.wait();
    }
    // The opened library, waiting for the load (and starting it when nobody did); nullptr, logged
    // once, when it could not be opened.
    const Library* Get() {
        Start();
        const Loaded& loaded = _loading.get();
        if (loaded.error.empty()) return &loaded.library;
        std::call_once(_reported,
                       [&] { Log::Error(std::string(_what) + " is not available: " + loaded.error); });
        return nullptr;
    }

  private:
    struct Loaded {
        Library library;
        std::string error;  // empty when every function was found
    };
    Opener _open;
    const char* _what;
    std::once_flag _once;
    std::once_flag _reported;
    std::shared_future<Loaded> _loading;
};

}  // namespace engine
