#pragma once
// An object that walks a round of waypoints: for each in turn it waits, then moves its world position to
// the waypoint's local position. A cycle lasts the sum of all waits and moves; at rest the object stands
// on the first waypoint. There is no start delay: the first round begins as soon as it is started.

#include <optional>
#include <vector>

#include "game/kit/animation/TransformWorldPositionAnimatorData.h"
#include "game/kit/animation/TweenAnimator.h"

namespace floe {

class TransformWorldPositionAnimator final : public TweenAnimator {
  public:
    struct Def : TweenAnimator::Def {
        // At least one waypoint; the first is also the rest place.
        std::vector<TransformWorldPositionAnimatorData> transformWorldPositionAnimatorDataArray;
    };
    TransformWorldPositionAnimator() : TransformWorldPositionAnimator(Def{}) {}
    explicit TransformWorldPositionAnimator(const Def& def)
        : TweenAnimator(def),
          _transformWorldPositionAnimatorDataArray(def.transformWorldPositionAnimatorDataArray) {}

    const std::vector<TransformWorldPositionAnimatorData>& TransformWorldPositionAnimatorDataArray() const {
        return _transformWorldPositionAnimatorDataArray;
    }

  protected:
    void Awake() override;
    bool HasTarget() const override { return _transform != nullptr; }
    std::optional<float> FirstCycleDelay() const override { return std::nullopt; }
    void AppendCycle(engine::Sequence& sequence) override;
    float CycleLength() const override;
    void AppendRest(engine::Sequence& sequence) override;

  private:
    engine::Transform* _transform = nullptr;  // set only when the waypoints are usable
    std::vector<TransformWorldPositionAnimatorData> _transformWorldPositionAnimatorDataArray;
};

}  // namespace floe
