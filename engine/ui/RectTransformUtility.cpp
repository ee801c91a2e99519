#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
Vector3 ToWorld(Vector2 screen, const Camera* camera) {
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
}
}  // namespace

Vector2 RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                 Vector2 screenPoint, const Camera* camera) {
    Vector3 world = ToWorld(screenPoint, camera);
    world.z = rect.position().z;
    return rect.InverseTransformPoint(world).xy();
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    return rect.ContainsWorldPoint(ToWorld(screenPoint, camera).xy());
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect, const Camera* camera) {
    Vector3 c[4];
    rect.GetWorldCorners(c);
    Vector2 p = WorldToScreenPoint(camera, c[0]);
    float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    for (const Vector3& w : c) {
        Vector2 q = WorldToScreenPoint(camera, w);
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
