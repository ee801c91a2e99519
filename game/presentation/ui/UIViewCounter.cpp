#include "game/presentation/ui/UIViewCounter.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/kit/util/NumberFormat.h"

namespace floe {

void UIViewCounter::Start() {
    // Every figure a count can pass through is drawn from these, so none is first met in play.
    if (_text) _text->WarmGlyphs(kNumberN0Characters);
    Show(SavedAmount());
}

void UIViewCounter::Show(int32_t amount) {
    _amount = amount;
    if (_text) _text->SetText(FormatNumberN0(amount));
}

void UIViewCounter::UpdateText(float duration) {
    if (_animationCoroutine) StopRoutine(_animationCoroutine);
    _animationCoroutine = {};
    if (!isActiveAndEnabled()) {
        // A counter that is not on screen has nothing to animate: it shows the value when it comes back.
        Show(SavedAmount());
        return;
    }
    _animationCoroutine = StartRoutine(CountToTarget(SavedAmount(), duration));
}

engine::Routine UIViewCounter::CountToTarget(int32_t targetAmount, float duration) {
    const int32_t start = _amount;
    float timer = 0;
    while (timer < duration) {
        const float t = std::clamp(timer / duration, 0.0f, 1.0f);
        const float value = static_cast<float>(start) + static_cast<float>(targetAmount - start) * t;
        Show(static_cast<int32_t>(value));
        co_await engine::NextFrame();
        timer += engine::Time::deltaTime();
    }
    Show(targetAmount);
    _animationCoroutine = {};
}

}  // namespace floe
