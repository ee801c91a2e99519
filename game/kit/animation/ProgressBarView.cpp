/*
 * Turns an amount and a maximum into a fraction and shows it through up to four optional parts:
 * fill, tint, flash and label. Values arrive through UpdateProgressBar; SetupProgressBar calls it
 * too, with the flash and the fill duration switched off for that one call, and then completes the
 * fill and tint sequences. Each sequence is killed before its successor is built, so quick updates
 * replace a running animation and do not stack. Following a target is separate from this and
 * happens in LateUpdate.
 */
#include "game/kit/animation/ProgressBarView.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/animation/GraphicTweens.h"

namespace floe {

ProgressBarView::ProgressBarView(Def def)
    : _barImage(def.barImage),
      _barFillImage(def.barFillImage),
      _barFlashImage(def.barFlashImage),
      _barText(def.barText),
      _barFollowTargetEnabled(def.barFollowTargetEnabled),
      _barFollowTargetTransform(def.barFollowTargetTransform),
      _barFollowTargetBufferPosition(def.barFollowTargetBufferPosition),
      _barAnimationDuration(def.barAnimationDuration),
      _barAnimationEase(def.barAnimationEase),
      _barFlashImageEnabled(def.barFlashImageEnabled),
      _barFlashImageAnimationAlpha(def.barFlashImageAnimationAlpha),
      _barFlashImageAnimationDuration(def.barFlashImageAnimationDuration),
      _barFlashImageAnimationEase(def.barFlashImageAnimationEase),
      _barGradientEnabled(def.barGradientEnabled),
      _barGradient(std::move(def.barGradient)),
      _barTextEnabled(def.barTextEnabled),
      _barTextType(def.barTextType),
      _barFillAmountOnStart(def.barFillAmountOnStart) {}

void ProgressBarView::Awake() {
    _rectTransform = rectTransform();
    // Read before an update can tint the image; with the gradient off, updates go back to this
    // colour.
    if (_barFillImage) _barSourceColor = _barFillImage->color();
    if (_barImage) _barImage->SetFillAmount(_barFillAmountOnStart);
}

void ProgressBarView::LateUpdate() {
    if (!_barFollowTargetEnabled || !_barFollowTargetTransform) return;
    transform().SetPosition(_barFollowTargetTransform->transform().position() +
                            _barFollowTargetBufferPosition);
}

void ProgressBarView::UpdateProgressBar(int32_t currentBarAmount, int32_t maxBarAmount) {
    _currentBarAmount = currentBarAmount;
    _maxBarAmount = maxBarAmount;
    // Cast before dividing: 5 of 10 gives 0.5, where integer division would give 0.
    const float fraction = static_cast<float>(currentBarAmount) / static_cast<float>(maxBarAmount);

    // The old fill stops where it stands, so the new one runs on from the amount now visible.
    _barImageAnimationSequence.Kill();
    if (_barImage) {
        _barImageAnimationSequence = engine::Tweens::Sequence().Append(
            DOFillAmount(*_barImage, fraction, _barAnimationDuration).SetEase(_barAnimationEase));
    }

    if (_barFlashImageEnabled && _barFlashImage) {
        _barFlashImageAnimationSequence.Kill();
        // Two steps in a row: a zero-length jump to the flash alpha, then the timed fade to 0. An
        // update during a fade starts again from the jump.
        _barFlashImageAnimationSequence =
            engine::Tweens::Sequence()
                .Append(
                    DOFade(*_barFlashImage, _barFlashImageAnimationAlpha, 0).SetEase(engine::Ease::Linear))
                .Append(DOFade(*_barFlashImage, 0, _barFlashImageAnimationDuration)
                            .SetEase(_barFlashImageAnimationEase));
    }

    _barFillImageAnimationSequence.Kill();
    if (_barFillImage) {
        const engine::Color tint = _barGradientEnabled ? _barGradient.Evaluate(fraction) : _barSourceColor;
        _barFillImageAnimationSequence =
            engine::Tweens::Sequence().Append(DOColor(*_barFillImage, tint, 0).SetEase(engine::Ease::Linear));
    }

    if (_barText)
        _barText->SetText(_barTextEnabled ? LabelFor(currentBarAmount, maxBarAmount, fraction) : "");
    // Kept as a fraction, not as a percentage: 5 of 10 stores 0.5.
    _barPercentage = fraction;
}

std::string ProgressBarView::LabelFor(int32_t currentBarAmount, int32_t maxBarAmount, float fraction) const {
    // Truncated toward zero, so 3 of 7 (42.857 %) reads 42.
    const float percent = fraction * 100.0f;
    // Only the two percentage formats call this. The check comes before the cast because
    // converting infinity or NaN to an integer is undefined; such a value reads 0.
    const auto whole = [percent] {
        return std::isfinite(percent) ? std::to_string(static_cast<int64_t>(percent)) : std::string("0");
    };
    switch (_barTextType) {
        case BarTextType::CurrentPercentage:
            return whole() + "%";
        case BarTextType::CurrentPercentageAndTotalPercentage:
            return whole() + "/100";
        case BarTextType::CurrentAmount:
            return std::to_string(currentBarAmount);
        case BarTextType::CurrentAmountAndMaxAmount:
            return std::to_string(currentBarAmount) + "/" + std::to_string(maxBarAmount);
    }
    // Reached only by a value outside the enum; the label is then empty.
    return {};
}

void ProgressBarView::SetupProgressBar(int32_t currentBarAmount, int32_t maxBarAmount) {
    // UpdateProgressBar reads both settings from the members, so they are changed for the one call
    // and must be put back after it, or later updates would neither flash nor animate.
    const bool flash = _barFlashImageEnabled;
    const float duration = _barAnimationDuration;
    _barFlashImageEnabled = false;
    _barAnimationDuration = 0;
    UpdateProgressBar(currentBarAmount, maxBarAmount);
    _barFlashImageEnabled = flash;
    _barAnimationDuration = duration;
    // At once means at once: a bar set up while the game is paused (time scale 0) shows its value too.
    _barImageAnimationSequence.Complete();
    _barFillImageAnimationSequence.Complete();
}

}  // namespace floe
