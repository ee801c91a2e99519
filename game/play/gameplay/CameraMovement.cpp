/*
 * Places the camera from the state of the run. In live play it takes the player's x and y and then
 * clamps them between the two markers; in the main menu or the start animation it goes to the
 * default centre. Otherwise it stays where it was last put.
 */
#include "game/play/gameplay/CameraMovement.h"

#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PlayerController.h"

namespace floe {

void CameraMovement::LateUpdate() {
    WorldController* world = WorldController::Instance();
    engine::Transform& t = transform();
    if (world && world->GamePlaying()) {
        if (PlayerController* player = PlayerController::Instance()) {
            engine::Vector3 p = player->PlayerTransform()->transform().position();
            t.SetPosition({p.x, p.y, -10});
            TwoBoundingPoints();
        }
    } else if ((_links.activeUI && _links.activeUI() == UIType::MainMenu) ||
               (world && world->CurrentGameState() == GameStateType::GameStartAnimation)) {
        if (_defaultCentrePosition) {
            engine::Vector3 c = _defaultCentrePosition->transform().position();
            t.SetPosition({c.x, c.y, c.z - 10});
        }
    }
}

// Corrects one side at a time and reads the position again each time, so a corrected x survives
// the y step. With markers at (-10, 6) and (10, -6), a camera at (12, -8) goes to (10, -8) and
// then (10, -6).
void CameraMovement::TwoBoundingPoints() {
    if (!_upperLeftCameraBound || !_lowerRightCameraBound) return;
    engine::Transform& t = transform();
    const engine::Vector3 upperLeft = _upperLeftCameraBound->transform().position();
    const engine::Vector3 lowerRight = _lowerRightCameraBound->transform().position();
    engine::Vector3 p = t.position();
    if (p.x > lowerRight.x) t.SetPosition({lowerRight.x, p.y, -10});
    p = t.position();
    if (p.x < upperLeft.x) t.SetPosition({upperLeft.x, p.y, -10});
    p = t.position();
    if (p.y > upperLeft.y) t.SetPosition({p.x, upperLeft.y, -10});
    p = t.position();
    if (p.y < lowerRight.y) t.SetPosition({p.x, lowerRight.y, -10});
}

}  // namespace floe
