#pragma once
// Whether this machine is on a network at all: a quick check that never blocks, asked before anything
// leaves the machine. The desktop looks at its network interfaces; the browser build
// (browser/NetworkInterfaces.cpp) asks the browser, which knows whether it is online.

namespace engine {

class NetworkInterfaces {
  public:
    // An interface other than loopback is up.
    static bool AnyUp();
};

}  // namespace engine
