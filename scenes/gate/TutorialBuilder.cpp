#include "scenes/gate/TutorialBuilder.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SelectionScope.h"
#include "engine/ui/Text.h"
#include "game/kit/animation/UIRectTransformScaleAnimator.h"
#include "game/kit/animation/UITextAlphaAnimator.h"
#include "game/play/input/InputController.h"
#include "game/presentation/ui/TutorialPageCheckpoint.h"
#include "game/presentation/ui/UIScrollRectSnapScroll.h"
#include "scenes/SceneStyle.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

namespace {

using K = ScreenKit;
using Checkpoint = TutorialPageCheckpoint::CheckpointType;

constexpr engine::Vector2 kCardSize{940, 1240};
constexpr engine::Vector2 kPageSize{840, 900};
constexpr float kDotSize = 36;
// Where the throw and slide pictures draw the HUD button under a finger (the page's own units).
constexpr engine::Vector2 kPracticeSpot{234, -116};

// What each page teaches; the throw and slide pages have the player tap the button in their picture.
struct PageLesson {
    const char* name;  // "Steer" names "Steer Page", "Steer Picture", ...
    const char* title;
    const char* art;
    const char* text;
    Checkpoint checkpoint;
    const char* practiceButton;  // ButtonTap pages
    // The run's keys and pad buttons for what the practice button shows count as its tap.
    std::optional<InputController::HudAction> practiceAction = std::nullopt;
};

const PageLesson kPages[] = {
    {"Steer", "STEER", "ui/tutorial_steer.svg", "Drag the joystick to walk around the floe. Give it a try!",
     Checkpoint::JoystickInput, nullptr},
    {"Snowballs", "SNOWBALLS", "ui/tutorial_pickup.svg",
     "Walk over a snowpile to scoop up snowballs. You can carry five at a time.", Checkpoint::ReadFor,
     nullptr},
    {"Throw", "THROW", "ui/tutorial_throw.svg",
     "Tap the throw button to hit a penguin. Every hit scores a point! Tap it now.", Checkpoint::ButtonTap,
     "Tutorial Throw Button", InputController::HudAction::Throw},
    {"Slide", "SLIDE", "ui/tutorial_slide.svg",
     "Tap slide to dash forward and dodge their snowballs. Try a slide!", Checkpoint::ButtonTap,
     "Tutorial Slide Button", InputController::HudAction::Slide},
    {"Danger", "DANGER", "ui/tutorial_danger.svg",
     "Keep out of the water! Cracked ice breaks a little more every time someone steps off it.",
     Checkpoint::ReadFor, nullptr},
    {"Collect", "COLLECT", "ui/tutorial_collect.svg",
     "Grab the fish and hearts that penguins drop. Spend your fish on scarves in the shop!",
     Checkpoint::ReadFor, nullptr},
};

// The animators of the pages keep going while the tutorial holds the game paused.
template <class Def>
Def OnPause(Def def) {
    def.animateOnPause = true;
    return def;
}

void BuildPage(engine::SceneObject* container, const PageLesson& lesson, float readSeconds) {
    const std::string name = lesson.name;
    engine::SceneObject* page =
        K::Rect(name + " Page", container, {K::kCenter, K::kCenter, kPageSize})->sceneObject();

    K::LabelStyle title;
    title.fontSize = 80;
    K::Label(name + " Title", page, lesson.title, {K::kCenter, K::kCenter, {780, 110}, {0, 385}}, title);

    engine::Image* picture =
        K::Picture(name + " Picture", page, lesson.art, {K::kCenter, K::kCenter, {720, 540}, {0, 55}});
    UIRectTransformScaleAnimator::Def pulse;
    pulse.animationScale = {1.025f, 1.025f};
    pulse.duration = 0.6f;
    pulse.nextAnimationDelay = 0.4f;
    picture->sceneObject()->AddComponent<UIRectTransformScaleAnimator>(OnPause(pulse));

    K::LabelStyle body;
    body.fontSize = 46;
    body.weight = engine::FontWeight::Medium;
    engine::Text* text =
        K::Label(name + " Text", page, lesson.text, {K::kCenter, K::kCenter, {780, 170}, {0, -340}}, body);
    text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);

