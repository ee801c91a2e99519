#pragma once
// An orthographic camera looking along +z at the plane of play. Its transform's x and y are the centre of
// the view; orthographicSize is half the view's height in world units.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera final : public Component {
  public:
    struct Def {
        float orthographicSize = 5;
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000;
        Color backgroundColor{0.106f, 0.310f, 0.478f, 1};
        int depth = 0;
        // The world rectangle the view can ever show. Static sprites are drawn once into a picture of
        // it at the view's scale and copied each frame; empty draws them every frame.
        Rect staticArea{};
    };
    Camera() : Camera(Def{}) {}
    explicit Camera(const Def& def);
    ~Camera() override;

    // The camera drawn as the game's view: the first enabled camera tagged "MainCamera", else the first one
    // (active objects, in creation order).
    static Camera* main();
    // Every camera that exists, in creation order (enabled or not, on active objects or not).
    static const std::vector<Camera*>& allCameras();

    float orthographicSize() const { return _def.orthographicSize; }
    void SetOrthographicSize(float size) { _def.orthographicSize = size; }
    float nearClipPlane() const { return _def.nearClipPlane; }
    float farClipPlane() const { return _def.farClipPlane; }
    Color backgroundColor() const { return _def.backgroundColor; }
    void SetBackgroundColor(Color c) { _def.backgroundColor = c; }
    int depth() const { return _def.depth; }
    Rect staticArea() const { return _def.staticArea; }

    // Size in pixels of what the camera renders into; the renderer sets it every frame.
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    void SetPixelSize(int width, int height);
    float aspect() const {
        return _pixelHeight > 0 ? static_cast<float>(_pixelWidth) / _pixelHeight : 9.0f / 16.0f;
    }
    // World units visible across and up the view.
    Vector2 viewSize() const { return {_def.orthographicSize * 2 * aspect(), _def.orthographicSize * 2}; }

    // Viewport: (0,0) bottom-left to (1,1) top-right; z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // Screen: pixels, origin bottom-left.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

  private:
    Def _def;
    int _pixelWidth = 540;
    int _pixelHeight = 960;
};

}  // namespace engine
