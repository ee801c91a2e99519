/*
 * Turns the nearest live contact into two axes, a direction and a knob position, all kept in the
 * joystick's own configuration record, which the getters read back. Awake finds the rectangle and
 * root canvas the scale factor needs, Start works out the pixel radii, and Update refreshes them
 * when the drawn scale changes, then picks a contact, tests it, computes the axes, snaps them and
 * moves the knob. The held flag in the record lives from frame to frame and decides which radius
 * and which mouse test apply. A contact that fails its test ends in ResetJoystick, which clears
 * the flag and the axes together.
 */
#include "game/play/input/CorvaneJoystick.h"

#include <cmath>
#include <limits>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/kit/util/Vector3Extension.h"
#include "game/play/input/InputGameReads.h"

namespace floe {

namespace {

using Config = JoystickConfiguration;
using Flags = JoystickConfiguration::JoystickConfigurationFlags;
using InputType = JoystickConfiguration::JoystickInputType;
using CurveType = JoystickConfiguration::JoystickAnimationCurveType;
using Variance = JoystickConfiguration::PadValueVariance;

// Negative inputs mirror the curve, so a curve drawn for 0..1 shapes both directions alike.
float Shaped(const engine::AnimationCurve& curve, float v) {
    // At -0.5 this gives minus the curve's value at 0.5. Zero takes the second branch, so a
    // centred axis stays at 0 only if the curve starts at 0.
    return v > 0 ? curve.Evaluate(v) : -curve.Evaluate(std::fabs(v));
}

// The types that replace the axes with a snapped direction. Horizontal and Vertical only zero one
// axis, so they are not among them.
bool IsSnapping(InputType type) {
    return type == InputType::DPad || type == InputType::XPad || type == InputType::EightDirection;
}

// The value becomes the full width and height, so the radius fields passed here act as diameters;
// ComputePixelRadii halves them for the same reason.
void SetSize(engine::RectTransform* rect, float size) {
    if (rect) rect->SetSizeDelta({size, size});
}

bool IsLive(const engine::Touch& touch) {
    return touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
}

// Counts only live touches, so Update can fall back to the mouse when the list holds nothing but
// lifting fingers.
int LiveTouchCount() {
    int live = 0;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (IsLive(engine::Input::GetTouch(i))) ++live;
    return live;
}

}  // namespace

// Stores the pieces without sizing the base or the knob; only SetJoystickConfiguration does that.
CorvaneJoystick::CorvaneJoystick(Def def)
    : _joystickConfiguration(std::move(def.joystickConfiguration)),
      _joystickBaseRectTransform(def.joystickBaseRectTransform),
      _joystickBaseImage(def.joystickBaseImage),
      _joystickKnobRectTransform(def.joystickKnobRectTransform),
      _joystickKnobImage(def.joystickKnobImage),
      _debugTouchLocationRectTransform(def.debugTouchLocationRectTransform),
      _debugTouchLocationImage(def.debugTouchLocationImage),
      _debugKnobMovementRadiusRectTransform(def.debugKnobMovementRadiusRectTransform),
      _debugTapRadiusRectTransform(def.debugTapRadiusRectTransform),
      _debugBoundsRadiusRectTransform(def.debugBoundsRadiusRectTransform),
      _debugDeadZoneRectTransform(def.debugDeadZoneRectTransform) {}

float CorvaneJoystick::CanvasScaleFactor() const {
    return InputGameReads::UICanvasScaleFactor();
}

// Multiplies the canvas factor by the joystick's world scale relative to its root canvas. With a
// canvas factor of 2, a canvas world scale of 2 and a joystick world scale of 1 (drawn at half
// size), the result is 2 * 1 / 2 = 1. Before Awake, without a root canvas, or when the canvas
// scale is not positive and cannot be divided by, the plain canvas factor is used.
float CorvaneJoystick::DrawnScaleFactor() const {
    const float canvasScale = CanvasScaleFactor();
    if (!_rootCanvasTransform || !_joystickControllerRectTransform) return canvasScale;
    const float canvasLossy = _rootCanvasTransform->lossyScale().x;
    if (canvasLossy <= 0) return canvasScale;
    return canvasScale * std::fabs(_joystickControllerRectTransform->lossyScale().x) / canvasLossy;
}

// Update makes the same tests before it reads a contact, so a change here belongs there too.
bool CorvaneJoystick::AcceptsInput() const {
    if (!_joystickConfiguration || !_joystickEnabled) return false;
    return InputGameReads::RunAcceptsInput(_joystickConfiguration->HasFlag(Flags::AllowInputDuringTutorial));
}

void CorvaneJoystick::Awake() {
    if (!_joystickConfiguration) return;
    _joystickControllerRectTransform = rectTransform();
    // The walk starts at the joystick's own object and runs to the top without stopping, so the
    // outermost root canvas wins if several qualify.
    for (engine::SceneObject* o = sceneObject(); o; o = o->parent())
        if (auto* canvas = o->GetComponent<engine::Canvas>(); canvas && canvas->isRootCanvas())
            _rootCanvasTransform = &o->transform();
    if (IsSnapping(_joystickConfiguration->JoystickType))
        _joystickConfiguration->SetFlag(Flags::UseAnimationCurves, false);
}

// Uses the canvas factor for a first set of radii; Update replaces them if the drawn factor
// differs.
void CorvaneJoystick::Start() {
    if (!_joystickConfiguration) return;
    ComputePixelRadii(CanvasScaleFactor());
    UpdateDebugCircles();
}

void CorvaneJoystick::ComputePixelRadii(float s) {
    Config& c = *_joystickConfiguration;
    c.TapRadiusInPixels = c.TapRadius() * s * 0.5f;
    c.InputRadiusInPixels = c.InputRadius() * s * 0.5f;
    c.KnobMovementRadiusInPixels = c.KnobMovementRadius * s * 0.5f;
    c.DeadZoneRadiusInPixels = c.DeadZoneRadius * s * 0.5f;
    _radiiScaleFactor = s;
}

// The circles take sizes in canvas units, because the canvas scales them itself, unlike the pixel
// radii used for contacts. The configuration is dereferenced unchecked, so callers must test for
// it first.
void CorvaneJoystick::UpdateDebugCircles() {
    const Config& c = *_joystickConfiguration;
    struct Circle {
        engine::RectTransform* rect;
        float size;
        engine::Color color;
    };
    const Circle circles[] = {
        {_debugKnobMovementRadiusRectTransform, c.KnobMovementRadius, c.KnobMovementRadiusColor},
        {_debugTapRadiusRectTransform, c.TapRadius(), c.TapRadiusColor},
        {_debugBoundsRadiusRectTransform, c.InputRadius(), c.InputRadiusColor},
        {_debugDeadZoneRectTransform, c.DeadZoneRadius, c.DeadZoneColor},
    };
    for (const Circle& circle : circles) {
        if (!circle.rect) continue;
        circle.rect->sceneObject()->SetActive(c.ShowDebug());
        SetSize(circle.rect, circle.size);
        if (auto* image = circle.rect->sceneObject()->GetComponent<engine::Image>())
            image->SetColor(circle.color);
    }
}

engine::Vector3 CorvaneJoystick::Centre() const {
    return _joystickControllerRectTransform ? _joystickControllerRectTransform->position()
                                            : transform().position();
}

// The order of the steps matters: the radii must be current before a distance is tested, the dead
// zone must overwrite the axes after they are computed, and the knob is placed last, from the
// final axes.
void CorvaneJoystick::Update() {
    if (!_joystickConfiguration || !_joystickEnabled) return;
    if (!InputGameReads::RunAcceptsInput(_joystickConfiguration->HasFlag(Flags::AllowInputDuringTutorial)))
        return;

    // The radii follow the joystick as drawn: the canvas when the window is resized or goes fullscreen,
    // and the HUD while it scales in from the screen's centre, so a tap on a button that sits where the
    // tiny joystick passes is not taken. Once the HUD is shown the factor stays and they stay too.
    if (float s = DrawnScaleFactor(); !_radiiScaleFactor || *_radiiScaleFactor != s) {
        ComputePixelRadii(s);
        UpdateDebugCircles();
    }

    Config& c = *_joystickConfiguration;
    // Cleared first so that a frame which ends in a reset leaves 0 here rather than the last
    // contact's distance.
    c.DistanceBetweenTouchAndJoystick = 0;
    const engine::Vector3 centre = Centre();

    engine::Vector3 contact;
    // Starts at the largest float so that the first live touch is taken; the strict comparison
    // below keeps the earlier touch on a tie.
    float distance = std::numeric_limits<float>::max();
    if (LiveTouchCount() > 0) {
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            const engine::Touch& touch = engine::Input::GetTouch(i);
            // A lifting finger is no contact: the tap that ends on a menu button is not the joystick's.
            if (!IsLive(touch)) continue;
            engine::Vector3 candidate{touch.position.x, touch.position.y, 0};
            float d = (centre - candidate).Magnitude();
            if (d < distance) {
                distance = d;
                contact = candidate;
            }
        }
    } else {
        bool down = engine::Input::GetMouseButtonDown(0);
        bool held = engine::Input::GetMouseButton(0);
        // A free joystick needs the very frame of the press, a held one only the button still
        // down. After a reset the mouse must therefore be pressed again, even if it is dragged
        // back over the joystick.
        if ((down && !c.PlayerIsTouchingJoystick) || ((held || down) && c.PlayerIsTouchingJoystick)) {
            contact = engine::Input::mousePosition();
            distance = (centre - contact).Magnitude();
        } else {
            ResetJoystick();
            return;
        }
    }
    c.DistanceBetweenTouchAndJoystick = distance;

