/*
 * Runs the tutorial screen: a set of pages with index dots, step buttons, a play button and
 * per-page animations. Awake gathers the pages and clones the dots; after that, page changes made
 * here end in RefreshPage, which brings dots, buttons and animations into line with the current
 * index. DisplayTutorial opens the screen and marks the tutorial as in progress, and the
 * checkpoint calls have an effect only while that mark is set. EntireTutorialSuccessfullyComplete
 * clears the mark and the saved flag, so DisplayTutorial does nothing from then on.
 */
#include "game/presentation/ui/UITutorial.h"

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/kit/animation/UIImageColorAnimator.h"
#include "game/kit/animation/UIImageSpriteAnimator.h"
#include "game/kit/animation/UIRectTransformAnchoredPositionAnimator.h"
#include "game/kit/animation/UIRectTransformDoubleScaleAnimator.h"
#include "game/kit/animation/UIRectTransformPunchScaleAnimator.h"
#include "game/kit/animation/UIRectTransformRotationAnimator.h"
#include "game/kit/animation/UIRectTransformScaleAnimator.h"
#include "game/kit/animation/UIRectTransformSizeDeltaAnimator.h"
#include "game/kit/animation/UITextAlphaAnimator.h"
#include "game/kit/animation/UITextColorAnimator.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIGame.h"
#include "game/presentation/ui/UIScrollRectSnapScroll.h"

