/*
 * Sets the developer title, shows the Android text's object and hides the iOS one, skipping
 * whichever text is null.
 */
#include "game/presentation/ui/UICredits.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace floe {

void UICredits::Start() {
    if (_developerTitleText) _developerTitleText->SetText("Developer");
    if (_androidDeveloperContentText) _androidDeveloperContentText->sceneObject()->SetActive(true);
    if (_iOSDeveloperContentText) _iOSDeveloperContentText->sceneObject()->SetActive(false);
}

}  // namespace floe