    // With a tap radius of 100 pixels and an input radius of 300, a contact 200 pixels away is
    // refused when new but kept when already held.
    float limit = c.TapRadiusInPixels;
    if (c.PlayerIsTouchingJoystick) {
        if (IsPlayerTouchingAnyRectTransformsTheyShouldnt(contact)) {
            ResetJoystick();
            return;
        }
        limit = c.InputRadiusInPixels;
    }
    if (distance > limit) {
        ResetJoystick();
        return;
    }

    c.PlayerIsTouchingJoystick = true;
    if (_debugTouchLocationRectTransform) {
        _debugTouchLocationRectTransform->SetPosition(contact);
        if (_debugTouchLocationImage) _debugTouchLocationImage->SetColor(c.ValidTapPositionColor);
    }

    const engine::Vector2 offset = Vector3Extension::ToVector2(contact - centre);
    // Within the knob's travel the axes grow with the distance; beyond it they keep length 1.
    const float fullDeflection =
        distance <= c.KnobMovementRadiusInPixels ? c.KnobMovementRadiusInPixels : distance;
    // With 100 pixels of knob travel, an offset of (30, 40) has distance 50 and gives (0.3, 0.4),
    // while (120, 160) has distance 200 and gives (0.6, 0.8).
    c.XAxis = offset.x / fullDeflection;
    c.YAxis = offset.y / fullDeflection;

