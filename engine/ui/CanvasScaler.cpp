#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

CanvasScaler::CanvasScaler(const Def& def)
    : _uiScaleMode(def.uiScaleMode),
      _scaleFactor(def.scaleFactor),
      _referenceResolution(def.referenceResolution),
      _screenMatchMode(def.screenMatchMode),
      _matchWidthOrHeight(def.matchWidthOrHeight) {}

float CanvasScaler::ComputeScaleFactor(Vector2 view) const {
    if (_uiScaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor > 0 ? _scaleFactor : 1;
    Vector2 ref = _referenceResolution;
    if (ref.x <= 0 || ref.y <= 0 || view.x <= 0 || view.y <= 0) return 1;
    float rx = view.x / ref.x, ry = view.y / ref.y;
    switch (_screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(rx, ry);
        case ScreenMatchMode::Shrink:
            return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Averaging in log space: a screen twice as wide and half as high keeps the factor at 1 with 0.5.
    float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    float logAverage = std::log2(rx) + (std::log2(ry) - std::log2(rx)) * match;
    return std::pow(2.0f, logAverage);
}

void CanvasScaler::Apply(Canvas& canvas) const {
    canvas.SetScaleFactor(ComputeScaleFactor({static_cast<float>(std::max(1, Screen::width())),
                                              static_cast<float>(std::max(1, Screen::height()))}));
}

void CanvasScaler::OnEnable() {
    if (Canvas* c = GetComponent<Canvas>()) c->UpdateCanvas();
}

void CanvasScaler::OnDisable() {
    if (Canvas* c = GetComponent<Canvas>()) c->SetScaleFactor(1);
}

}  // namespace engine
