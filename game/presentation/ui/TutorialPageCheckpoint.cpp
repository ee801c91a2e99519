/*
 * Watches one tutorial page and tells the tutorial when its checkpoint is met. Awake finds the
 * tutorial and the page number; Update then restarts the checkpoint whenever the page becomes
 * current and runs the test for its type until Report is called. _reported prevents a second
 * report in the same visit, and _tapped carries a tap from the click listener to the next Update.
 */
#include "game/presentation/ui/TutorialPageCheckpoint.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/play/input/InputController.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UITutorial.h"

namespace floe {

TutorialPageCheckpoint::TutorialPageCheckpoint(const Def& def)
    : _checkpointType(def.checkpointType),
      _practiceButton(def.practiceButton),
      _practiceAction(def.practiceAction),
      _readSeconds(def.readSeconds),
      _joystickIndex(def.joystickIndex),
      _doneMarker(def.doneMarker) {}

void TutorialPageCheckpoint::Awake() {
    _tutorial = GetComponentInParent<UITutorial>();
    if (_tutorial && _tutorial->TutorialPageContainer()) {
        // Climbs until the parent is the page container: the object reached is the page, however
        // deep this element is nested, and its sibling index is the page number. Without such an
        // ancestor _pageIndex stays -1 and OnCurrentPage is always false.
        for (engine::SceneObject* o = sceneObject(); o; o = o->parent())
            if (o->parent() == _tutorial->TutorialPageContainer()) {
                _pageIndex = o->GetSiblingIndex();
                break;
            }
    }
    SetDone(false);
    if (_practiceButton)
        _practiceButton->onClick().AddListener([this] {
            if (OnCurrentPage()) _tapped = true;
        });
}

bool TutorialPageCheckpoint::OnCurrentPage() const {
    UIController* ui = UIController::Instance();
    return _tutorial && _pageIndex >= 0 && _tutorial->TutorialInProgress() && ui &&
           ui->ActiveUI() == UIType::Tutorial && _tutorial->CurrentTutorialPageIndex() == _pageIndex;
}

void TutorialPageCheckpoint::Update() {
    const bool current = OnCurrentPage();
    // A new visit (or the tutorial reopened) starts the page afresh, as the tutorial does.
    if (current && (!_wasCurrent || (_reported && !_tutorial->TutorialCheckpointIsComplete()))) {
        _reported = false;
        _shownSeconds = 0;
        _tapped = false;
        SetDone(false);
    }
    // Stored before the early return, so that leaving the page is recorded and the next visit
    // counts as new.
    _wasCurrent = current;
    if (!current || _reported) return;
    switch (_checkpointType) {
        case CheckpointType::JoystickInput:
            if (JoystickUsable()) {
                // JoystickUsable has already ruled out a null input controller.
                if (InputController::Instance()->HasInput(_joystickIndex)) Report();
                break;
            }
            [[fallthrough]];
        case CheckpointType::ReadFor:
            _shownSeconds += engine::Time::unscaledDeltaTime();
            // With _readSeconds at 0 the checkpoint completes in the first Update on the page.
            if (_shownSeconds >= _readSeconds) Report();
            break;
        case CheckpointType::ButtonTap:
            if (_tapped || (_practiceAction && InputController::ActionKeyDown(*_practiceAction))) Report();
            break;
    }
}

bool TutorialPageCheckpoint::JoystickUsable() const {
    InputController* input = InputController::Instance();
    if (!input) return false;
    const std::vector<CorvaneJoystick*>& joysticks = input->ActiveJoystickList();
    // An index outside the active list gives no joystick, except that 0 falls back to the primary
    // one. With two joysticks, index 2 gives null and the page uses the read timer.
    const CorvaneJoystick* joystick =
        _joystickIndex >= 0 && _joystickIndex < static_cast<int32_t>(joysticks.size())
            ? joysticks[static_cast<size_t>(_joystickIndex)]
            : (_joystickIndex == 0 ? input->PrimaryJoystick() : nullptr);
    const JoystickConfiguration* config = joystick ? joystick->Configuration() : nullptr;
    return config &&
           config->HasFlag(JoystickConfiguration::JoystickConfigurationFlags::AllowInputDuringTutorial);
}

// Called only from Update after OnCurrentPage has held, so _tutorial is not null here.
void TutorialPageCheckpoint::Report() {
    _reported = true;
    SetDone(true);
    _tutorial->TutorialCheckpointComplete();
}

void TutorialPageCheckpoint::SetDone(bool done) {
    if (_doneMarker) _doneMarker->SetActive(done);
}

}  // namespace floe
