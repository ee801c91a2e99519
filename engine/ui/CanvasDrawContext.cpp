#include "engine/ui/CanvasDrawContext.h"

#include "engine/core/RectTransform.h"
#include "engine/render/RenderDevice.h"

namespace engine {

Affine2 CanvasDrawContext::LocalToDevice(const RectTransform& rect) const {
    Affine2 m;
    m.origin = ToDevice(rect.TransformPoint({0, 0, 0}));
    m.ax = ToDevice(rect.TransformPoint({1, 0, 0})) - m.origin;
    m.ay = ToDevice(rect.TransformPoint({0, 1, 0})) - m.origin;
    return m;
}

bool CanvasDrawContext::Visible(Rect b) const {
    // Outside every scroll view the device's view is the limit: a screen parked off it while hidden is
    // neither rasterised nor drawn (at the switch to the game scene every hidden screen is).
    Rect c;
    if (!clips.empty())
        c = clips.back();
    else if (device)
        c = {0, 0, static_cast<float>(device->width()), static_cast<float>(device->height())};
    else
        return true;
    return b.x <= c.x + c.width && b.x + b.width >= c.x && b.y <= c.y + c.height && b.y + b.height >= c.y;
}

}  // namespace engine