    // The contact still counts as held in here, so HasInput stays true although both axes read 0.
    if (distance <= c.DeadZoneRadiusInPixels) {
        c.DistanceBetweenTouchAndJoystick = 0;
        c.XAxis = c.YAxis = 0;
        c.CurveModifiedXAxis = c.CurveModifiedYAxis = 0;
        if (_debugTouchLocationImage) _debugTouchLocationImage->SetColor(engine::Color{1, 0, 0, 1});
    }

    // These hold the shaped axes as they were before snapping. GetXAxis and GetYAxis do not read
    // them but shape the snapped axes afresh.
    if (c.AnimationCurveType == CurveType::SingleCurve) {
        c.CurveModifiedXAxis = Shaped(c.AnimationCurve, c.XAxis);
        c.CurveModifiedYAxis = Shaped(c.AnimationCurve, c.YAxis);
    } else if (c.AnimationCurveType == CurveType::DiscreteXAndYCurves) {
        c.CurveModifiedXAxis = Shaped(c.XAxisAnimationCurve, c.XAxis);
        c.CurveModifiedYAxis = Shaped(c.YAxisAnimationCurve, c.YAxis);
    }

    switch (c.JoystickType) {
        case InputType::DPad:
            LinearMovement();
            break;
        case InputType::XPad:
            DiagonalMovement();
            break;
        case InputType::EightDirection:
            // Both axes must pass 0.2 to count as diagonal: (0.6, 0.5) snaps to a diagonal, (0.9,
            // 0.15) to the right. At full deflection 0.2 lies about 11.5 degrees off an axis, so
            // each straight direction covers about 23 degrees and each diagonal about 67.
            if (std::fabs(c.XAxis) > 0.2f && std::fabs(c.YAxis) > 0.2f)
                DiagonalMovement();
            else
                LinearMovement();
            break;
        case InputType::Vertical:
            c.XAxis = c.CurveModifiedXAxis = 0;
            break;
        case InputType::Horizontal:
            c.YAxis = c.CurveModifiedYAxis = 0;
            break;
        case InputType::Default:
            break;
    }

