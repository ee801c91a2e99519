#pragma once
// Puts the HUD's joystick into its area of the HUD and creates the input facade that gameplay reads.
//
// The joystick (its own rectangle with the CorvaneJoystick component, the base and the knob above it)
// sits in a bottom corner of the given area, where the thumb of the chosen hand reaches: bottom left for
// a right-handed grip by default, bottom right for the other. PlaceJoystick moves it between the two at
// any time (an options toggle); the joystick reads its centre every frame, so nothing else changes.

#include <string>

#include "engine/core/Math.h"
#include "game/play/input/InputController.h"
#include "game/play/input/JoystickConfiguration.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace floe {

class CorvaneJoystick;

enum class JoystickHand : int32_t { Left = 0, Right = 1 };

// The HUD joystick's settings, for the 1080 x 1920 reference canvas of the UI art.
JoystickConfiguration HudJoystickConfiguration();

struct JoystickBuilderDef {
    JoystickConfiguration configuration = HudJoystickConfiguration();
    JoystickHand hand = JoystickHand::Left;
    // Canvas units from the area's bottom corner to the edge of the base.
    engine::Vector2 margin{70, 70};
    std::string baseSprite = "ui/joystick_base.svg";
    std::string knobSprite = "ui/joystick_knob.svg";
    // Drawn over the base with the configuration's ShowDrawDebug flag: the contact marker and the circles
    // of the knob travel, tap, hold and dead-zone radii.
    std::string debugSprite = "ui/touch_ripple.svg";
    float debugMarkerSize = 48;
    // The HUD's buttons that keys and pad buttons press; nullptr until the HUD exists
    // (InputController::SetHudButtons wires them later).
    engine::Button* throwButton = nullptr;
    engine::Button* slideButton = nullptr;
    engine::Button* pauseButton = nullptr;
    float gamepadDeadZone = 0.2f;
};

struct JoystickBuild {
    CorvaneJoystick* joystick = nullptr;
    engine::RectTransform* joystickRect = nullptr;
    engine::Image* baseImage = nullptr;
    engine::Image* knobImage = nullptr;
    InputController* inputController = nullptr;
};

// Builds the joystick under `area` and the InputController (single mode, joystick 0 = this joystick) as
// its own root object. Call inside the scene's build, so every value is in place before Awake.
JoystickBuild BuildJoystick(engine::RectTransform& area, const JoystickBuilderDef& def = {});

// Anchors the joystick's rectangle in the bottom-left or bottom-right corner of its parent, `margin`
// canvas units in from the corner to the edge of its base.
void PlaceJoystick(engine::RectTransform& joystickRect, JoystickHand hand, engine::Vector2 margin);

}  // namespace floe
