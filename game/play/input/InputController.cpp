/*
 * Joins the on-screen joysticks, the keyboard and the gamepads into one source of steering, and
 * lets bound keys press the HUD's buttons. Awake claims the single instance and loads the
 * bindings, Start fills the list of joysticks in use, and the queries index into that list, so
 * before Start they answer 0, false or None. A held joystick comes first, then the keyboard, then
 * a pad.
 */
#include "game/play/input/InputController.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/play/input/ControlsFile.h"
#include "game/play/input/GamepadSteering.h"
#include "game/play/input/KeyboardSteering.h"

namespace floe {

namespace {

// A key stands in for a tap on the button's centre: it presses the button only when such a tap would
// reach it, so nothing is thrown from under the pause screen or while the HUD is off screen.
bool ReachableByTap(engine::Button& button) {
    if (!button.IsInteractable()) return false;
    // The graphic is needed only to find the canvas the button is drawn on; without one the button
    // counts as unreachable.
    engine::Graphic* graphic = button.targetGraphic();
    if (!graphic) graphic = button.GetComponent<engine::Graphic>();
    engine::Canvas* canvas = graphic ? graphic->canvas() : nullptr;
    engine::RectTransform* rect = button.rectTransform();
    if (!canvas || !rect) return false;
    // Only on an overlay canvas are the world corners screen pixels that can be hit-tested, so on
    // other canvases being interactable is enough.
    if (canvas->renderMode() != engine::Canvas::RenderMode::ScreenSpaceOverlay) return true;

    // Applies pending layout changes first, since the corners could otherwise be out of date.
    engine::Canvas::ForceUpdateCanvases();
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    engine::Vector2 centre = ((corners[0] + corners[2]) * 0.5f).xy();
    // Kept between presses so that a key press allocates nothing (the game has one main thread).
    static std::vector<engine::Canvas*> canvases;
    static std::vector<engine::RaycastResult> hits;
    engine::RaycastResult hit = engine::EventSystem::PointerTarget(centre, canvases, hits);
    // The topmost hit may be a child such as a label, so the object that would handle the click is
    // compared, not the hit itself.
    return hit.object && engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(hit.object) ==
                             button.sceneObject();
}

void PressLikeATap(engine::Button* button) {
    if (button && ReachableByTap(*button)) button->Press();
}

}  // namespace

InputController::InputController(Def def)
    : _joystickMode(def.joystickMode),
      _joystickContainer(def.joystickContainer),
      _primaryJoystick(def.primaryJoystick),
      _secondaryJoystick(def.secondaryJoystick),
      _primaryJoystickConfiguration(std::move(def.primaryJoystickConfiguration)),
      _secondaryJoystickConfiguration(std::move(def.secondaryJoystickConfiguration)),
      _throwButton(def.throwButton),
      _slideButton(def.slideButton),
      _pauseButton(def.pauseButton),
      _gamepadDeadZone(def.gamepadDeadZone),
      _controlsFile(std::move(def.controlsFile)),
      _links(std::move(def.links)) {
    // Two is the most that Start adds.
    _activeJoystickList.reserve(2);
}

void InputController::Awake() {
    // A copy that loses the claim stops here and never reads the controls file.
    if (!ClaimInstance()) return;
    if (!_controlsFile.empty()) _controlBindings = ControlsFile::Load(_controlsFile);
}

void InputController::Start() {
    if (Instance() != this) return;  // a second copy, going away at the end of the frame
    // Null joysticks may enter the list; JoystickAt treats them as missing. Unassigned leaves the
    // list empty and switches the whole object off.
    switch (_joystickMode) {
        case JoystickMode::SingleJoystick:
            _activeJoystickList.push_back(_primaryJoystick);
            break;
        case JoystickMode::DualJoystick:
            _activeJoystickList.push_back(_primaryJoystick);
            _activeJoystickList.push_back(_secondaryJoystick);
            break;
        case JoystickMode::Unassigned:
            sceneObject()->SetActive(false);
            break;
    }
}

void InputController::Update() {
    // Without this test a second copy, alive until the end of the frame, could press the same
    // button again for one key press.
    if (Instance() != this) return;
    if (ActionKeyDown(HudAction::Throw)) PressLikeATap(_throwButton);
    if (ActionKeyDown(HudAction::Slide)) PressLikeATap(_slideButton);
    if (ActionKeyDown(HudAction::Pause)) PressLikeATap(_pauseButton);
}

bool InputController::ActionKeyDown(HudAction action) {
    using A = ControlBindings::Action;
    const ControlBindings& bindings = CurrentBindings();
    switch (action) {
        case HudAction::Throw:
            return bindings.PressedBesidesBackKey(A::Throw);
        case HudAction::Slide:
            return bindings.PressedBesidesBackKey(A::Slide);
        case HudAction::Pause:
            // Escape is the screen stack's back key, which pauses a run by itself.
            return bindings.PressedBesidesBackKey(A::Pause);
    }
    return false;
}

// With an instance present the reference points into it, so it must not be kept beyond the
// instance's life.
const ControlBindings& InputController::CurrentBindings() {
    InputController* input = Instance();
    return input ? input->_controlBindings : ControlBindings::Defaults();
}

// The new bindings take effect in memory before the file is tried, so false means they were not
// saved, not that they were refused.
bool InputController::SetBindings(const ControlBindings& bindings) {
    _controlBindings = bindings;
    if (_controlsFile.empty()) return false;
    return ControlsFile::Save(_controlsFile, _controlBindings);
}

// A null button is allowed; its key then does nothing.
void InputController::SetHudButtons(engine::Button* throwButton, engine::Button* slideButton,
                                    engine::Button* pauseButton) {
    _throwButton = throwButton;
    _slideButton = slideButton;
    _pauseButton = pauseButton;
}

// The negative test comes before the cast to size_t, which would turn -1 into a huge index. In
// SingleJoystick mode index 1 gives nullptr.
CorvaneJoystick* InputController::JoystickAt(int32_t index) const {
    if (index >= 0 && index < static_cast<int32_t>(_activeJoystickList.size()) &&
        _activeJoystickList[static_cast<size_t>(index)])
        return _activeJoystickList[static_cast<size_t>(index)];
    // Logged once per controller, because the queries may ask for the same bad index over and
    // over.
    if (!_badIndexLogged) {
        _badIndexLogged = true;
        Debug::LogWarning("InputController: no joystick at index " + std::to_string(index) + " (" +
                          std::to_string(_activeJoystickList.size()) + " in use)");
    }
    return nullptr;
}

// Keys and pads steer only for joystick 0 and follow its AcceptsInput rule. A pad is asked only
// when the keys give no direction, so the two are never added together.
engine::Vector2 InputController::KeyAndPadSteering(int32_t index, const CorvaneJoystick& joystick) const {
    if (index != 0 || !joystick.AcceptsInput()) return {};
    engine::Vector2 keys = KeyboardSteering::Direction(_controlBindings);
    if (keys.SqrMagnitude() > 0) return keys;
    return GamepadSteering::Direction(_gamepadDeadZone);
}

float InputController::GetXAxis(int32_t joystickIndex) const {
    const CorvaneJoystick* joystick = JoystickAt(joystickIndex);
    if (!joystick) return 0;
    // A held joystick wins even while its contact rests in the dead zone and reads 0, so keys and
    // pads cannot steer under a resting finger.
    if (joystick->HasInput()) return joystick->GetXAxis();
    return KeyAndPadSteering(joystickIndex, *joystick).x;
}

float InputController::GetYAxis(int32_t joystickIndex) const {
    const CorvaneJoystick* joystick = JoystickAt(joystickIndex);
    if (!joystick) return 0;
    if (joystick->HasInput()) return joystick->GetYAxis();
    return KeyAndPadSteering(joystickIndex, *joystick).y;
}

// Uses the same order as the axis queries. A joystick held in its dead zone gives true here
// although both axes are 0.
bool InputController::HasInput(int32_t joystickIndex) const {
    const CorvaneJoystick* joystick = JoystickAt(joystickIndex);
    if (!joystick) return false;
    return joystick->HasInput() || KeyAndPadSteering(joystickIndex, *joystick).SqrMagnitude() > 0;
}

// Only the on-screen joystick sets a direction; steering by key or pad does not change it.
CorvaneJoystick::JoystickDirection InputController::GetJoystickDirection(int32_t joystickIndex) const {
    const CorvaneJoystick* joystick = JoystickAt(joystickIndex);
    return joystick ? joystick->GetJoystickDirection() : CorvaneJoystick::JoystickDirection::None;
}

void InputController::EnableJoystick(int32_t joystickIndex) {
    if (CorvaneJoystick* joystick = JoystickAt(joystickIndex)) joystick->EnableJoystick();
}

// For joystick 0 this silences keys and pads as well, since they depend on its AcceptsInput.
void InputController::DisableJoystick(int32_t joystickIndex) {
    if (CorvaneJoystick* joystick = JoystickAt(joystickIndex)) joystick->DisableJoystick();
}

// Lets go only for the moment: a finger still within the tap radius takes hold again at the
// joystick's next Update that accepts input.
void InputController::ResetJoystick(int32_t joystickIndex) {
    if (CorvaneJoystick* joystick = JoystickAt(joystickIndex)) joystick->ResetJoystick();
}

}  // namespace floe