    // The axes have length at most 1 by now, so the knob stays within its travel: (0.6, 0.8) with
    // 100 pixels puts it 60 right and 80 up.
    if (_joystickKnobRectTransform)
        _joystickKnobRectTransform->SetPosition(centre + engine::Vector3{c.XAxis, c.YAxis, 0} *
                                                             c.KnobMovementRadiusInPixels);
}

// Keeps the larger axis and zeroes the other: (0.8, -0.5) becomes (0.8, 0) and Right, or (1, 0)
// when the variance is Absolute. With both axes at 0 it returns early and the direction keeps its
// last value.
void CorvaneJoystick::LinearMovement() {
    Config& c = *_joystickConfiguration;
    if (c.XAxis == 0 && c.YAxis == 0) return;
    const bool absolute = c.PadVariance == Variance::Absolute;
    // Horizontal only when strictly larger: a tie goes vertical.
    if (std::fabs(c.XAxis) > std::fabs(c.YAxis)) {
        c.YAxis = 0;
        c.JoystickDirection = c.XAxis > 0 ? JoystickDirection::Right : JoystickDirection::Left;
        if (absolute) c.XAxis = c.XAxis > 0 ? 1.0f : -1.0f;
    } else {
        // The vertical axis cannot be 0 here, since it is at least as large as the horizontal one
        // and both being 0 was ruled out, so its sign alone decides.
        c.XAxis = 0;
        c.JoystickDirection = c.YAxis > 0 ? JoystickDirection::Up : JoystickDirection::Down;
        if (absolute) c.YAxis = c.YAxis > 0 ? 1.0f : -1.0f;
    }
}

// Chooses the diagonal by quadrant, which the signs settle because neither axis is 0 past the
// first test. The end points (0.7, 0.7) have length about 0.99, which keeps the result within the
// unit circle.
void CorvaneJoystick::DiagonalMovement() {
    Config& c = *_joystickConfiguration;
    if (c.XAxis == 0 || c.YAxis == 0) return;  // on an axis there is no diagonal to choose
    JoystickDirection direction;
    engine::Vector2 end;
    if (c.XAxis > 0 && c.YAxis > 0) {
        direction = JoystickDirection::DiagonalUpRight, end = {0.7f, 0.7f};
    } else if (c.XAxis > 0) {
        direction = JoystickDirection::DiagonalDownRight, end = {0.7f, -0.7f};
    } else if (c.YAxis < 0) {
        direction = JoystickDirection::DiagonalDownLeft, end = {-0.7f, -0.7f};
    } else {
        direction = JoystickDirection::DiagonalUpLeft, end = {-0.7f, 0.7f};
    }
    // Without Absolute the axes are projected onto the diagonal, so the strength of the push
    // survives: (0.6, 0.4) becomes (0.5, 0.5), where Absolute would give (0.7, 0.7).
    engine::Vector2 snapped =
        c.PadVariance == Variance::Absolute ? end : FindNearestPointOnLine({0, 0}, end, {c.XAxis, c.YAxis});
    c.XAxis = snapped.x;
    c.YAxis = snapped.y;
    c.JoystickDirection = direction;
}

// Projects the point onto the segment's direction and clamps the distance along it to the segment.
// From (0, 0) to (10, 0), the point (4, 3) gives (4, 0) and (-2, 3) gives (0, 0). For a very short
// segment the direction is left at zero, which avoids dividing by a tiny length.
engine::Vector2 CorvaneJoystick::FindNearestPointOnLine(engine::Vector2 origin, engine::Vector2 end,
                                                        engine::Vector2 point) {
    engine::Vector2 v = end - origin;
    float length = v.Magnitude();
    engine::Vector2 u = length > 1e-5f ? v / length : engine::Vector2{};
    float t = std::clamp(engine::Vector2::Dot(point - origin, u), 0.0f, length);
    return origin + u * t;
}

// Treats each rectangle's position as its middle and scales its size to pixels. With a middle at y
// 100 and a height of 40 pixels, y 80 is outside and y 120 inside. Null entries are skipped.
bool CorvaneJoystick::IsPlayerTouchingAnyRectTransformsTheyShouldnt(engine::Vector3 tap) const {
    if (!_joystickConfiguration) return false;
    const float s = CanvasScaleFactor();
    for (engine::RectTransform* rect : _joystickConfiguration->IgnoreInputWhenTouchingTheseRectTranforms) {
        if (!rect) continue;
        engine::Vector3 centre = rect->position();
        engine::Vector2 size = rect->rect().size() * s;
        // The bottom edge alone is exclusive, so rectangles stacked edge to edge never both claim a row.
        bool inY = centre.y - size.y / 2 < tap.y && tap.y <= centre.y + size.y / 2;
        bool inX = centre.x - size.x / 2 <= tap.x && tap.x <= centre.x + size.x / 2;
        if (inX && inY) return true;
    }
    return false;
}