    // A tick on the picture's corner once the page's task is done.
    engine::Image* done = K::Picture(name + " Done", page, "ui/button_round.svg",
                                     {K::kCenter, K::kCenter, {120, 120}, {320, 290}});
    K::Icon(name + " Done Icon", done->sceneObject(), "check", {K::kCenter, K::kCenter, {64, 64}, {0, 4}});

    TutorialPageCheckpoint::Def checkpoint;
    checkpoint.checkpointType = lesson.checkpoint;
    checkpoint.readSeconds = readSeconds;
    checkpoint.doneMarker = done->sceneObject();
    checkpoint.practiceAction = lesson.practiceAction;
    if (lesson.practiceButton) {
        // A pulsing ring over the button drawn in the picture: the player taps it there.
        engine::Image* ring = K::Picture(lesson.practiceButton, page, "ui/touch_ripple.svg",
                                         {K::kCenter, K::kCenter, {200, 200}, kPracticeSpot}, K::kBlue);
        ring->SetRaycastTarget(true);
        checkpoint.practiceButton = ring->sceneObject()->AddComponent<engine::Button>();
        UIRectTransformScaleAnimator::Def beckon;
        beckon.animationScale = {1.15f, 1.15f};
        beckon.duration = 0.45f;
        beckon.nextAnimationDelay = 0.3f;
        ring->sceneObject()->AddComponent<UIRectTransformScaleAnimator>(OnPause(beckon));
    } else if (lesson.checkpoint == Checkpoint::JoystickInput) {
        // Points the player at the HUD's joystick below the card.
        UITextAlphaAnimator::Def blink;
        blink.animationAlpha = 0.45f;
        blink.duration = 0.5f;
        blink.nextAnimationDelay = 0.3f;
        text->sceneObject()->AddComponent<UITextAlphaAnimator>(OnPause(blink));
    }
    page->AddComponent<TutorialPageCheckpoint>(checkpoint);
}

engine::SceneObject* BuildDot(engine::SceneObject* parent) {
    engine::Image* dot = K::Picture("Tutorial Page Selected (1)", parent, "ui/dot.svg",
                                    {K::kCenter, K::kCenter, {kDotSize, kDotSize}});
    return dot->sceneObject();
}

const engine::Prefab& DotPrefab() {
    static const engine::Prefab prefab("Tutorial Page Dot", BuildDot);
    return prefab;
}

engine::Button* StepButton(engine::SceneObject* panel, const std::string& name, K::ButtonLook look,
                           const std::string& icon, float x) {
    return K::TextButton(name, panel, look, "", icon, {K::kCenter, K::kCenter, {210, 140}, {x, -520}});
}

}  // namespace

