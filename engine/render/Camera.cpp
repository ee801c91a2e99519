#include "engine/render/Camera.h"

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // Asked every frame: keep the list between calls so steady play allocates nothing.
    static std::vector<Camera*> cams;
    cams.clear();
    e->FindObjectsOfType(cams);
    Camera* first = nullptr;
    for (Camera* c : cams) {
        if (!c->enabled()) continue;
        if (c->sceneObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::SetPixelSize(int width, int height) {
    pixelWidth_ = width > 0 ? width : 1;
    pixelHeight_ = height > 0 ? height : 1;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 size = viewSize();
    Vector3 local{(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, viewport.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = t.rotation().Inverse() * (world - t.position());
    Vector2 size = viewSize();
    return {local.x / size.x + 0.5f, local.y / size.y + 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(
        {screen.x / static_cast<float>(pixelWidth_), screen.y / static_cast<float>(pixelHeight_), screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth_), v.y * static_cast<float>(pixelHeight_), v.z};
}

}  // namespace engine