// Runs on every frame that finds no accepted contact, so it must be harmless to repeat. The
// enabled flag and the radii are left alone, so a new contact can be taken on the next frame.
void CorvaneJoystick::ResetJoystick() {
    if (!_joystickConfiguration) return;
    Config& c = *_joystickConfiguration;
    c.PlayerIsTouchingJoystick = false;
    if (_joystickKnobRectTransform) _joystickKnobRectTransform->SetPosition(Centre());
    c.JoystickDirection = JoystickDirection::None;
    c.XAxis = c.YAxis = 0;
    c.CurveModifiedXAxis = c.CurveModifiedYAxis = 0;
}

// Shapes the final, snapped axis at the moment of reading. A curve type that matches neither case
// leaves the switch and returns the axis unshaped.
float CorvaneJoystick::GetXAxis() const {
    if (!HasInput()) return 0;
    const Config& c = *_joystickConfiguration;
    switch (c.AnimationCurveType) {
        case CurveType::SingleCurve:
            return Shaped(c.AnimationCurve, c.XAxis);
        case CurveType::DiscreteXAndYCurves:
            return Shaped(c.XAxisAnimationCurve, c.XAxis);
    }
    return c.XAxis;
}

float CorvaneJoystick::GetYAxis() const {
    if (!HasInput()) return 0;
    const Config& c = *_joystickConfiguration;
    switch (c.AnimationCurveType) {
        case CurveType::SingleCurve:
            return Shaped(c.AnimationCurve, c.YAxis);
        case CurveType::DiscreteXAndYCurves:
            return Shaped(c.YAxisAnimationCurve, c.YAxis);
    }
    return c.YAxis;
}

// The enabled test is not redundant: SetJoystickConfiguration replaces the whole record, held flag
// included, even while the joystick is disabled.
bool CorvaneJoystick::HasInput() const {
    return _joystickConfiguration && _joystickEnabled && _joystickConfiguration->PlayerIsTouchingJoystick;
}

JoystickDirection CorvaneJoystick::GetJoystickDirection() const {
    return _joystickConfiguration ? _joystickConfiguration->JoystickDirection : JoystickDirection::None;
}

void CorvaneJoystick::EnableJoystick() {
    if (_joystickConfiguration) _joystickEnabled = true;
}

// The reset cannot be left to Update, which returns at once when disabled and would leave the knob
// off centre.
void CorvaneJoystick::DisableJoystick() {
    if (!_joystickConfiguration) return;
    ResetJoystick();
    _joystickEnabled = false;
}

void CorvaneJoystick::SetJoystickConfiguration(const JoystickConfiguration& joystickConfiguration) {
    _joystickConfiguration = joystickConfiguration;
    // Lets this be called before Awake has run.
    if (!_joystickControllerRectTransform) _joystickControllerRectTransform = rectTransform();
    // The new record's radii are worked out on the next frame from its own sizes.
    _radiiScaleFactor.reset();
    UpdateJoystickVisualRadii();
}

void CorvaneJoystick::SetJoystickImages(engine::SpritePtr baseSprite, engine::SpritePtr knobSprite) {
    if (_joystickBaseImage) _joystickBaseImage->SetSprite(std::move(baseSprite));
    if (_joystickKnobImage) _joystickKnobImage->SetSprite(std::move(knobSprite));
}

// True only says that the type does not snap; whether a curve is in use is not checked.
bool CorvaneJoystick::CheckForAnimationCurveAvailability() {
    if (!_joystickConfiguration) return false;
    if (IsSnapping(_joystickConfiguration->JoystickType)) {
        _joystickConfiguration->SetFlag(Flags::UseAnimationCurves, false);
        return false;
    }
    return true;
}

// Needs a configuration to be present; its one caller has just assigned it.
void CorvaneJoystick::UpdateJoystickVisualRadii() {
    SetSize(_joystickBaseRectTransform, _joystickConfiguration->BaseRadius);
    SetSize(_joystickKnobRectTransform, _joystickConfiguration->KnobRadius);
}

}  // namespace floe
