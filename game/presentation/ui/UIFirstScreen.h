#pragma once
// Stands in for the age gate's last steps in a scene without it: on the first frame the options screen
// applies the saved settings to its controls, and the first screen (the main menu, or the HUD when the
// game starts in play) is shown. No screen is shown when another one is already up (the locked "Hacked"
// message, for one).

#include "engine/core/Component.h"

namespace floe {

class UIFirstScreen final : public engine::Component {
  protected:
    void Start() override;
};

}  // namespace floe
