#include "engine/ui/CanvasDrawContext.h"

#include "engine/core/RectTransform.h"

namespace engine {

Affine2 CanvasDrawContext::LocalToDevice(const RectTransform& rect) const {
    Affine2 m;
    m.origin = ToDevice(rect.TransformPoint({0, 0, 0}));
    m.ax = ToDevice(rect.TransformPoint({1, 0, 0})) - m.origin;
    m.ay = ToDevice(rect.TransformPoint({0, 1, 0})) - m.origin;
    return m;
}

bool CanvasDrawContext::Visible(Rect b) const {
    if (clips.empty()) return true;
    const Rect& c = clips.back();
    return b.x <= c.x + c.width && b.x + b.width >= c.x && b.y <= c.y + c.height && b.y + b.height >= c.y;
}

}  // namespace engine
