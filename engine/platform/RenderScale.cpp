#include "engine/platform/RenderScale.h"

#include <algorithm>

namespace engine {

namespace {

constexpr double kSame = 1e-9;
// A step that would end this close above the floor goes to the floor instead: a last step of a few
// pixels would cost a new layout for nothing.
constexpr double kNearFloor = 1.1;

}  // namespace

RenderScale::RenderScale() : RenderScale(Def{}) {}

RenderScale::RenderScale(const Def& def)
    : _def(def),
      _calmNeeded(def.calmSecondsToStepUp),
      _late(static_cast<size_t>(std::max(1, def.windowFrames))) {}

bool RenderScale::AddFrame(double intervalSeconds, double workSeconds) {
    if (_pinned > 0 || !(intervalSeconds > 0) || intervalSeconds > _def.pauseSeconds) return false;
    if (_settle > 0) {
        --_settle;
        return false;
    }
    // A frame whose own code overran (a scene loading, a picture decoded on first use) is late for a
    // reason fewer pixels would not cure: it counts neither way.
    if (workSeconds >= _def.budgetSeconds) return false;
    const bool late = intervalSeconds > _def.budgetSeconds * _def.lateFactor;
    _lateCount += static_cast<int>(late) - static_cast<int>(_late[_next]);
    _late[_next] = late;
    _next = (_next + 1) % static_cast<int>(_late.size());
    _sinceUp += intervalSeconds;
    _calm = late ? 0 : _calm + intervalSeconds;
    if (_onProbation && _sinceUp > _def.probationSeconds) _onProbation = false;

    if (_lateCount >= _def.lateFramesToStepDown && _scale > _floor + kSame) {
        // A step up that could not hold: wait longer before the next try.
        if (_onProbation) _calmNeeded = std::min(_def.mostCalmSeconds, _calmNeeded * 2);
        return Change(StepDown(), false);
    }
    if (_calm >= _calmNeeded && _scale < 1 - kSame && !_upHeld) return Change(StepUp(), true);
    return false;
}

bool RenderScale::SetFloor(double floor) {
    _floor = std::clamp(floor, kSame, 1.0);
    const double wanted = _pinned > 0 ? std::clamp(_pinned, _floor, 1.0) : std::max(_scale, _floor);
    return Change(wanted, false);
}

bool RenderScale::Pin(double scale) {
    _pinned = scale > 0 ? scale : 0;
    return _pinned > 0 ? Change(std::clamp(_pinned, _floor, 1.0), false) : false;
}

bool RenderScale::Change(double scale, bool up) {
    if (scale > _scale - kSame && scale < _scale + kSame) return false;
    // The frames judged so far were drawn at another size.
    std::fill(_late.begin(), _late.end(), 0);
    _lateCount = 0;
    _calm = 0;
    _scale = scale;
    _settle = _def.settleFrames;
    _onProbation = up;
    _sinceUp = 0;
    return true;
}

double RenderScale::StepDown() const {
    const double next = _scale * _def.stepFactor;
    return next < _floor * kNearFloor ? _floor : next;
}

double RenderScale::StepUp() const {
    // The steps down from 1, the smallest of them above the scale (leaving out those close to the floor).
    double step = 1;
    while (step * _def.stepFactor > _scale + kSame && step * _def.stepFactor >= _floor * kNearFloor)
        step *= _def.stepFactor;
    return step;
}

double RenderScale::FloorFor(double cssWidth, double cssHeight, double devicePixelRatio, int referenceWidth,
                             int referenceHeight) {
    if (!(cssWidth > 0) || !(cssHeight > 0) || !(devicePixelRatio > 0) || referenceWidth <= 0 ||
        referenceHeight <= 0)
        return 1;
    // The view spans the page's width when the page is taller than the view's aspect, else its height.
    // A quarter pixel more keeps the rounding of the drawing buffer's size from losing the last one.
    const bool widthBound = cssWidth * referenceHeight <= cssHeight * referenceWidth;
    const double ratio =
        widthBound ? (referenceWidth + 0.25) / cssWidth : (referenceHeight + 0.25) / cssHeight;
    return std::min(1.0, ratio / devicePixelRatio);
}

}  // namespace engine
