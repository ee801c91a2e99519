#include "game/presentation/ui/UITutorialPageAnimator.h"

#include "engine/core/SceneObject.h"

namespace floe {

void UITutorialPageAnimator::DisplayTutorialPage() {
    sceneObject()->SetActive(true);
}

void UITutorialPageAnimator::HideTutorialPage() {
    sceneObject()->SetActive(false);
}

void UITutorialPageAnimator::DisplayUIAndHideOthers() {
    if (engine::SceneObject* parent = sceneObject()->parent()) {
        for (engine::SceneObject* page : parent->children())
            if (auto* animator = page->GetComponent<UITutorialPageAnimator>()) animator->HideTutorialPage();
    }
    DisplayTutorialPage();
}

}  // namespace floe
