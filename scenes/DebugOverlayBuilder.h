#pragma once
// Puts the game's diagnostics together: one "Debug" object with the log file, the exception logger,
// the overlay controller, the frame-rate overlay and the on-screen log, and under it the debug canvas
// (drawn over everything else, but giving way to the game's buttons under it: a tap on one of them is
// the button's) with the root the overlay panels hang from.
//
// The overlays are on in debug and QA builds, where F3 also shows and hides them on desktop; in the
// published build they are built switched off, and the log file and exception logger still run.
// The controller keeps the object's root alive across scene loads, so give a parent that should
// survive too (the scene's controllers root), or none.

#include "engine/core/Math.h"
#include "engine/platform/Application.h"
#include "game/kit/diagnostics/DebugController.h"
#include "game/kit/diagnostics/DebugFPS.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/kit/diagnostics/DebugScreen.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class Canvas;
class SceneObject;
}  // namespace engine

namespace floe {

class DebugException;

struct DebugOverlayDef {
    bool overlaysEnabled = true;  // DebugFPS and DebugScreen switched on at creation
    DebugController::Def controller;
    DebugFPS::Def fps;
    DebugScreen::Def screen;
    DebugFile::Def file;
    int canvasSortOrder = 1000;  // above every game screen
    // The overlay's sizes are canvas units of this view, scaled to the real one.
    engine::Vector2 referenceResolution{180, 320};
    float matchWidthOrHeight = 0.5f;

    // The game's values for a build type on a platform: overlays and the F3 key in debug and QA builds
    // (the key on desktop only), panels backed darker than the default for the bright floe, the frame
    // rate top left with the OS, graphics API and screen lines, and the on-screen log under it.
    static DebugOverlayDef ForBuild(BuildType buildType, engine::RuntimePlatform platform);
};

struct DebugOverlay {
    engine::SceneObject* object = nullptr;
    DebugFile* file = nullptr;
    DebugException* exception = nullptr;
    DebugController* controller = nullptr;
    DebugFPS* fps = nullptr;
    DebugScreen* screen = nullptr;
    engine::Canvas* canvas = nullptr;
};

// Builds the debug object under `parent` (nullptr: a scene root). Every component wakes once the whole
// object is in place.
DebugOverlay BuildDebugOverlay(engine::SceneObject* parent, const DebugOverlayDef& def);
// The same with DebugOverlayDef::ForBuild of the host settings' build type and this platform.
DebugOverlay BuildDebugOverlay(engine::SceneObject* parent);

}  // namespace floe
