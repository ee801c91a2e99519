#pragma once
// Moves a screen's panel (the screen object's first child) in and out, and places the shared dimming
// background behind it. Every tween runs on real time, so screens animate while the game is paused.
// DisplayUI and HideUI jump without animation, for the launch.

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace floe {

class UIAnimator final : public engine::Component {
  public:
    enum class DisplayAnimationType : int32_t {
        TopToCenter = 0,
        RightToCenter = 1,
        BottomToCenter = 2,
        LeftToCenter = 3,
        ScaleSmallToNormalAtCenter = 4,
        ScaleBigToNormalAtCenter = 5,
    };
    enum class HideAnimationType : int32_t {
        CenterToTop = 0,
        CenterToRight = 1,
        CenterToBottom = 2,
        CenterToLeft = 3,
        ScaleNormalToSmallAtCenter = 4,
        ScaleNormalToBigAtCenter = 5,
    };

    struct Def {
        DisplayAnimationType displayAnimation = DisplayAnimationType::ScaleSmallToNormalAtCenter;
        HideAnimationType hideAnimation = HideAnimationType::ScaleNormalToSmallAtCenter;
        engine::Ease displayEase = engine::Ease::OutBack;
        engine::Ease hideEase = engine::Ease::OutBack;
        float displayDuration = 0.14f;  // seconds
        float hideDuration = 0.09f;     // seconds
        // How far off centre a hidden panel (and the hidden background) is parked, in canvas units. It
        // must exceed the panel's half size plus the canvas's half size, or a hidden full-screen panel
        // still shows: 1000 suits a small reference canvas, a 1080 x 1920 one needs about 2000.
        float offscreenDistance = 1000;
    };
    UIAnimator() : UIAnimator(Def{}) {}
    explicit UIAnimator(const Def& def);

    void DisplayAnimation();
    void HideAnimation();
    void DisplayBackgroundAnimation();
    void HideBackgroundAnimation();
    void DisplayUI();
    void HideUI();
    // Shows this screen alone; for looking at one screen while the scene is put together.
    void DisplayUIAndHideOthers();

    DisplayAnimationType DisplayAnimationKind() const { return _displayAnimation; }
    HideAnimationType HideAnimationKind() const { return _hideAnimation; }
    engine::Ease DisplayEase() const { return _displayEase; }
    engine::Ease HideEase() const { return _hideEase; }
    float DisplayDuration() const { return _displayDuration; }
    float HideDuration() const { return _hideDuration; }
    float OffscreenDistance() const { return _offscreenDistance; }
    engine::RectTransform* UIRectTransform() const { return _uiRectTransform; }
    engine::RectTransform* BackgroundRectTransform() const { return _backgroundRectTransform; }

  protected:
    void Awake() override;

  private:
    // The panel: the first child that is not the shared background (which sits first while it is
    // placed behind this screen).
    engine::RectTransform* FindPanel() const;
    void StopPanelTweens();

    DisplayAnimationType _displayAnimation;
    HideAnimationType _hideAnimation;
    engine::RectTransform* _backgroundRectTransform = nullptr;
    engine::RectTransform* _uiRectTransform = nullptr;
    engine::Button* _backgroundButton = nullptr;
    engine::Ease _displayEase;
    engine::Ease _hideEase;
    float _displayDuration;
    float _hideDuration;
    float _offscreenDistance;
};

}  // namespace floe
