#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine {

void FramePacer::SetTargetRate(double framesPerSecond) {
    if (framesPerSecond < 1) framesPerSecond = 60;
    _period = 1.0 / framesPerSecond;
}

void FramePacer::Pace(double presentSeconds, bool presented) {
    // A slow average so one long present (a dragged window) does not switch pacing off.
    if (presented) _presentAverage = _presentAverage * 0.9 + presentSeconds * 0.1;
    Clock::time_point now = Clock::now();
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_period));
    _lastSleep = 0;
    if (!_started || (presented && vsyncObserved())) {
        _started = true;
        _deadline = now + period;
        return;
    }
    if (now < _deadline) {
        _lastSleep = std::chrono::duration<double>(_deadline - now).count();
        std::this_thread::sleep_until(_deadline);
        _deadline += period;
    } else {
        // Behind (a slow frame): start counting again from now instead of racing to catch up.
        _deadline = now + period;
    }
}

}  // namespace engine
