#pragma once
// Dynamic resolution: the share of the screen's pixels the game draws at. It steps down when frames keep
// missing the display's refresh although the game's own code fitted in the frame (putting the picture on
// screen is what costs: a browser compositing a large canvas without a GPU), and back up after a calm
// stretch, waiting twice as long after each step up that had to be taken back. Never below a floor that
// keeps text readable (the game's reference resolution), never above the screen's own pixels.

#include <cstdint>
#include <vector>

namespace engine {

class RenderScale {
  public:
    struct Def {
        // One display refresh, in seconds.
        double budgetSeconds = 1.0 / 60.0;
        // An interval this many budgets long missed a refresh.
        double lateFactor = 1.5;
        // The last frames looked at, and how many of them may miss a refresh before stepping down.
        int windowFrames = 60;
        int lateFramesToStepDown = 2;
        // Each step multiplies the scale by this; a step that would land close above the floor goes to it.
        double stepFactor = 0.8;
        // Seconds without a missed refresh before trying one step up, doubled (up to the most) each time
        // a step up is taken back within the probation.
        double calmSecondsToStepUp = 8;
        double mostCalmSeconds = 120;
        double probationSeconds = 3;
        // Frames not judged after a change: the first frames at a new size lay labels out again.
        int settleFrames = 10;
        // A longer gap is a page that was hidden or stalled, not a frame that missed its refresh.
        double pauseSeconds = 0.25;
    };

    RenderScale();
    explicit RenderScale(const Def& def);

    // One frame: the time since the previous frame began and how long the game's own code ran in that
    // previous frame, in seconds. Returns true when scale() changed.
    bool AddFrame(double intervalSeconds, double workSeconds);
    // The lowest scale allowed, in (0, 1]; the scale is raised to it. Returns true when scale() changed.
    bool SetFloor(double floor);
    // Holds the scale at `scale` (kept within the floor and 1) whatever the frames do; 0 lets it go.
    // Returns true when scale() changed.
    bool Pin(double scale);
    // While held, a step up waits (the calm goes on counting) and is taken at the first frame after:
    // its frames lay everything out again, a stall a player feels in the middle of a run but not
    // between runs. Steps down are never held, as missed frames cost more than that stall.
    void HoldStepUp(bool held) { _upHeld = held; }

    double scale() const { return _scale; }
    double floor() const { return _floor; }
    bool pinned() const { return _pinned > 0; }
    double calmSecondsNeeded() const { return _calmNeeded; }

    // The floor for a page of `cssWidth` x `cssHeight` CSS pixels at `devicePixelRatio` whose letterboxed
    // view must keep at least `referenceWidth` x `referenceHeight` pixels (the view's own aspect): the
    // share of the screen's pixels that gives the view that size, 1 when the screen has no more.
    static double FloorFor(double cssWidth, double cssHeight, double devicePixelRatio, int referenceWidth,
                           int referenceHeight);

  private:
    bool Change(double scale, bool up);
    double StepDown() const;
    double StepUp() const;

    Def _def;
    double _scale = 1;
    double _floor = 1;
    double _pinned = 0;
    double _calmNeeded;
    double _calm = 0;
    double _sinceUp = 0;
    bool _onProbation = false;
    bool _upHeld = false;
    int _settle = 0;
    // Which of the last frames missed a refresh, as a ring.
    std::vector<uint8_t> _late;
    int _next = 0;
    int _lateCount = 0;
};

}  // namespace engine
