#pragma once
// What the exception logger needs from the on-screen log: one coloured exception line at a time. The
// on-screen log component (DebugScreen, with the debug overlays) implements this next to
// engine::Component; DebugException finds it on its own scene object.

#include <string_view>

namespace floe {

class DebugScreenSink {
  public:
    virtual ~DebugScreenSink() = default;
    virtual void LogException(std::string_view message) = 0;
};

}  // namespace floe