UITutorial* TutorialBuilder::Build(engine::SceneObject* canvas, const UIAnimator::Def& animator,
                                   const TutorialBuildDef& def) {
    engine::SceneObject* screen = K::Screen("Tutorial Screen", canvas, animator);
    // The screen animator scales this frame in and out; the card inside it keeps its own fitted scale.
    engine::SceneObject* frame = K::Fill("Tutorial Frame", screen)->sceneObject();
    // The card sits between the HUD's top row and its thumb controls, shrunk to the room there, so the
    // joystick and the buttons below stay in sight and in reach on every page.
    const float room = style::kReferenceResolution.y - def.clearOfTop - def.clearOfBottom - 2 * def.gap;
    const float fit = std::clamp(room / kCardSize.y, 0.1f, 1.0f);
    engine::RectTransform* card =
        K::Panel(
            "Tutorial Panel", frame,
            {K::kTop, K::kTop, kCardSize, {0, -def.clearOfTop - def.gap - (room - kCardSize.y * fit) / 2}})
            ->rectTransform();
    card->SetLocalScale({fit, fit, 1});
    engine::SceneObject* panel = card->sceneObject();

    engine::RectTransform* view =
        K::Rect("Tutorial Page Scroll View", panel, {K::kCenter, K::kCenter, kPageSize, {0, 90}});
    view->sceneObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* container =
        K::Rect("Tutorial Page Container", view->sceneObject(), {K::kCenter, K::kCenter, kPageSize});
    for (const PageLesson& lesson : kPages)
        BuildPage(container->sceneObject(), lesson, def.readSeconds);

    engine::RectTransform* dots =
        K::Rect("Tutorial Page Index", panel, {K::kCenter, K::kCenter, {700, 60}, {0, -405}});
    engine::HorizontalLayoutGroup::Def row;
    row.spacing = 22;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    row.childControlWidth = row.childControlHeight = false;
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    dots->sceneObject()->AddComponent<engine::HorizontalLayoutGroup>(row);
    DotPrefab().Instantiate(dots->sceneObject());

    engine::Button* previous =
        StepButton(panel, "Previous Page Button", K::ButtonLook::Secondary, "chevron_left", -330);
    engine::Button* next =
        StepButton(panel, "Next Page Button", K::ButtonLook::Primary, "chevron_right", 330);
    engine::Button* play = K::TextButton("Tutorial Play Button", panel, K::ButtonLook::Primary, "PLAY",
                                         "play", {K::kCenter, K::kCenter, {380, 150}, {0, -520}}, 60);

    UITutorial::Def tutorial;
    tutorial.pauseGameplayDuringTutorial = def.pauseGameplay;
    tutorial.displayUIBackgroundDuringTutorial = def.displayUIBackground;
    tutorial.tutorialButtonDisplayType = def.buttons;
    tutorial.tutorialPageContainer = container->sceneObject();
    tutorial.tutorialPageIndexContainer = dots->sceneObject();
    tutorial.previousTutorialPageButtonGameObject = previous->sceneObject();
    tutorial.nextTutorialPageButtonGameObject = next->sceneObject();
    tutorial.playGameButtonGameObject = play->sceneObject();
    tutorial.tutorialPageIndexData = {engine::Sprite::Load("ui/dot.svg"), K::kShade, {1, 1}};
    tutorial.selectedTutorialPageIndexData = {
        engine::Sprite::Load("ui/dot_selected.svg"), K::kLight, {1.3f, 1.3f}};
    UITutorial* uiTutorial = screen->AddComponent<UITutorial>(tutorial);
    // Next has the focus and left and right turn the pages; the practice pages are done with the run's
    // own keys, which the focus leaves to the game.
    engine::SelectionScope::Def keys;
    keys.firstSelected = next->sceneObject();
    keys.mainControls = {play->sceneObject()};
    keys.previousButton = previous;
    keys.nextButton = next;
    keys.sharesKeys = true;
    screen->AddComponent<engine::SelectionScope>(keys);

    // Steps are the tutorial's, never a swipe: the scroll view only frames the pages.
    engine::ScrollRect::Def scroll;
    scroll.content = container;
    scroll.horizontal = true;
    scroll.vertical = false;
    view->sceneObject()->AddComponent<engine::ScrollRect>(scroll)->SetEnabled(false);
    UIScrollRectSnapScroll::Def pager;
    pager.previousPageButton = previous;
    pager.nextPageButton = next;
    pager.childType = UIScrollRectSnapScroll::ChildType::Image;
    pager.previousPageButtonChildImage =
        previous->sceneObject()->FindChild("Previous Page Button Icon")->GetComponent<engine::Image>();
    pager.nextPageButtonChildImage =
        next->sceneObject()->FindChild("Next Page Button Icon")->GetComponent<engine::Image>();
    view->sceneObject()->AddComponent<UIScrollRectSnapScroll>(pager);

    previous->onClick().AddListener([uiTutorial] { uiTutorial->PreviousTutorialPageUsingPreviousButton(); });
    next->onClick().AddListener([uiTutorial] { uiTutorial->NextTutorialPageUsingNextButton(); });
    play->onClick().AddListener([uiTutorial] { uiTutorial->EntireTutorialSuccessfullyComplete(); });
    return uiTutorial;
}

}  // namespace floe
