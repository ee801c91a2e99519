#include "ui/GameObjectDisabledOnUnderAge.h"

#include "engine/core/SceneObject.h"
#include "ui/UIPrivacyController.h"

namespace floe {

void GameObjectDisabledOnUnderAge::DisabledOnUnderAge() {
    UIPrivacyController* gate = UIPrivacyController::Instance();
    const bool underAge = gate && gate->AgeRange() == AgeRangeType::YoungerThanThirteen;
    sceneObject()->SetActive(!underAge);
}

}  // namespace floe
