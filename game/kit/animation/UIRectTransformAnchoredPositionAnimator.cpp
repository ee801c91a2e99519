/*
 * Turns the waypoint array into a sequence of waits, optional image changes and moves. Awake
 * checks the array once and sets _rectTransform only when it is usable; HasTarget reports that,
 * and the append methods rely on it without checking again. Marker positions are read while a
 * sequence is being built, not while it plays.
 */
#include "game/kit/animation/UIRectTransformAnchoredPositionAnimator.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "game/kit/diagnostics/Debug.h"

namespace floe {

void UIRectTransformAnchoredPositionAnimator::Awake() {
    _image = GetComponent<engine::Image>();
    const auto& points = _uiRectTransformAnchoredPositionAnimatorDataArray;
    // The empty test is needed on its own because all_of is true for an empty range, and
    // AppendRest calls front().
    const bool usable = !points.empty() && std::all_of(points.begin(), points.end(),
                                                       [](const auto& p) { return p.Position != nullptr; });
    if (!usable || !rectTransform()) {
        Debug::LogWarning("UIRectTransformAnchoredPositionAnimator on " + sceneObject()->name() +
                          " needs a rectangle and at least one waypoint, each with a position rectangle");
        return;
    }
    _rectTransform = rectTransform();
}

void UIRectTransformAnchoredPositionAnimator::AnimationOnComplete(engine::Image* image,
                                                                  const engine::SpritePtr& sprite,
                                                                  engine::Color color) {
    if (!image) return;
    image->SetSprite(sprite);
    image->SetColor(color);
}

void UIRectTransformAnchoredPositionAnimator::AppendCycle(engine::Sequence& sequence) {
    const auto& points = _uiRectTransformAnchoredPositionAnimatorDataArray;
    for (size_t i = 0; i < points.size(); ++i) {
        sequence.AppendInterval(points[i].DelayUntilStart);
        if (points[i].ChangeImageOnStart) {
            // The callback sits between the wait and the move. It looks the waypoint up by index
            // when it runs, through this, so the sequence must not outlive the component.
            sequence.AppendCallback([this, i] {
                const auto& point = _uiRectTransformAnchoredPositionAnimatorDataArray[i];
                AnimationOnComplete(point.Image, point.SpriteOnStart, point.ColorOnStart);
            });
        }
        sequence.Append(
            engine::DOAnchorPos(*_rectTransform, points[i].Position->anchoredPosition(), points[i].Duration)
                .SetEase(points[i].EaseType));
    }
}

float UIRectTransformAnchoredPositionAnimator::CycleLength() const {
    float seconds = 0;
    // Image changes add no time: waits of 0.5 and 0 with moves of 1 and 2 give 3.5 s.
    for (const auto& point : _uiRectTransformAnchoredPositionAnimatorDataArray)
        seconds += point.DelayUntilStart + point.Duration;
    return seconds;
}

void UIRectTransformAnchoredPositionAnimator::AppendRest(engine::Sequence& sequence) {
    const auto& first = _uiRectTransformAnchoredPositionAnimatorDataArray.front();
    // Only the position is reset; an image changed by a waypoint keeps its last sprite and colour.
    sequence.Append(
        engine::DOAnchorPos(*_rectTransform, first.Position->anchoredPosition(), 0).SetEase(first.EaseType));
}

}  // namespace floe
