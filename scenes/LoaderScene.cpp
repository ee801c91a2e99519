#include "scenes/LoaderScene.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/play/game_flow/LoadSceneController.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneStyle.h"

namespace floe {

engine::SceneDefinition LoaderSceneDefinition() {
    engine::SceneDefinition def;
    def.name = kLoaderSceneName;
    def.build = [](engine::Scene&) {
        engine::SceneObject* canvasObject = engine::SceneObject::CreateWithRect("Loader Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        engine::CanvasScaler::Def scaler;
        scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = style::kReferenceResolution;
        scaler.matchWidthOrHeight = 0.5f;
        canvasObject->AddComponent<engine::CanvasScaler>(scaler);

        // A plain backdrop in the floe's colour, the logo in the middle.
        engine::SceneObject* backdrop = engine::SceneObject::CreateWithRect("Backdrop", canvasObject);
        backdrop->rectTransform()->Stretch();
        engine::Image::Def back;
        back.color = style::kFloe;
        back.raycastTarget = false;
        backdrop->AddComponent<engine::Image>(back);

        engine::SceneObject* logoObject = engine::SceneObject::CreateWithRect("Corvane Logo", canvasObject);
        logoObject->rectTransform()->SetSizeDelta({720, 360});
        engine::Image::Def logo;
        logo.sprite = engine::Sprite::Load("ui/logo.svg");
        logo.preserveAspect = true;
        logo.raycastTarget = false;
        engine::Image* logoImage = logoObject->AddComponent<engine::Image>(logo);

        engine::SceneObject* loader = engine::SceneObject::Create("Load Scene Controller");
        LoadSceneController::Def controller;
        controller.corvaneLogoImage = logoImage;
        controller.sceneToLoad = kGameSceneName;
        loader->AddComponent<LoadSceneController>(controller);
    };
    return def;
}

}  // namespace floe
