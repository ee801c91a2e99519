#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine {

void FramePacer::SetTargetRate(double framesPerSecond) {
    if (framesPerSecond < 1) framesPerSecond = 60;
    period_ = 1.0 / framesPerSecond;
}

void FramePacer::Pace(double presentSeconds, bool presented) {
    // A slow average so one long present (a dragged window) does not switch pacing off.
    if (presented) presentAverage_ = presentAverage_ * 0.9 + presentSeconds * 0.1;
    Clock::time_point now = Clock::now();
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
    lastSleep_ = 0;
    if (!started_ || (presented && vsyncObserved())) {
        started_ = true;
        deadline_ = now + period;
        return;
    }
    if (now < deadline_) {
        lastSleep_ = std::chrono::duration<double>(deadline_ - now).count();
        std::this_thread::sleep_until(deadline_);
        deadline_ += period;
    } else {
        // Behind (a slow frame): start counting again from now instead of racing to catch up.
        deadline_ = now + period;
    }
}

}  // namespace engine
