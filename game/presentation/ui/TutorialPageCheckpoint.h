#pragma once
// A scene element on a tutorial page that reports the page's checkpoint: complete once the player has
// done what the page teaches. It acts only while its page is the tutorial's current page, and again on
// every visit (stepping to a page resets its checkpoint).
//
//   JoystickInput  complete once joystick 0 (or the keys and pad that steer it) gives input; when the
//                  joystick cannot take input during the tutorial (no input facade, or a joystick
//                  without AllowInputDuringTutorial) it counts as ReadFor, so the page never locks
//   ButtonTap      complete when the page's practice button is tapped, or the keys and pad buttons that
//                  do what it shows in a run are pressed
//   ReadFor        complete after the page has been shown for `readSeconds` of real time
//
// Real time throughout, since the tutorial pauses the game.

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "game/play/input/InputController.h"

namespace engine {
class Button;
}

namespace floe {

class UITutorial;

class TutorialPageCheckpoint final : public engine::Component {
  public:
    enum class CheckpointType : int32_t { JoystickInput = 0, ButtonTap = 1, ReadFor = 2 };
    struct Def {
        CheckpointType checkpointType = CheckpointType::ReadFor;
        engine::Button* practiceButton = nullptr;  // ButtonTap
        // ButtonTap: the HUD action whose keys and pad buttons count as the tap; none when unset.
        std::optional<InputController::HudAction> practiceAction;
        float readSeconds = 1.5f;   // ReadFor
        int32_t joystickIndex = 0;  // JoystickInput
        // Shown while the checkpoint is complete (a tick on the page); optional.
        engine::SceneObject* doneMarker = nullptr;
    };
    TutorialPageCheckpoint() : TutorialPageCheckpoint(Def{}) {}
    explicit TutorialPageCheckpoint(const Def& def);

    CheckpointType Type() const { return _checkpointType; }
    // The page this element sits on (its ancestor among the tutorial's pages), or -1.
    int PageIndex() const { return _pageIndex; }
    bool Reported() const { return _reported; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool OnCurrentPage() const;
    bool JoystickUsable() const;
    void Report();
    void SetDone(bool done);

    CheckpointType _checkpointType;
    engine::Button* _practiceButton;
    std::optional<InputController::HudAction> _practiceAction;
    float _readSeconds;
    int32_t _joystickIndex;
    engine::SceneObject* _doneMarker;
    UITutorial* _tutorial = nullptr;
    int _pageIndex = -1;
    bool _wasCurrent = false;
    bool _reported = false;
    float _shownSeconds = 0;
    bool _tapped = false;
};

}  // namespace floe
