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
    };
    Camera() : Camera(Def{}) {}
    explicit Camera(const Def& def);
    ~Camera() override;

    // The camera drawn as the game's view: the first enabled camera tagged "MainCamera", else the first one
    // (active objects, in creation order).
    static Camera* main();
    // Every camera that exists, in creation order (enabled or not, on active objects or not).
    static const std::vector<Camera*>& allCameras();

    float orthographicSize() const { return def_.orthographicSize; }
    void SetOrthographicSize(float size) { def_.orthographicSize = size; }
    float nearClipPlane() const { return def_.nearClipPlane; }
    float farClipPlane() const { return def_.farClipPlane; }
    Color backgroundColor() const { return def_.backgroundColor; }
    void SetBackgroundColor(Color c) { def_.backgroundColor = c; }
    int depth() const { return def_.depth; }

    // Size in pixels of what the camera renders into; the renderer sets it every frame.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    void SetPixelSize(int width, int height);
    float aspect() const {
        return pixelHeight_ > 0 ? static_cast<float>(pixelWidth_) / pixelHeight_ : 9.0f / 16.0f;
    }
    // World units visible across and up the view.
    Vector2 viewSize() const { return {def_.orthographicSize * 2 * aspect(), def_.orthographicSize * 2}; }

    // Viewport: (0,0) bottom-left to (1,1) top-right; z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // Screen: pixels, origin bottom-left.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

  private:
    Def def_;
    int pixelWidth_ = 540;
    int pixelHeight_ = 960;
};

}  // namespace engine
