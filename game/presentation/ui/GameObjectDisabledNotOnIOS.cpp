/*
 * Tests the platform once, in Awake; on an iOS player the object's active state is left untouched.
 */
#include "game/presentation/ui/GameObjectDisabledNotOnIOS.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"

namespace floe {

void GameObjectDisabledNotOnIOS::Awake() {
    if (engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer)
        sceneObject()->SetActive(false);
}

}  // namespace floe
