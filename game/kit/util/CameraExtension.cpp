/*
 * Converts fixed viewport positions of a camera to world points and remembers one main camera
 * between calls. The eight point methods differ only in the x and y they pass to AtViewport, where
 * (0, 0) is the bottom left and (1, 1) the top right. main() checks its remembered pointer against
 * the engine's cameras before handing it out.
 */
#include "game/kit/util/CameraExtension.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

namespace floe {

namespace {

// Returns a reference to the static pointer so that main() can replace it in place.
engine::Camera*& KeptMain() {
    static engine::Camera* camera = nullptr;
    return camera;
}

// Asks the engine rather than the pointer: a freed camera must not be touched.
bool IsLive(const engine::Camera* camera) {
    // Without a current engine no camera counts as live, and main() looks one up again. The search
    // compares addresses only and runs on each call with a kept camera.
    engine::Engine* e = engine::Engine::Current();
    if (!camera || !e) return false;
    std::vector<engine::Camera*> cameras;
    e->FindObjectsOfType(cameras, true);
    return std::find(cameras.begin(), cameras.end(), camera) != cameras.end();
}

engine::Vector3 AtViewport(const engine::Camera& camera, float vx, float vy) {
    return camera.ViewportToWorldPoint({vx, vy, camera.nearClipPlane()});
}

}  // namespace

engine::Camera* CameraExtension::main() {
    engine::Camera*& kept = KeptMain();
    if (!IsLive(kept)) kept = engine::Camera::main();
    return kept;
}

engine::Vector3 CameraExtension::ViewportTopLeftToWorldPoint(const engine::Camera& camera) {
    return AtViewport(camera, 0, 1);
}

engine::Vector3 CameraExtension::ViewportTopRightToWorldPoint(const engine::Camera& camera) {
    return AtViewport(camera, 1, 1);
}

engine::Vector3 CameraExtension::ViewportBottomRightToWorldPoint(const engine::Camera& camera) {
    return AtViewport(camera, 1, 0);
}

engine::Vector3 CameraExtension::ViewportBottomLeftToWorldPoint(const engine::Camera& camera) {
    return AtViewport(camera, 0, 0);
}

engine::Vector3 CameraExtension::ViewportMiddleTopToWorldPoint(const engine::Camera& camera) {
    return AtViewport(camera, 0.5f, 1);
}

engine::Vector3 CameraExtension::ViewportMiddleRightToWorldPoint(const engine::Camera& camera) {
    return AtViewport(camera, 1, 0.5f);
}

engine::Vector3 CameraExtension::ViewportMiddleBottomToWorldPoint(const engine::Camera& camera) {
    return AtViewport(camera, 0.5f, 0);
}

engine::Vector3 CameraExtension::ViewportMiddleLeftToWorldPoint(const engine::Camera& camera) {
    return AtViewport(camera, 0, 0.5f);
}

}  // namespace floe
