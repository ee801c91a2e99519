#pragma once
// A UI element that walks a round of waypoints (the tutorial's pointing hand): for each in turn it
// waits, optionally changes a picture, then moves its anchored position to the waypoint's. A cycle lasts
// the sum of all waits and moves; at rest it stands on the first waypoint. There is no start delay.

#include <optional>
#include <vector>

#include "game/kit/animation/TweenAnimator.h"
#include "game/kit/animation/UIRectTransformAnchoredPositionAnimatorData.h"

namespace floe {

class UIRectTransformAnchoredPositionAnimator final : public TweenAnimator {
  public:
    struct Def : TweenAnimator::Def {
        // At least one waypoint; the first is also the rest place.
        std::vector<UIRectTransformAnchoredPositionAnimatorData>
            uiRectTransformAnchoredPositionAnimatorDataArray;
    };
    UIRectTransformAnchoredPositionAnimator() : UIRectTransformAnchoredPositionAnimator(Def{}) {}
    explicit UIRectTransformAnchoredPositionAnimator(const Def& def)
        : TweenAnimator(def),
          _uiRectTransformAnchoredPositionAnimatorDataArray(
              def.uiRectTransformAnchoredPositionAnimatorDataArray) {}

    const std::vector<UIRectTransformAnchoredPositionAnimatorData>&
    UIRectTransformAnchoredPositionAnimatorDataArray() const {
        return _uiRectTransformAnchoredPositionAnimatorDataArray;
    }

    // The image on this object, looked up on creation; the waypoints name the images they change.
    engine::Image* OwnImage() const { return _image; }

  protected:
    void Awake() override;
    bool HasTarget() const override { return _rectTransform != nullptr; }
    std::optional<float> FirstCycleDelay() const override { return std::nullopt; }
    void AppendCycle(engine::Sequence& sequence) override;
    float CycleLength() const override;
    void AppendRest(engine::Sequence& sequence) override;

  private:
    // Shows `sprite` in `color` on `image` (no image: nothing).
    static void AnimationOnComplete(engine::Image* image, const engine::SpritePtr& sprite,
                                    engine::Color color);

    engine::RectTransform* _rectTransform = nullptr;  // set only when the waypoints are usable
    engine::Image* _image = nullptr;
    std::vector<UIRectTransformAnchoredPositionAnimatorData>
        _uiRectTransformAnchoredPositionAnimatorDataArray;
};

}  // namespace floe
