#include "engine/render/Camera.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineList.h"

namespace engine {

namespace {

// Cameras add themselves when made and leave when freed, so the main camera is found among a handful of
// cameras rather than by a type check on every component of the scene (it is asked many times a frame).
std::vector<Camera*>& Cameras() {
    return EngineList<Camera>::Of();
}

}  // namespace

Camera::Camera(const Def& def) : _def(def) {
    Cameras().push_back(this);
}

Camera::~Camera() {
    std::erase(Cameras(), this);
}

const std::vector<Camera*>& Camera::allCameras() {
    return Cameras();
}

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        // What the engine's own search would find: the current engine's live cameras on active objects.
        if (!e->IsRegistered(c) || c->isDestroyed() || !c->sceneObject()->activeInHierarchy()) continue;
        if (!c->enabled()) continue;
        if (c->sceneObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::SetPixelSize(int width, int height) {
    _pixelWidth = width > 0 ? width : 1;
    _pixelHeight = height > 0 ? height : 1;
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
        {screen.x / static_cast<float>(_pixelWidth), screen.y / static_cast<float>(_pixelHeight), screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(_pixelWidth), v.y * static_cast<float>(_pixelHeight), v.z};
}

}  // namespace engine
