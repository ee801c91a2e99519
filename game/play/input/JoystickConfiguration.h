#pragma once
// Everything a virtual joystick is set up with, and what it measured this frame. Designers fill the
// settings in the scene builder; the joystick writes the run-time fields (marked below) every frame.
// Sizes in canvas units are diameters: the joystick halves them after scaling to get screen-pixel radii.

#include <cstdint>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "game/play/input/JoystickDirection.h"

namespace engine {
class RectTransform;
}

namespace floe {

struct JoystickConfiguration {
    enum class JoystickInputType : int32_t {
        Default = 0,
        Horizontal = 1,
        Vertical = 2,
        DPad = 3,
        XPad = 4,
        EightDirection = 5,
    };
    enum class JoystickConfigurationFlags : uint32_t {
        None = 0,
        AllowInputDuringTutorial = 1,
        ShowDrawDebug = 2,
        IgnoreInputWhenTouchingRectTransforms = 4,
        UseAnimationCurves = 8,
    };
    enum class JoystickAnimationCurveType : int32_t { SingleCurve = 0, DiscreteXAndYCurves = 1 };
    enum class PadValueVariance : int32_t { Default = 0, Absolute = 1 };

    JoystickConfigurationFlags ConfigurationFlags = JoystickConfigurationFlags::None;
    // Run time: a contact currently holds the joystick.
    bool PlayerIsTouchingJoystick = false;
    // Run time: the snapped direction; only the snapping input types set it.
    floe::JoystickDirection JoystickDirection = floe::JoystickDirection::None;
    // Run time: the axes, each in [-1, 1].
    float XAxis = 0;
    float YAxis = 0;
    // Run time: the axes through the response curves, worked out before snapping.
    float CurveModifiedXAxis = 0;
    float CurveModifiedYAxis = 0;
    engine::Color ValidTapPositionColor{0, 1, 0, 1};
    engine::Color InvalidTapPositionColor{1, 0, 0, 1};
    engine::Color KnobMovementRadiusColor{255 / 255.0f, 235 / 255.0f, 4 / 255.0f, 1};
    engine::Color TapRadiusColor{147 / 255.0f, 112 / 255.0f, 219 / 255.0f, 1};  // MediumPurple
    engine::Color InputRadiusColor{0, 0, 1, 1};
    engine::Color DeadZoneColor{165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1};  // Brown
    // Worked out from the canvas scale factor (screen pixels).
    float TapRadiusInPixels = 0;
    float InputRadiusInPixels = 0;
    float KnobMovementRadiusInPixels = 0;
    float DeadZoneRadiusInPixels = 0;
    // Run time: screen pixels from the centre to the chosen contact.
    float DistanceBetweenTouchAndJoystick = 0;
    // A held contact that moves onto one of these is dropped (an empty list turns the test off).
    std::vector<engine::RectTransform*> IgnoreInputWhenTouchingTheseRectTranforms;
    JoystickAnimationCurveType AnimationCurveType = JoystickAnimationCurveType::SingleCurve;
    engine::AnimationCurve AnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve XAxisAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve YAxisAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    JoystickInputType JoystickType = JoystickInputType::Default;
    PadValueVariance PadVariance = PadValueVariance::Default;
    // Canvas units, used as width and height of the base and the knob.
    float BaseRadius = 60;
    float KnobRadius = 20;
    // Canvas units, as a size: the knob travels half of it (after scaling) from the centre.
    float KnobMovementRadius = 60;
    float DeadZoneRadius = 0;
    float InputRadiusRatio = 1.2f;
    float TapRadiusRatio = 1.2f;

    bool ShowDebug() const { return HasFlag(JoystickConfigurationFlags::ShowDrawDebug); }
    // Canvas units, as sizes.
    float InputRadius() const { return BaseRadius * InputRadiusRatio; }
    float TapRadius() const { return BaseRadius * TapRadiusRatio; }

    bool HasFlag(JoystickConfigurationFlags flag) const {
        return (static_cast<uint32_t>(ConfigurationFlags) & static_cast<uint32_t>(flag)) != 0;
    }
    void SetFlag(JoystickConfigurationFlags flag, bool on) {
        uint32_t bits = static_cast<uint32_t>(ConfigurationFlags);
        bits = on ? bits | static_cast<uint32_t>(flag) : bits & ~static_cast<uint32_t>(flag);
        ConfigurationFlags = static_cast<JoystickConfigurationFlags>(bits);
    }
};

constexpr JoystickConfiguration::JoystickConfigurationFlags operator|(
    JoystickConfiguration::JoystickConfigurationFlags a,
    JoystickConfiguration::JoystickConfigurationFlags b) {
    return static_cast<JoystickConfiguration::JoystickConfigurationFlags>(static_cast<uint32_t>(a) |
                                                                          static_cast<uint32_t>(b));
}

}  // namespace floe
