#pragma once
// The on-screen joystick: a fixed base with a knob on the screen canvas. Each frame it takes the touch
// (or, without touches, the mouse) nearest its centre, decides whether that contact is on the joystick,
// turns the offset into two axes in [-1, 1], optionally snaps them to four or eight directions and moves
// the knob to show the result. Gameplay reads it through InputController, never directly.
//
// Everything is in screen pixels, origin bottom-left: the canvas is a screen-space one, so a rectangle's
// world position is its place on screen, as touch and mouse positions are.
//
// A new contact is taken within the tap radius; a held one stays while it is within the hold radius and
// off the exclusion rectangles. The radii scale with the joystick as drawn, and a lifting finger is no
// contact. A mouse press that began away from the joystick cannot capture it by
// being dragged in; a finger can. While the run is not in play (paused, menus) the joystick is frozen as
// it was, unless the tutorial is on top and the configuration allows input there.

#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/play/input/JoystickConfiguration.h"
#include "game/play/input/JoystickDirection.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace floe {

class CorvaneJoystick final : public engine::Component {
  public:
    using JoystickDirection = floe::JoystickDirection;
    // Repeats JoystickConfiguration::JoystickInputType; nothing reads it.
    enum class JoystickType : int32_t {
        Default = 0,
        Horizontal = 1,
        Vertical = 2,
        DPad = 3,
        XPad = 4,
        EightDirection = 5,
    };

    struct Def {
        // Without one the joystick does nothing and every query answers 0, false or None.
        std::optional<floe::JoystickConfiguration> joystickConfiguration;
        engine::RectTransform* joystickBaseRectTransform = nullptr;
        engine::Image* joystickBaseImage = nullptr;
        engine::RectTransform* joystickKnobRectTransform = nullptr;
        engine::Image* joystickKnobImage = nullptr;
        // Optional marker that shows the accepted contact.
        engine::RectTransform* debugTouchLocationRectTransform = nullptr;
        engine::Image* debugTouchLocationImage = nullptr;
        // Optional circles that show the radii when the configuration's ShowDrawDebug flag is set.
        engine::RectTransform* debugKnobMovementRadiusRectTransform = nullptr;
        engine::RectTransform* debugTapRadiusRectTransform = nullptr;
        engine::RectTransform* debugBoundsRadiusRectTransform = nullptr;
        engine::RectTransform* debugDeadZoneRectTransform = nullptr;
    };
    CorvaneJoystick() : CorvaneJoystick(Def{}) {}
    explicit CorvaneJoystick(Def def);

    // The axis after snapping, through the response curve; 0 unless configured, enabled and held.
    float GetXAxis() const;
    float GetYAxis() const;
    bool HasInput() const;
    // The record's direction; None without a configuration. It does not look at enabled or held.
    JoystickDirection GetJoystickDirection() const;
    void EnableJoystick();
    // Resets, then stops reading input.
    void DisableJoystick();
    // Lets go: not held, knob at the centre, direction None, axes 0.
    void ResetJoystick();
    // Replaces the record and sizes the base and knob from it.
    void SetJoystickConfiguration(const floe::JoystickConfiguration& joystickConfiguration);
    void SetJoystickImages(engine::SpritePtr baseSprite, engine::SpritePtr knobSprite);
    // False without a configuration and for the snapping types (whose UseAnimationCurves flag it clears).
    bool CheckForAnimationCurveAvailability();

    // Whether the joystick reads contacts now: configured, enabled, and the game in play (or the
    // tutorial on top with input allowed there). Keyboard and gamepad steering follow the same rule.
    bool AcceptsInput() const;

    // The point of the segment origin..end nearest to `point`; origin when the segment is shorter than 1e-5.
    static engine::Vector2 FindNearestPointOnLine(engine::Vector2 origin, engine::Vector2 end,
                                                  engine::Vector2 point);

    const floe::JoystickConfiguration* Configuration() const {
        return _joystickConfiguration ? &*_joystickConfiguration : nullptr;
    }
    bool JoystickEnabled() const { return _joystickEnabled; }
    engine::RectTransform* JoystickControllerRectTransform() const {
        return _joystickControllerRectTransform;
    }
    engine::RectTransform* JoystickBaseRectTransform() const { return _joystickBaseRectTransform; }
    engine::Image* JoystickBaseImage() const { return _joystickBaseImage; }
    engine::RectTransform* JoystickKnobRectTransform() const { return _joystickKnobRectTransform; }
    engine::Image* JoystickKnobImage() const { return _joystickKnobImage; }
    engine::RectTransform* DebugTouchLocationRectTransform() const {
        return _debugTouchLocationRectTransform;
    }
    // Screen pixels per canvas unit of the screen controller's UI canvas; 0 without a screen controller.
    float CanvasScaleFactor() const;
    // The same for the joystick as drawn now: less while a screen animation scales its HUD in.
    float DrawnScaleFactor() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ComputePixelRadii(float scaleFactor);
    void UpdateJoystickVisualRadii();
    void UpdateDebugCircles();
    void LinearMovement();
    void DiagonalMovement();
    bool IsPlayerTouchingAnyRectTransformsTheyShouldnt(engine::Vector3 tapPosition) const;
    engine::Vector3 Centre() const;

    std::optional<floe::JoystickConfiguration> _joystickConfiguration;
    engine::RectTransform* _joystickBaseRectTransform;
    engine::Image* _joystickBaseImage;
    engine::RectTransform* _joystickKnobRectTransform;
    engine::Image* _joystickKnobImage;
    engine::RectTransform* _joystickControllerRectTransform = nullptr;
    bool _joystickEnabled = true;
    engine::RectTransform* _debugTouchLocationRectTransform;
    engine::Image* _debugTouchLocationImage;
    engine::RectTransform* _debugKnobMovementRadiusRectTransform;
    engine::RectTransform* _debugTapRadiusRectTransform;
    engine::RectTransform* _debugBoundsRadiusRectTransform;
    engine::RectTransform* _debugDeadZoneRectTransform;
    // The root canvas above the joystick, whose own scale is the canvas scale factor.
    engine::Transform* _rootCanvasTransform = nullptr;
    // The scale factor the pixel radii were last worked out for; unset before the first frame.
    std::optional<float> _radiiScaleFactor;
};

}  // namespace floe
