/*
 * Sets its object's active state from the privacy gate's age range; without a gate the object is
 * shown.
 */
#include "game/presentation/ui/GameObjectDisabledOnUnderAge.h"

#include "engine/core/SceneObject.h"
#include "game/presentation/ui/UIPrivacyController.h"

namespace floe {

void GameObjectDisabledOnUnderAge::DisabledOnUnderAge() {
    UIPrivacyController* gate = UIPrivacyController::Instance();
    const bool underAge = gate && gate->AgeRange() == AgeRangeType::YoungerThanThirteen;
    sceneObject()->SetActive(!underAge);
}

}  // namespace floe
