#pragma once
// A small bar that shows an amount out of a maximum (a health bar over a character): a filled image
// whose fill animates to the new fraction, a second image tinted by the fraction through a gradient, a
// flash overlay that blinks on every change, and a label with the value. It can follow a world object at
// a fixed offset. It knows nothing of pools; whoever takes it from one sets it up and feeds it values.
//
// The fill, tint and flash run on scaled time, so they stand still while the game is paused.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "game/kit/animation/ColorGradient.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace floe {

class ProgressBarView final : public engine::Component {
  public:
    // The label's format; for 5 of 10 the label reads as in each comment.
    enum class BarTextType : int32_t {
        CurrentPercentage = 0,                    // 50%
        CurrentPercentageAndTotalPercentage = 1,  // 50/100
        CurrentAmount = 2,                        // 5
        CurrentAmountAndMaxAmount = 3,            // 5/10
    };

    struct Def {
        engine::Image* barImage = nullptr;       // a Filled image; its fill shows the fraction
        engine::Image* barFillImage = nullptr;   // tinted by the fraction
        engine::Image* barFlashImage = nullptr;  // blinks on every update
        engine::Text* barText = nullptr;
        bool barFollowTargetEnabled = true;
        engine::SceneObject* barFollowTargetTransform = nullptr;
        engine::Vector3 barFollowTargetBufferPosition{};  // world units from the followed object
        float barAnimationDuration = 0.15f;               // seconds of the fill animation
        engine::Ease barAnimationEase = engine::Ease::Linear;
        bool barFlashImageEnabled = true;
        float barFlashImageAnimationAlpha = 1;         // the alpha the flash jumps to
        float barFlashImageAnimationDuration = 0.15f;  // seconds of its fade-out
        engine::Ease barFlashImageAnimationEase = engine::Ease::Linear;
        bool barGradientEnabled = true;  // false: the tint stays the fill image's own colour
        ColorGradient barGradient;
        bool barTextEnabled = true;  // false: the label is emptied on every update
        BarTextType barTextType = BarTextType::CurrentPercentage;
        float barFillAmountOnStart = 1;
    };
    ProgressBarView() : ProgressBarView(Def{}) {}
    explicit ProgressBarView(Def def);

    // Shows the value at once: no fill animation and no flash.
    void SetupProgressBar(int32_t currentBarAmount, int32_t maxBarAmount);
    // Shows the value with the fill animation and the flash. The maximum must be positive; an amount
    // above it shows a fraction above 1, unclamped.
    void UpdateProgressBar(int32_t currentBarAmount, int32_t maxBarAmount);

    void SetFollowTargetEnabled(bool value) { _barFollowTargetEnabled = value; }
    void SetFollowTargetTargetTransform(engine::SceneObject* target) { _barFollowTargetTransform = target; }
    void SetFollowTargetTargetBufferPosition(engine::Vector3 targetBufferPosition) {
        _barFollowTargetBufferPosition = targetBufferPosition;
    }

    // Shortcuts in steps of ten (UpdateProgressBar(N, 100)), for trying the bar out from a debug menu.
    void SetProgressBarTo0Percent() { UpdateProgressBar(0, 100); }
    void SetProgressBarTo10Percent() { UpdateProgressBar(10, 100); }
    void SetProgressBarTo20Percent() { UpdateProgressBar(20, 100); }
    void SetProgressBarTo30Percent() { UpdateProgressBar(30, 100); }
    void SetProgressBarTo40Percent() { UpdateProgressBar(40, 100); }
    void SetProgressBarTo50Percent() { UpdateProgressBar(50, 100); }
    void SetProgressBarTo60Percent() { UpdateProgressBar(60, 100); }
    void SetProgressBarTo70Percent() { UpdateProgressBar(70, 100); }
    void SetProgressBarTo80Percent() { UpdateProgressBar(80, 100); }
    void SetProgressBarTo90Percent() { UpdateProgressBar(90, 100); }
    void SetProgressBarTo100Percent() { UpdateProgressBar(100, 100); }

    float BarPercentage() const { return _barPercentage; }
    int32_t CurrentBarAmount() const { return _currentBarAmount; }
    int32_t MaxBarAmount() const { return _maxBarAmount; }
    bool BarFollowTargetEnabled() const { return _barFollowTargetEnabled; }
    float BarAnimationDuration() const { return _barAnimationDuration; }
    bool BarFlashImageEnabled() const { return _barFlashImageEnabled; }
    engine::Color BarSourceColor() const { return _barSourceColor; }
    BarTextType CurrentBarTextType() const { return _barTextType; }

  protected:
    void Awake() override;
    // After everything has moved this frame, so the bar never trails its target by a frame.
    void LateUpdate() override;

  private:
    std::string LabelFor(int32_t currentBarAmount, int32_t maxBarAmount, float fraction) const;

    engine::RectTransform* _rectTransform = nullptr;
    engine::Image* _barImage;
    engine::Image* _barFillImage;
    engine::Image* _barFlashImage;
    engine::Text* _barText;
    bool _barFollowTargetEnabled;
    engine::SceneObject* _barFollowTargetTransform;
    engine::Vector3 _barFollowTargetBufferPosition;
    float _barAnimationDuration;
    engine::Ease _barAnimationEase;
    bool _barFlashImageEnabled;
    float _barFlashImageAnimationAlpha;
    float _barFlashImageAnimationDuration;
    engine::Ease _barFlashImageAnimationEase;
    engine::Color _barSourceColor = engine::Color::White();
    bool _barGradientEnabled;
    ColorGradient _barGradient;
    bool _barTextEnabled;
    BarTextType _barTextType;
    float _barFillAmountOnStart;
    float _barPercentage = 1;
    int32_t _currentBarAmount = 50;
    int32_t _maxBarAmount = 100;
    engine::Sequence _barImageAnimationSequence;
    engine::Sequence _barFillImageAnimationSequence;
    engine::Sequence _barFlashImageAnimationSequence;
};

}  // namespace floe
