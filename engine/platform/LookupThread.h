#pragma once
// Where DeviceInfo's host-name lookup runs. On the desktop a thread of its own, since a lookup may wait
// on the network (LookupThread.cpp); in the browser at once, as the page has one thread and Emscripten
// answers name lookups without the network (browser/LookupThread.cpp).

#include <functional>
#include <string>

namespace engine {

class LookupThread {
  public:
    // Starts `work`, which may outlive the caller; false, with the reason in `error`, when it could not.
    static bool Run(std::function<void()> work, std::string& error);
};

}  // namespace engine
