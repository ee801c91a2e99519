#pragma once
// The one place gameplay asks for steering. It owns the joysticks in use (one, or two in dual mode) and
// answers every query by joystick index; index 0 is the primary joystick, index 1 the secondary one.
//
// Index 0 also answers from the keys and pad buttons bound to steering and from game controllers' left
// stick, under the joystick's own rules: only while the joystick accepts input, and the on-screen
// joystick wins while it is held, then the bound keys and buttons, then a stick. Keys and pad buttons
// bound to throw, slide and pause press the HUD's own buttons, so those buttons' interactable state and
// whatever covers them on screen decide, exactly as for a tap. Escape stays the back key of the screen
// stack, which pauses a run by itself.
//
// It owns the player's control bindings (ControlBindings), read from the controls file when it wakes
// and written back whenever the Controls page changes them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/kit/types/GameEnums.h"
#include "game/play/input/ControlBindings.h"
#include "game/play/input/CorvaneJoystick.h"
#include "game/play/input/JoystickConfiguration.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace floe {

class InputController final : public engine::Singleton<InputController> {
  public:
    enum class JoystickMode : int32_t { Unassigned = 0, SingleJoystick = 1, DualJoystick = 2 };
    enum class JoystickCopyMode : int32_t { PrimaryToSecondary = 0, SecondaryToPrimary = 1 };
    // What the HUD's buttons do, for the keys and pad buttons that do it too.
    enum class HudAction : int32_t { Throw = 0, Slide = 1, Pause = 2 };

    // What the joysticks read from the screens, wired by the scene builders; empty: no screens.
    struct Links {
        std::function<std::optional<UIType>()> activeUI;  // nullopt: no screen controller yet
        std::function<float()> uiCanvasScaleFactor;       // screen pixels per unit of the UI canvas
    };

    struct Def {
        JoystickMode joystickMode = JoystickMode::Unassigned;
        engine::RectTransform* joystickContainer = nullptr;
        CorvaneJoystick* primaryJoystick = nullptr;
        CorvaneJoystick* secondaryJoystick = nullptr;
        // Kept for designers; each joystick uses the record it holds itself.
        JoystickConfiguration primaryJoystickConfiguration;
        JoystickConfiguration secondaryJoystickConfiguration;
        // The HUD's buttons that keys and pad buttons press (may be set later with SetHudButtons).
        engine::Button* throwButton = nullptr;
        engine::Button* slideButton = nullptr;
        engine::Button* pauseButton = nullptr;
        // Fraction of the pad stick's travel that reads as no push.
        float gamepadDeadZone = 0.2f;
        // Where the player's controls are kept (ControlsFile); empty: the defaults, never written.
        std::string controlsFile;
        Links links;
    };
    InputController() : InputController(Def{}) {}
    explicit InputController(Def def);

    Links& links() { return _links; }

    float GetXAxis(int32_t joystickIndex) const;
    float GetYAxis(int32_t joystickIndex) const;
    bool HasInput(int32_t joystickIndex) const;
    CorvaneJoystick::JoystickDirection GetJoystickDirection(int32_t joystickIndex) const;
    void EnableJoystick(int32_t joystickIndex);
    void DisableJoystick(int32_t joystickIndex);
    void ResetJoystick(int32_t joystickIndex);

    void SetHudButtons(engine::Button* throwButton, engine::Button* slideButton, engine::Button* pauseButton);
    // Whether a key or pad button of the action went down this frame, whatever it reaches on screen (the
    // tutorial's practice pages count them).
    static bool ActionKeyDown(HudAction action);

    // The controls in use: the instance's, or the defaults when there is none.
    static const ControlBindings& CurrentBindings();
    const ControlBindings& Bindings() const { return _controlBindings; }
    // Takes the new controls at once and writes them to the controls file; false when the file could not
    // be written (logged; the new controls still hold for this session).
    bool SetBindings(const ControlBindings& bindings);
    const std::string& ControlsFilePath() const { return _controlsFile; }

    JoystickMode CurrentJoystickMode() const { return _joystickMode; }
    engine::RectTransform* JoystickContainer() const { return _joystickContainer; }
    CorvaneJoystick* PrimaryJoystick() const { return _primaryJoystick; }
    CorvaneJoystick* SecondaryJoystick() const { return _secondaryJoystick; }
    const JoystickConfiguration& PrimaryJoystickConfiguration() const {
        return _primaryJoystickConfiguration;
    }
    const JoystickConfiguration& SecondaryJoystickConfiguration() const {
        return _secondaryJoystickConfiguration;
    }
    // Filled on the facade's first frame.
    const std::vector<CorvaneJoystick*>& ActiveJoystickList() const { return _activeJoystickList; }
    engine::Button* ThrowButton() const { return _throwButton; }
    engine::Button* SlideButton() const { return _slideButton; }
    engine::Button* PauseButton() const { return _pauseButton; }
    float GamepadDeadZone() const { return _gamepadDeadZone; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    // The joystick at `index`, or nullptr (logged the first time) when the index is not in the list.
    CorvaneJoystick* JoystickAt(int32_t index) const;
    // Keyboard, then pad, for the primary joystick while it accepts input.
    engine::Vector2 KeyAndPadSteering(int32_t index, const CorvaneJoystick& joystick) const;

    JoystickMode _joystickMode;
    engine::RectTransform* _joystickContainer;
    CorvaneJoystick* _primaryJoystick;
    CorvaneJoystick* _secondaryJoystick;
    JoystickConfiguration _primaryJoystickConfiguration;
    JoystickConfiguration _secondaryJoystickConfiguration;
    std::vector<CorvaneJoystick*> _activeJoystickList;
    engine::Button* _throwButton;
    engine::Button* _slideButton;
    engine::Button* _pauseButton;
    float _gamepadDeadZone;
    std::string _controlsFile;
    ControlBindings _controlBindings;
    mutable bool _badIndexLogged = false;
    Links _links;
};

}  // namespace floe
