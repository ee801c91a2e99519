#pragma once
// Shows the first screen (the main menu, or the HUD when the game starts in play) on the first frame, for
// a scene without the age gate, which otherwise does it once the player is past it. Nothing happens when
// another screen is already up (the locked "Hacked" message, for one).

#include "engine/core/Component.h"

namespace floe {

class UIFirstScreen final : public engine::Component {
  protected:
    void Start() override;
};

}  // namespace floe
