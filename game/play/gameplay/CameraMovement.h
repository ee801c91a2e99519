#pragma once
// Keeps the game camera on the player during live play, clamped between two markers so the view never
// shows past the arena's edges; parks it at a default centre in the main menu and the start animation.

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "game/kit/types/GameEnums.h"

namespace floe {

class CameraMovement final : public engine::Component {
  public:
    // The top screen, wired by the scene builders; empty or nullopt: no screens.
    struct Links {
        std::function<std::optional<UIType>()> activeUI;
    };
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

    Links& links() { return _links; }

    void TwoBoundingPoints();

  protected:
    void Awake() override { _transform = sceneObject(); }
    void LateUpdate() override;

  private:
    Links _links;
    engine::SceneObject* _transform = nullptr;
    engine::SceneObject* _upperLeftCameraBound = nullptr;
    engine::SceneObject* _lowerRightCameraBound = nullptr;
    engine::SceneObject* _defaultCentrePosition = nullptr;
};

}  // namespace floe
