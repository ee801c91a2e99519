#include "engine/platform/FramePacer.h"

namespace engine {

// The browser calls each frame on its own animation frame, at the display's rate: there is nothing to
// wait for here, and a wait would only block the page.

void FramePacer::SetTargetRate(double framesPerSecond) {
    if (framesPerSecond < 1) framesPerSecond = 60;
    _period = 1.0 / framesPerSecond;
}

void FramePacer::Pace(double presentSeconds, bool presented) {
    if (presented) _presentAverage = _presentAverage * 0.9 + presentSeconds * 0.1;
    _started = true;
    _lastSleep = 0;
}

}  // namespace engine
