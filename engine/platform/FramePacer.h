#pragma once
// Keeps the main loop at the display's rate so a menu never spins a CPU core. Where vsync works the
// present already waits and the pacer stays out of the way; where it is refused (Xvfb, some drivers)
// the pacer sleeps until the next frame is due.

#include <chrono>

namespace engine {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // Frames per second to keep to (the display's refresh rate, or Time::targetFrameRate).
    void SetTargetRate(double framesPerSecond);
    double targetRate() const { return 1.0 / _period; }

    // Called once per frame after the present, with how long the present blocked. Sleeps as needed.
    // A frame that presented nothing (an unchanged picture left out) says so: nothing waited for the
    // display, so it sleeps to the next frame's time without taking that as a sign that vsync is off.
    void Pace(double presentSeconds, bool presented = true);
    // Whether the last frames' presents waited for the display themselves.
    bool vsyncObserved() const { return _presentAverage > _period * 0.25; }
    double lastSleepSeconds() const { return _lastSleep; }

  private:
    double _period = 1.0 / 60.0;
    double _presentAverage = 0;
    double _lastSleep = 0;
    bool _started = false;
    Clock::time_point _deadline{};
};

}  // namespace engine
