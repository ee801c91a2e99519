#pragma once
// A spinning UI element (a loading wheel, a sparkle): its world rotation turns through a whole turn
// about one axis per cycle. With the defaults it turns once about Z, clockwise on screen (negative
// angles), every 4 s at constant speed without a pause.

#include "engine/core/Math.h"
#include "game/kit/animation/TimedTweenAnimator.h"

namespace engine {
class RectTransform;
}

namespace floe {

class UIRectTransformFullRotationAnimator final : public TimedTweenAnimator {
  public:
    enum class RotateDirectionType : int32_t { Forwards = 0, Backwards = 1 };
    enum class RotateAxisType : int32_t { X = 0, Y = 1, Z = 2 };

    struct Def : TimedTweenAnimator::Def {
        Def() {
            ease = engine::Ease::Linear;
            duration = 4;
            nextAnimationDelay = 0;
        }
        RotateDirectionType rotateDirectionType = RotateDirectionType::Forwards;  // Forwards: -360
        RotateAxisType rotateAxisType = RotateAxisType::Z;
    };
    UIRectTransformFullRotationAnimator() : UIRectTransformFullRotationAnimator(Def{}) {}
    explicit UIRectTransformFullRotationAnimator(const Def& def)
        : TimedTweenAnimator(def),
          _rotateDirectionType(def.rotateDirectionType),
          _rotateAxisType(def.rotateAxisType) {}

    // World Euler angles on creation, each in [0, 360).
    engine::Vector3 SourceRotation() const { return _sourceRotation; }
    RotateDirectionType CurrentRotateDirectionType() const { return _rotateDirectionType; }
    RotateAxisType CurrentRotateAxisType() const { return _rotateAxisType; }

  protected:
    void Awake() override;
    bool HasTarget() const override { return _rectTransform != nullptr; }
    void BeginCycles() override;
    void AppendCycle(engine::Sequence& sequence) override;
    float CycleLength() const override { return Duration() + NextAnimationDelay(); }
    void AppendRest(engine::Sequence& sequence) override;

  private:
    engine::RectTransform* _rectTransform = nullptr;
    engine::Vector3 _sourceRotation{};
    RotateDirectionType _rotateDirectionType;
    RotateAxisType _rotateAxisType;
    engine::Vector3 _turn{};  // the absolute angles each cycle turns to, worked out once per start
};

}  // namespace floe
