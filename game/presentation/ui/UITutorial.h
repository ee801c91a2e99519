#pragma once
// The paged tutorial that opens over the game HUD at the start of a run while the saved tutorial setting
// is on. Each page is an object with its own tween animators; the pages sit in a snap-scrolling page view
// and are stepped with previous and next buttons, a row of dots marks the current page, and the play
// button (on the last page) ends the tutorial and switches the saved setting off. Scene elements on the
// pages report the page's checkpoint as completed or undone; in the WhenComplete modes the page buttons
// appear only once it is complete. While it shows, the game is paused by default and the HUD's pause
// button is disabled; the back key and background taps do nothing (the screen controller's rule).
//
// A screen of the screen protocol (Tutorial). The page buttons are best made the page view's own page
// buttons, whose check disables them on the first and last pages, so a step never leaves the pages.

#include <cstdint>
#include <vector>

#include "game/presentation/ui/TutorialPageIndexData.h"
#include "game/presentation/ui/UIScreen.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace floe {

class UIScrollRectSnapScroll;

class UITutorial final : public UIScreen {
  public:
    enum class TutorialButtonDisplayType : int32_t {
        AlwaysBothButtons = 0,
        AlwaysNextButton = 1,
        WhenCompleteBothButtons = 2,
        WhenCompleteNextButton = 3,
    };

    struct Def {
        bool tutorialEnabled = true;  // master switch
        bool pauseGameplayDuringTutorial = true;
        bool displayUIBackgroundDuringTutorial = true;
        bool displayTutorialPageIndex = true;  // the dots
        TutorialButtonDisplayType tutorialButtonDisplayType = TutorialButtonDisplayType::AlwaysBothButtons;
        engine::SceneObject* tutorialPageContainer = nullptr;  // one child per page, in order
        // Holds one template dot, built from a prefab; the others are cloned from it.
        engine::SceneObject* tutorialPageIndexContainer = nullptr;
        engine::SceneObject* previousTutorialPageButtonGameObject = nullptr;
        engine::SceneObject* nextTutorialPageButtonGameObject = nullptr;
        engine::SceneObject* playGameButtonGameObject = nullptr;
        TutorialPageIndexData tutorialPageIndexData;
        TutorialPageIndexData selectedTutorialPageIndexData;
    };
    UITutorial() : UITutorial(Def{}) {}
    explicit UITutorial(const Def& def);

    // The argument is ignored: the background follows displayUIBackgroundDuringTutorial.
    void Display(bool displayUIBackground) override;
    void Hide(bool hideUIBackground) override;

    // Called by the HUD's display: opens the tutorial when both switches are on.
    void DisplayTutorial();
    void FirstTutorialPage();
    void PreviousTutorialPageUsingPreviousButton();
    void NextTutorialPageUsingNextButton();
    // Called by scene elements on the pages; ignored while no tutorial is in progress.
    void TutorialCheckpointComplete();
    void TutorialCheckpointNotComplete();
    void DisplayPlayGameButton();
    // The play button's handler.
    void EntireTutorialSuccessfullyComplete();
    void SetTutorialEnabled(bool value) { _tutorialEnabled = value; }

    bool TutorialEnabled() const { return _tutorialEnabled; }
    bool PauseGameplayDuringTutorial() const { return _pauseGameplayDuringTutorial; }
    bool DisplayUIBackgroundDuringTutorial() const { return _displayUIBackgroundDuringTutorial; }
    TutorialButtonDisplayType ButtonDisplayType() const { return _tutorialButtonDisplayType; }
    engine::SceneObject* TutorialPageContainer() const { return _tutorialPageContainer; }
    engine::SceneObject* TutorialPageIndexContainer() const { return _tutorialPageIndexContainer; }
    engine::SceneObject* PreviousButtonGameObject() const { return _previousTutorialPageButtonGameObject; }
    engine::SceneObject* NextButtonGameObject() const { return _nextTutorialPageButtonGameObject; }
    engine::SceneObject* PlayGameButtonGameObject() const { return _playGameButtonGameObject; }
    UIScrollRectSnapScroll* PageScrollRectSnapScroll() const { return _tutorialPageUIScrollRectSnapScroll; }
    bool TutorialInProgress() const { return _tutorialInProgress; }
    bool TutorialCheckpointIsComplete() const { return _tutorialCheckpointIsComplete; }
    int MaxTutorialPages() const { return _maxTutorialPages; }
    int CurrentTutorialPageIndex() const { return _currentTutorialPageIndex; }
    const std::vector<engine::SceneObject*>& TutorialPages() const { return _tutorialPageList; }
    const std::vector<engine::Image*>& TutorialPageIndexImages() const { return _tutorialPageIndexArray; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    void SetupTutorial();
    void RefreshDots();
    void RefreshPage();
    void StepPage(int step);
    void StartAnimationsCurrentTutorialPage();
    void StopAllTutorialPageAnimations();
    void DisplayPlayGameButtonOnLastTutorialPage();
    void SetPlayGameButtonGameObjectState(bool state);
    void SetTutorialInProgress();
    void SetPageButtons(bool previous, bool next);
    static void SetActive(engine::SceneObject* object, bool active);

    bool _tutorialEnabled;
    bool _pauseGameplayDuringTutorial;
    bool _displayUIBackgroundDuringTutorial;
    bool _displayTutorialPageIndex;
    TutorialButtonDisplayType _tutorialButtonDisplayType;
    engine::SceneObject* _tutorialPageContainer;
    engine::SceneObject* _tutorialPageIndexContainer;
    engine::SceneObject* _previousTutorialPageButtonGameObject;
    engine::SceneObject* _nextTutorialPageButtonGameObject;
    engine::SceneObject* _playGameButtonGameObject;
    TutorialPageIndexData _tutorialPageIndexData;
    TutorialPageIndexData _selectedTutorialPageIndexData;
    UIScrollRectSnapScroll* _tutorialPageUIScrollRectSnapScroll = nullptr;
    bool _tutorialInProgress = false;
    bool _tutorialCheckpointIsComplete = false;
    int _maxTutorialPages = 1;
    int _currentTutorialPageIndex = 0;
    std::vector<engine::SceneObject*> _tutorialPageList;
    std::vector<engine::Image*> _tutorialPageIndexArray;
};

}  // namespace floe
