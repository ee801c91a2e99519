#pragma once
// Whether this machine is on a network at all, for Application::internetReachability. The desktop looks
// for an interface that is up (NetworkProbe.cpp); the browser asks the page (navigator.onLine).

namespace engine {

class NetworkProbe {
  public:
    static bool connected();
};

}  // namespace engine
