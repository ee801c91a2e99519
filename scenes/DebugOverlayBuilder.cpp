#include "scenes/DebugOverlayBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/kit/diagnostics/DebugException.h"
#include "game/play/game_flow/HostSettings.h"

namespace floe {

namespace {

bool IsDesktop(engine::RuntimePlatform platform) {
    return platform == engine::RuntimePlatform::LinuxPlayer ||
           platform == engine::RuntimePlatform::WindowsPlayer ||
           platform == engine::RuntimePlatform::OSXPlayer ||
           platform == engine::RuntimePlatform::WindowsEditor;
}

}  // namespace

DebugOverlayDef DebugOverlayDef::ForBuild(BuildType buildType, engine::RuntimePlatform platform) {
    DebugOverlayDef def;
    def.overlaysEnabled = buildType == BuildType::DebugBuild || buildType == BuildType::QABuild;
    def.controller.toggleKeyEnabled = def.overlaysEnabled && IsDesktop(platform);
    // The floe is nearly white: a darker backing than usual keeps the light text readable over it.
    def.controller.backgroundAlpha = 0.6f;
    def.fps.anchor = DebugController::AnchorType::TopLeft;
    def.fps.platform = true;
    def.fps.gpuApi = true;
    def.fps.screenData = true;
    def.screen.anchor = DebugController::AnchorType::TopLeft;
    return def;
}

DebugOverlay BuildDebugOverlay(engine::SceneObject* parent) {
    return BuildDebugOverlay(parent, DebugOverlayDef::ForBuild(HostSettings::Current().buildType,
                                                               engine::Application::platform()));
}

DebugOverlay BuildDebugOverlay(engine::SceneObject* parent, const DebugOverlayDef& def) {
    engine::Engine::ConstructionScope building;
    DebugOverlay overlay;
    overlay.object = engine::SceneObject::Create("Debug", parent);

    engine::SceneObject* canvasObject = engine::SceneObject::CreateWithRect("Debug Canvas", overlay.object);
    engine::Canvas::Def canvas;
    canvas.renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas.sortOrder = def.canvasSortOrder;
    // Drawn over everything, but a tap on one of the game's buttons under a label is the button's.
    canvas.givesWayToControlsBelow = true;
    overlay.canvas = canvasObject->AddComponent<engine::Canvas>(canvas);
    engine::CanvasScaler::Def scaler;
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = def.referenceResolution;
    scaler.matchWidthOrHeight = def.matchWidthOrHeight;
    canvasObject->AddComponent<engine::CanvasScaler>(scaler);
    engine::SceneObject* root = engine::SceneObject::CreateWithRect("Debug Root", canvasObject);

    overlay.file = overlay.object->AddComponent<DebugFile>(def.file);
    overlay.exception = overlay.object->AddComponent<DebugException>();
    DebugController::Def controller = def.controller;
    controller.debugGO = root;
    overlay.controller = overlay.object->AddComponent<DebugController>(controller);
    overlay.fps = overlay.object->AddComponent<DebugFPS>(def.fps);
    overlay.screen = overlay.object->AddComponent<DebugScreen>(def.screen);
    overlay.fps->SetEnabled(def.overlaysEnabled);
    overlay.screen->SetEnabled(def.overlaysEnabled);
    return overlay;
}

}  // namespace floe