namespace floe {

namespace {

// The animator kinds a page's animations are made of, in the order they are stopped and started.
template <class Kind, class Fn>
void ForKind(engine::SceneObject* page, Fn& fn) {
    std::vector<Kind*> animators;
    page->GetComponentsInChildren<Kind>(animators, true);
    for (Kind* animator : animators)
        fn(*animator);
}

// Hands fn the animators found under the page, one kind after another. Both stopping and starting
// go through here, so an animator class absent from this list is neither stopped nor started; a
// new kind used on a page has to be added, and must convert to TweenAnimator for the callers'
// lambdas.
template <class Fn>
void ForEachPageAnimator(engine::SceneObject* page, Fn fn) {
    if (!page) return;
    ForKind<UIImageColorAnimator>(page, fn);
    ForKind<UIImageSpriteAnimator>(page, fn);
    ForKind<UIRectTransformAnchoredPositionAnimator>(page, fn);
    ForKind<UIRectTransformDoubleScaleAnimator>(page, fn);
    ForKind<UIRectTransformPunchScaleAnimator>(page, fn);
    ForKind<UIRectTransformRotationAnimator>(page, fn);
    ForKind<UIRectTransformScaleAnimator>(page, fn);
    ForKind<UIRectTransformSizeDeltaAnimator>(page, fn);
    ForKind<UITextAlphaAnimator>(page, fn);
    ForKind<UITextColorAnimator>(page, fn);
}

// Null when there is no save controller, so callers have to test the result.
SaveGameData* Saved() {
    SaveGameController* save = SaveGameController::Instance();
    return save ? &save->SaveGameData() : nullptr;
}

void SetPauseButton(bool interactable) {
    if (UIController* ui = UIController::Instance())
        if (floe::UIGame* game = ui->UIGame()) game->SetPauseButtonInteractableState(interactable);
}

}  // namespace

UITutorial::UITutorial(const Def& def)
    : UIScreen(UIType::Tutorial),
      _tutorialEnabled(def.tutorialEnabled),
      _pauseGameplayDuringTutorial(def.pauseGameplayDuringTutorial),
      _displayUIBackgroundDuringTutorial(def.displayUIBackgroundDuringTutorial),
      _displayTutorialPageIndex(def.displayTutorialPageIndex),
      _tutorialButtonDisplayType(def.tutorialButtonDisplayType),
      _tutorialPageContainer(def.tutorialPageContainer),
      _tutorialPageIndexContainer(def.tutorialPageIndexContainer),
      _previousTutorialPageButtonGameObject(def.previousTutorialPageButtonGameObject),
      _nextTutorialPageButtonGameObject(def.nextTutorialPageButtonGameObject),
      _playGameButtonGameObject(def.playGameButtonGameObject),
      _tutorialPageIndexData(def.tutorialPageIndexData),
      _selectedTutorialPageIndexData(def.selectedTutorialPageIndexData) {}

// Ignores null, which lets a scene leave out optional parts such as a button or the dot container.
void UITutorial::SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

void UITutorial::Awake() {
    UIScreen::Awake();
    _tutorialPageUIScrollRectSnapScroll = GetComponentInChildren<UIScrollRectSnapScroll>(true);
    SetupTutorial();
}

void UITutorial::Start() {
    if (_tutorialPageContainer && _tutorialPageContainer->rectTransform())
        _tutorialPageContainer->rectTransform()->SetSizeDelta({0, 0});
}

void UITutorial::SetupTutorial() {
    // Pages are taken in child order, and a page's position in this list is its page number
    // everywhere below.
    _tutorialPageList.clear();
    if (_tutorialPageContainer)
        for (engine::SceneObject* page : _tutorialPageContainer->children())
            _tutorialPageList.push_back(page);
    if (_tutorialPageList.size() <= 1) {
        SetActive(_tutorialPageIndexContainer, false);
        SetPageButtons(false, false);
    } else {
        SetActive(_tutorialPageIndexContainer, true);
    }
    // Index and page count have to be set before the rest of the setup: the clone loop reads the
    // count and RefreshDots reads the index.
    _currentTutorialPageIndex = 0;
    _maxTutorialPages = static_cast<int>(_tutorialPageList.size());

    _tutorialPageIndexArray.clear();
    if (_tutorialPageIndexContainer && _tutorialPageIndexContainer->firstChild()) {
        engine::SceneObject* dot = _tutorialPageIndexContainer->firstChild();
        // The existing first child serves as the dot of the first page, so counting starts at 1.
        // Four pages give three copies, "Tutorial Page Selected (2)" to "(4)", and four dots in
        // all.
        for (int i = 1; i < _maxTutorialPages; ++i) {
            engine::SceneObject* copy = engine::Instantiate(dot, _tutorialPageIndexContainer);
            if (!copy) break;  // logged by Instantiate: the template was not built from a prefab
            copy->SetName("Tutorial Page Selected (" + std::to_string(i + 1) + ")");
            copy->SetAsLastSibling();
        }
        // RefreshDots indexes this array by page number, so each dot is expected to bring exactly
        // one Image, in page order.
        _tutorialPageIndexContainer->GetComponentsInChildren<engine::Image>(_tutorialPageIndexArray, true);
    }
    RefreshDots();
    // Pages stay still until RefreshPage starts the animations of the current one.
    StopAllTutorialPageAnimations();
}

void UITutorial::RefreshDots() {
    auto apply = [](engine::Image* dot, const TutorialPageIndexData& look) {
        dot->SetSprite(look.Sprite);
        dot->SetColor(look.Color);
        dot->transform().SetLocalScale({look.Scale.x, look.Scale.y, 1});
    };
    // All dots get the plain look before the current one is marked, so there is no need to
    // remember which was marked before. When the index has no dot, as with an empty container, all
    // stay plain.
    for (engine::Image* dot : _tutorialPageIndexArray)
        apply(dot, _tutorialPageIndexData);
    if (_currentTutorialPageIndex >= 0 &&
        _currentTutorialPageIndex < static_cast<int>(_tutorialPageIndexArray.size()))
        apply(_tutorialPageIndexArray[static_cast<size_t>(_currentTutorialPageIndex)],
              _selectedTutorialPageIndexData);
}

void UITutorial::SetPageButtons(bool previous, bool next) {
    // A single page has nothing to step to.
    const bool paged = _tutorialPageList.size() > 1;
    SetActive(_previousTutorialPageButtonGameObject, previous && paged);
    SetActive(_nextTutorialPageButtonGameObject, next && paged);
}

// Call this after the index and the pager have moved: the dots follow the index, while the play
// button asks the pager whether it is on the last page.
void UITutorial::RefreshPage() {
    if (_displayTutorialPageIndex && _maxTutorialPages > 1) {
        SetActive(_tutorialPageIndexContainer, true);
        RefreshDots();
    } else {
        SetActive(_tutorialPageIndexContainer, false);
    }
    switch (_tutorialButtonDisplayType) {
        case TutorialButtonDisplayType::AlwaysBothButtons:
            SetPageButtons(true, true);
            DisplayPlayGameButtonOnLastTutorialPage();
            break;
        case TutorialButtonDisplayType::AlwaysNextButton:
            SetPageButtons(false, true);
            DisplayPlayGameButtonOnLastTutorialPage();
            break;
        // These modes hold the buttons back until the page's checkpoint is met. Each refresh hides
        // them again, and TutorialCheckpointComplete brings them out.
        case TutorialButtonDisplayType::WhenCompleteBothButtons:
        case TutorialButtonDisplayType::WhenCompleteNextButton:
            SetPageButtons(false, false);
            SetPlayGameButtonGameObjectState(false);
            break;
    }
    // Stopping covers all pages, so the page just left goes quiet, and the current page's
    // animators are stopped before being started again.
    StopAllTutorialPageAnimations();
    StartAnimationsCurrentTutorialPage();
}

void UITutorial::DisplayPlayGameButtonOnLastTutorialPage() {
    // The pager's answer takes precedence when there is one. Otherwise the index decides: with
    // three pages, index 2 gives 3 >= 3 and the button shows, while index 1 gives 2 >= 3 and it
    // stays hidden.
    const bool last = _tutorialPageUIScrollRectSnapScroll
                          ? _tutorialPageUIScrollRectSnapScroll->OnLastPage()
                          : _currentTutorialPageIndex + 1 >= _maxTutorialPages;
    SetPlayGameButtonGameObjectState(last);
}

void UITutorial::SetPlayGameButtonGameObjectState(bool state) {
    SetActive(_playGameButtonGameObject, state);
}

void UITutorial::StopAllTutorialPageAnimations() {
    for (engine::SceneObject* page : _tutorialPageList)
        ForEachPageAnimator(page, [](TweenAnimator& a) { a.StopAnimation(); });
}

void UITutorial::StartAnimationsCurrentTutorialPage() {
    // The index is 0 even when there are no pages, so this test also covers the empty list.
    if (_currentTutorialPageIndex < 0 ||
        _currentTutorialPageIndex >= static_cast<int>(_tutorialPageList.size()))
        return;
    ForEachPageAnimator(_tutorialPageList[static_cast<size_t>(_currentTutorialPageIndex)],
                        [](TweenAnimator& a) { a.StartAnimation(); });
}

void UITutorial::DisplayTutorial() {
    SaveGameData* saved = Saved();
    // The designer's switch and the saved flag must both be on, and without a save controller the
    // tutorial is not shown at all.
    if (!_tutorialEnabled || !saved || !saved->TutorialEnabled) return;
    SetPlayGameButtonGameObjectState(false);
    if (UIController* ui = UIController::Instance()) ui->DisplayUITutorial();
    SetTutorialInProgress();
}

void UITutorial::SetTutorialInProgress() {
    // From here on the checkpoint calls and the completion call take effect; before this they
    // return at once.
    _tutorialInProgress = true;
    SetPauseButton(false);
}

// The caller's background argument is ignored in favour of the tutorial's own setting.
void UITutorial::Display(bool) {
    DisplayProtocol(_displayUIBackgroundDuringTutorial);
    if (_pauseGameplayDuringTutorial)
        if (GameController* game = GameController::Instance()) game->PauseGame();
    FirstTutorialPage();
}

void UITutorial::Hide(bool hideUIBackground) {
    HideProtocol(hideUIBackground);
    // Tests the same setting as Display, so hiding resumes the game only where showing paused it.
    if (_pauseGameplayDuringTutorial)
        if (GameController* game = GameController::Instance()) game->ResumeGame();
    StopAllTutorialPageAnimations();
    FirstTutorialPage();
}

void UITutorial::FirstTutorialPage() {
    _currentTutorialPageIndex = 0;
    // The pager moves before RefreshPage, which would otherwise judge the last page by the old
    // position.
    if (_tutorialPageUIScrollRectSnapScroll) _tutorialPageUIScrollRectSnapScroll->FirstPageNoAnimation();
    _tutorialCheckpointIsComplete = false;
    RefreshPage();
}

void UITutorial::PreviousTutorialPageUsingPreviousButton() {
    StepPage(-1);
}

void UITutorial::NextTutorialPageUsingNextButton() {
    StepPage(1);
}

void UITutorial::StepPage(int step) {
    const int target = _currentTutorialPageIndex + step;
    // With three pages, a step of 1 from index 2 gives target 3 and returns here, before the click
    // sound and with the checkpoint state kept.
    if (target < 0 || target >= _maxTutorialPages) return;  // the page buttons never step off the pages
    _tutorialCheckpointIsComplete = false;
    _currentTutorialPageIndex = target;
    UIController::PlayButtonClick();
    if (_tutorialPageUIScrollRectSnapScroll) {
        // The pager counts its own page, so its target is worked out and range-checked separately;
        // SetPageNoAnimation accepts only an existing page.
        const int page = _tutorialPageUIScrollRectSnapScroll->CurrentPage() + step;
        if (page >= 0 && page < _tutorialPageUIScrollRectSnapScroll->PageCount())
            _tutorialPageUIScrollRectSnapScroll->SetPageNoAnimation(page);
    }
    RefreshPage();
}

// In the Always modes the step buttons are left as they are and only the play button is
// reconsidered. In the WhenComplete modes the step buttons appear too, though SetPageButtons still
// keeps them hidden when there is a single page.
void UITutorial::TutorialCheckpointComplete() {
    if (!_tutorialInProgress) return;
    _tutorialCheckpointIsComplete = true;
    switch (_tutorialButtonDisplayType) {
        case TutorialButtonDisplayType::WhenCompleteBothButtons:
            SetPageButtons(true, true);
            break;
        case TutorialButtonDisplayType::WhenCompleteNextButton:
            SetPageButtons(false, true);
            break;
        default:
            break;
    }
    DisplayPlayGameButtonOnLastTutorialPage();
}

void UITutorial::TutorialCheckpointNotComplete() {
    if (!_tutorialInProgress) return;
    _tutorialCheckpointIsComplete = false;
    if (_tutorialButtonDisplayType == TutorialButtonDisplayType::WhenCompleteBothButtons ||
        _tutorialButtonDisplayType == TutorialButtonDisplayType::WhenCompleteNextButton)
        SetPageButtons(false, false);
    // Applies in all modes, so the play button goes away even on the last page until a checkpoint
    // is completed or the page is refreshed.
    SetPlayGameButtonGameObjectState(false);
}

// Shows the button on whatever page is current, without the last-page test.
void UITutorial::DisplayPlayGameButton() {
    if (!_tutorialInProgress) return;
    SetPlayGameButtonGameObjectState(true);
}

void UITutorial::EntireTutorialSuccessfullyComplete() {
    if (!_tutorialInProgress) return;
    // Cleared first, so a repeated call returns at the check above and does not hide the screen or
    // save again.
    _tutorialInProgress = false;
    _tutorialCheckpointIsComplete = false;
    SetPauseButton(true);
    if (UIController* ui = UIController::Instance()) ui->UIHide();
    // Comes after UIHide because hiding this screen rewinds through RefreshPage, which in the
    // Always modes would show the button again for a one-page tutorial.
    SetPlayGameButtonGameObjectState(false);
    if (SaveGameController* save = SaveGameController::Instance()) {
        // DisplayTutorial reads this flag, and saving straight away keeps the tutorial from
        // returning in a later session.
        save->SaveGameData().TutorialEnabled = false;
        save->SaveGame();
    }
}

}  // namespace floe
