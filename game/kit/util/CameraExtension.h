#pragma once
// World points of a camera's view corners and edge midpoints, at the camera's near clipping plane.

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace floe {

class CameraExtension {
  public:
    // The scene's main camera, looked up on first use and then kept, even if another camera becomes
    // main later. Once the kept camera is destroyed (or no camera existed) it is looked up again, so the
    // reference never dangles. nullptr when there is no camera.
    static engine::Camera* main();

    static engine::Vector3 ViewportTopLeftToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportTopRightToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportBottomRightToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportBottomLeftToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleTopToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleRightToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleBottomToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleLeftToWorldPoint(const engine::Camera& camera);
};

}  // namespace floe
