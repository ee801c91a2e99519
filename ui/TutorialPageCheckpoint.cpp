#include "ui/TutorialPageCheckpoint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "ui/UIController.h"
#include "ui/UITutorial.h"

namespace floe {

TutorialPageCheckpoint::TutorialPageCheckpoint(const Def& def)
    : _checkpointType(def.checkpointType),
      _practiceButton(def.practiceButton),
      _readSeconds(def.readSeconds),
      _joystickIndex(def.joystickIndex) {}

void TutorialPageCheckpoint::Awake() {
    _tutorial = GetComponentInParent<UITutorial>();
    if (_tutorial && _tutorial->TutorialPageContainer()) {
        for (engine::SceneObject* o = sceneObject(); o; o = o->parent())
            if (o->parent() == _tutorial->TutorialPageContainer()) {
                _pageIndex = o->GetSiblingIndex();
                break;
            }
    }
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
    }
    _wasCurrent = current;
    if (!current || _reported) return;
    switch (_checkpointType) {
        case CheckpointType::JoystickInput:
            // The input facade's HasInput(_joystickIndex) decides here once it is in the game.
            break;
        case CheckpointType::ButtonTap:
            if (_tapped) Report();
            break;
        case CheckpointType::ReadFor:
            _shownSeconds += engine::Time::unscaledDeltaTime();
            if (_shownSeconds >= _readSeconds) Report();
            break;
    }
}

void TutorialPageCheckpoint::Report() {
    _reported = true;
    _tutorial->TutorialCheckpointComplete();
}

}  // namespace floe
