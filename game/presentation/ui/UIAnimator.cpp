/*
 * Brings a screen's panel in and out and moves the shared background to the screen that needs it.
 * Awake fetches the background before it looks for the panel, because FindPanel has to know the
 * background to skip it. DisplayAnimation and HideAnimation tween the panel, while DisplayUI and
 * HideUI place it at once; all four stop the panel's running tweens first. The background has its
 * own pair of methods, so the caller decides whether it comes along.
 */
#include "game/presentation/ui/UIAnimator.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/presentation/ui/UIController.h"

namespace floe {

UIAnimator::UIAnimator(const Def& def)
    : _displayAnimation(def.displayAnimation),
      _hideAnimation(def.hideAnimation),
      _displayEase(def.displayEase),
      _hideEase(def.hideEase),
      _displayDuration(def.displayDuration),
      _hideDuration(def.hideDuration),
      _offscreenDistance(def.offscreenDistance) {}

void UIAnimator::Awake() {
    if (UIController* ui = UIController::Instance()) {
        _backgroundRectTransform = ui->UIBackgroundRectTransform();
        if (engine::SceneObject* bg = ui->UIBackgroundGO())
            _backgroundButton = bg->GetComponent<engine::Button>();
    }
    _uiRectTransform = FindPanel();
}

// The panel is the first child that is not the background. DisplayBackgroundAnimation makes the
// background the first child of this object, so without the test it would be animated as the
// panel.
engine::RectTransform* UIAnimator::FindPanel() const {
    for (engine::SceneObject* child : sceneObject()->children()) {
        if (_backgroundRectTransform && child == _backgroundRectTransform->sceneObject()) continue;
        return child->rectTransform();
    }
    return nullptr;
}

void UIAnimator::StopPanelTweens() {
    // A show and a hide in quick succession must not fight over the panel: the later one decides where
    // it ends (a hide cut short by a show would otherwise shrink the shown panel back to nothing).
    if (_uiRectTransform) engine::DOKill(*_uiRectTransform);
}

void UIAnimator::DisplayAnimation() {
    if (!_uiRectTransform) return;
    StopPanelTweens();
    engine::RectTransform& panel = *_uiRectTransform;
    // An earlier scaling hide may have left the panel at scale zero, and a slide would then bring
    // in nothing visible.
    panel.SetLocalScale({1, 1, 1});
    const float d = _offscreenDistance;
    engine::Vector3 from;
    switch (_displayAnimation) {
        case DisplayAnimationType::TopToCenter:
            // The offset is the starting point and the centre is the goal: with a distance of 2000
            // the panel starts at (0, 2000, 0) and slides to (0, 0, 0).
            from = {0, d, 0};
            break;
        case DisplayAnimationType::RightToCenter:
            from = {d, 0, 0};
            break;
        case DisplayAnimationType::BottomToCenter:
            from = {0, -d, 0};
            break;
        case DisplayAnimationType::LeftToCenter:
            from = {-d, 0, 0};
            break;
        case DisplayAnimationType::ScaleSmallToNormalAtCenter:
        case DisplayAnimationType::ScaleBigToNormalAtCenter: {
            // Scaling happens in place, so a panel that a slide or HideUI left off screen must be
            // put back at the centre first.
            panel.SetAnchoredPosition3D({0, 0, 0});
            const bool small = _displayAnimation == DisplayAnimationType::ScaleSmallToNormalAtCenter;
            panel.SetLocalScale(small ? engine::Vector3{0, 0, 0} : engine::Vector3{2, 2, 1});
            engine::DOScale(panel, {1, 1, 1}, _displayDuration).SetEase(_hideEase).SetUpdate(true);
            return;
        }
    }
    panel.SetAnchoredPosition3D(from);
    engine::DOAnchorPos3D(panel, {0, 0, 0}, _displayDuration).SetEase(_displayEase).SetUpdate(true);
}

void UIAnimator::HideAnimation() {
    if (!_uiRectTransform) return;
    StopPanelTweens();
    engine::RectTransform& panel = *_uiRectTransform;
    const float d = _offscreenDistance;
    engine::Vector3 to;
    // These mirror the offsets of DisplayAnimation, but here they are the goal, and the slide
    // starts from wherever the panel is now.
    switch (_hideAnimation) {
        case HideAnimationType::CenterToTop:
            to = {0, d, 0};
            break;
        case HideAnimationType::CenterToRight:
            to = {d, 0, 0};
            break;
        case HideAnimationType::CenterToBottom:
            to = {0, -d, 0};
            break;
        case HideAnimationType::CenterToLeft:
            to = {-d, 0, 0};
            break;
        case HideAnimationType::ScaleNormalToSmallAtCenter:
            engine::DOScale(panel, {0, 0, 0}, _hideDuration).SetEase(_hideEase).SetUpdate(true);
            return;
        case HideAnimationType::ScaleNormalToBigAtCenter:
            engine::DOScale(panel, {2, 2, 1}, _hideDuration).SetEase(_hideEase).SetUpdate(true);
            // At double size the panel would still be on screen, so a zero-length tween, delayed
            // until the growth ends, collapses it. With a duration of 0.3 it grows for 0.3 seconds
            // and then vanishes.
            engine::DOScale(panel, {0, 0, 0}, 0).SetDelay(_hideDuration).SetUpdate(true);
            return;
    }
    engine::DOAnchorPos3D(panel, to, _hideDuration).SetEase(_hideEase).SetUpdate(true);
}

void UIAnimator::DisplayBackgroundAnimation() {
    if (!_backgroundRectTransform) return;
    engine::SceneObject* bg = _backgroundRectTransform->sceneObject();
    // Reparenting takes the one background away from the screen that held it before. As first
    // sibling it comes ahead of the panel in the child order.
    bg->SetParent(sceneObject(), false);
    bg->SetAsFirstSibling();
    if (_backgroundButton) _backgroundButton->SetInteractable(true);
    _backgroundRectTransform->SetAnchoredPosition({0, 0});
}

void UIAnimator::HideBackgroundAnimation() {
    if (!_backgroundRectTransform) return;
    // The background stays active and stays a child of this object; it is only parked below the
    // screen with its button disabled.
    if (_backgroundButton) _backgroundButton->SetInteractable(false);
    _backgroundRectTransform->SetAnchoredPosition({0, -_offscreenDistance});
}

void UIAnimator::DisplayUI() {
    // Looked up afresh, so the call also works before Awake has run or after the children have
    // changed.
    _uiRectTransform = FindPanel();
    if (!_uiRectTransform) return;
    // Cutting a running show short must still leave the panel whole.
    StopPanelTweens();
    _uiRectTransform->SetLocalScale({1, 1, 1});
    _uiRectTransform->SetAnchoredPosition3D({0, 0, 0});
}

void UIAnimator::HideUI() {
    _uiRectTransform = FindPanel();
    if (!_uiRectTransform) return;
    StopPanelTweens();
    // Only the position changes here; DisplayUI and DisplayAnimation set both position and scale
    // when the panel returns.
    _uiRectTransform->SetAnchoredPosition({0, -_offscreenDistance});
}

void UIAnimator::DisplayUIAndHideOthers() {
    // Hiding comes first, so this screen ends up shown even if the controller hides it along with
    // the others. Without a controller above it, the screen is simply displayed.
    if (UIController* ui = sceneObject()->GetComponentInParent<UIController>()) ui->HideAllUI();
    DisplayUI();
}

}  // namespace floe
