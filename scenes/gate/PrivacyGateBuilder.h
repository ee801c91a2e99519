#pragma once
// The age and privacy gate: an opaque page in both layouts (portrait for the game's 9:16 view, landscape
// for a turned device) with the product name, the month choice, the day and year fields, the
// personal-data switch, the privacy-policy link and the submit button, wired to UIPrivacyController.

#include "game/kit/types/GameEnums.h"

namespace engine {
class SceneObject;
}

namespace floe {

class UIPrivacyController;

class PrivacyGateBuilder {
  public:
    static UIPrivacyController* Build(engine::SceneObject* canvas, AgeRangeType debugAgeRangeType);
};

}  // namespace floe
