#pragma once
// Keeps the game camera on the player during live play, clamped between two markers so the view never
// shows past the arena's edges; parks it at a default centre in the main menu and the start animation.

#include "engine/core/Component.h"

namespace floe {

class CameraMovement final : public engine::Component {
  public:
    struct Def {
        engine::SceneObject* upperLeftCameraBound = nullptr;
        engine::SceneObject* lowerRightCameraBound = nullptr;
        engine::SceneObject* defaultCentrePosition = nullptr;
    };
    CameraMovement() = default;
    explicit CameraMovement(Def def)
        : _upperLeftCameraBound(def.upperLeftCameraBound),
          _lowerRightCameraBound(def.lowerRightCameraBound),
          _defaultCentrePosition(def.defaultCentrePosition) {}

    void TwoBoundingPoints();

  protected:
    void Awake() override { _transform = sceneObject(); }
    void LateUpdate() override;

  private:
    engine::SceneObject* _transform = nullptr;
    engine::SceneObject* _upperLeftCameraBound = nullptr;
    engine::SceneObject* _lowerRightCameraBound = nullptr;
    engine::SceneObject* _defaultCentrePosition = nullptr;
};

}  // namespace floe
