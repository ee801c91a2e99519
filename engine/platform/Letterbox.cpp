#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, int outputWidth, int outputHeight,
                         int aspectWidth, int aspectHeight) {
    Letterbox l;
    l.windowWidth = std::max(1, windowWidth);
    l.windowHeight = std::max(1, windowHeight);
    l.outputWidth = std::max(1, outputWidth);
    l.outputHeight = std::max(1, outputHeight);
    if (aspectWidth <= 0 || aspectHeight <= 0) aspectWidth = 9, aspectHeight = 16;
    // Whole pixels, and exactly the aspect when the output allows it (540 x 960 stays 540 x 960).
    int64_t w = l.outputWidth, h = l.outputHeight;
    if (w * aspectHeight > h * aspectWidth) {
        l.viewHeight = static_cast<int>(h);
        l.viewWidth = static_cast<int>(
            std::max<int64_t>(1, std::llround(static_cast<double>(h) * aspectWidth / aspectHeight)));
    } else {
        l.viewWidth = static_cast<int>(w);
        l.viewHeight = static_cast<int>(
            std::max<int64_t>(1, std::llround(static_cast<double>(w) * aspectHeight / aspectWidth)));
    }
    l.viewX = (l.outputWidth - l.viewWidth) / 2;
    l.viewY = (l.outputHeight - l.viewHeight) / 2;
    return l;
}

Vector2 Letterbox::WindowToView(float x, float y) const {
    float px = x * pixelScaleX() - static_cast<float>(viewX);
    float py = y * pixelScaleY() - static_cast<float>(viewY);
    return {px, static_cast<float>(viewHeight) - py};
}

Vector2 Letterbox::ViewToWindow(Vector2 view) const {
    float px = view.x + static_cast<float>(viewX);
    float py = static_cast<float>(viewHeight) - view.y + static_cast<float>(viewY);
    return {px / pixelScaleX(), py / pixelScaleY()};
}

}  // namespace engine
