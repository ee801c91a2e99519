/*
 * Tests the tutorial in two ways: with small tutorials of a chosen length and button mode, and
 * with the game's own six pages. A test starts on the HUD, and opening the tutorial puts it on top
 * and stops game time. Completing a page's checkpoint brings out the buttons that a mode holds
 * back, and stepping moves the tutorial's index and the pager's page together. BuildSmall needs a
 * scene from BuildOnHud, because it adds its screen to that canvas and replaces the tutorial the
 * controller knows. Hiding the tutorial or playing it to the end returns to the HUD with time
 * running again.
 */
#include <gtest/gtest.h>

#include "game/play/game_flow/SaveGameController.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/kit/animation/UIRectTransformScaleAnimator.h"
#include "game/presentation/ui/UIAnimator.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIScrollRectSnapScroll.h"
#include "game/presentation/ui/UITutorial.h"
#include "tests/game/presentation/ui_gate/GateFixture.h"

namespace {

using engine::SceneObject;
using floe::UITutorial;
using floe::UIType;
using Mode = UITutorial::TutorialButtonDisplayType;

// A bare image with no sprite; the tutorial gives it the selected or the plain dot.
engine::SceneObject* BuildDot(engine::SceneObject* parent) {
    SceneObject* dot = SceneObject::CreateWithRect("Dot", parent);
    dot->AddComponent<engine::Image>();
    return dot;
}
const engine::Prefab kDot("Dot", BuildDot);

class TutorialTest : public floe::test::GateFixture {
  protected:
    // The game scene with a player past the gate whose tutorial is still on, on the HUD.
    // The HUD on top with the tutorial switched on, but not yet opened (the HUD's display opens the
    // tutorial itself when the switch is on, so it is turned on after).
    void BuildOnHud() {
        Options options;
        options.prepare = [this] { WriteSave([](floe::SaveGameData& d) { d.TutorialEnabled = false; }); };
        Build(options);
        ui().DisplayUIGame();
        floe::SaveGameController::Instance()->SaveGameData().TutorialEnabled = true;
    }

    // A small tutorial of `pages` pages, each with a pulsing picture, in place of the game's.
    struct Small {
        UITutorial* tutorial = nullptr;
        floe::UIScrollRectSnapScroll* snap = nullptr;
        SceneObject* previous = nullptr;
        SceneObject* next = nullptr;
        SceneObject* play = nullptr;
        SceneObject* dots = nullptr;
        // One per page, in page order, so that a test can tell which page is animating.
        std::vector<floe::UIRectTransformScaleAnimator*> pulses;
    };
    Small BuildSmall(int pages, Mode mode) {
        engine::Engine::ConstructionScope building;
        Small s;
        // Placed on the game's canvas, so the controller can show it like its own screens.
        SceneObject* screen = SceneObject::CreateWithRect("Small Tutorial", _screens.canvas->sceneObject());
        screen->rectTransform()->Stretch();
        screen->AddComponent<floe::UIAnimator>();
        SceneObject* panel = SceneObject::CreateWithRect("Small Panel", screen);
        SceneObject* view = SceneObject::CreateWithRect("Small View", panel);
        view->rectTransform()->SetSizeDelta({400, 400});
        SceneObject* content = SceneObject::CreateWithRect("Small Pages", view);
        for (int i = 0; i < pages; ++i) {
            SceneObject* page = SceneObject::CreateWithRect("Small Page " + std::to_string(i), content);
            page->rectTransform()->SetSizeDelta({400, 400});
            page->AddComponent<engine::Image>();
            floe::UIRectTransformScaleAnimator::Def pulse;
            // Opening the tutorial sets the time scale to 0, and a pulse that followed game time
            // would stand still.
            pulse.animateOnPause = true;
            s.pulses.push_back(page->AddComponent<floe::UIRectTransformScaleAnimator>(pulse));
        }
        s.dots = SceneObject::CreateWithRect("Small Dots", panel);
        // A single dot is made here whatever the number of pages. The tutorial provides the
        // others: with three pages it ends up with three dot images.
        kDot.Instantiate(s.dots);
        auto button = [&](const char* name) {
            SceneObject* o = SceneObject::CreateWithRect(name, panel);
            o->AddComponent<engine::Image>();
            o->AddComponent<engine::Button>();
            return o;
        };
        s.previous = button("Small Previous");
        s.next = button("Small Next");
        s.play = button("Small Play");

        UITutorial::Def def;
        def.tutorialButtonDisplayType = mode;
        def.tutorialPageContainer = content;
        def.tutorialPageIndexContainer = s.dots;
        def.previousTutorialPageButtonGameObject = s.previous;
        def.nextTutorialPageButtonGameObject = s.next;
        def.playGameButtonGameObject = s.play;
        def.tutorialPageIndexData.Sprite = engine::Sprite::Load("ui/dot.svg");
        def.selectedTutorialPageIndexData.Sprite = engine::Sprite::Load("ui/dot_selected.svg");
        s.tutorial = screen->AddComponent<UITutorial>(def);
        engine::ScrollRect::Def scroll;
        scroll.content = content->rectTransform();
        scroll.vertical = false;
        view->AddComponent<engine::ScrollRect>(scroll);
        floe::UIScrollRectSnapScroll::Def pager;
        pager.previousPageButton = s.previous->GetComponent<engine::Button>();
        pager.nextPageButton = s.next->GetComponent<engine::Button>();
        s.snap = view->AddComponent<floe::UIScrollRectSnapScroll>(pager);
        // The listeners outlive this function, so they capture the tutorial's pointer by value and
        // not the local struct.
        UITutorial* t = s.tutorial;
        // The pager is given the buttons too, but the step itself goes through the tutorial, which
        // turns the pager. One press on the first page leads to index 1 in both.
        pager.previousPageButton->onClick().AddListener(
            [t] { t->PreviousTutorialPageUsingPreviousButton(); });
        pager.nextPageButton->onClick().AddListener([t] { t->NextTutorialPageUsingNextButton(); });

        // Puts this tutorial into the set of screens and hands the set over again, so that the
        // controller works with it instead of the game's.
        _screens.screens.uiTutorial = s.tutorial;
        _screens.controller->SetScreens(_screens.screens);
        return s;
    }

    // In the order previous, next, play, which is how the expected lists below are to be read.
    static std::vector<bool> Shown(const Small& s) {
        return {s.previous->activeSelf(), s.next->activeSelf(), s.play->activeSelf()};
    }
};

TEST_F(TutorialTest, AOnePageTutorialHasNoDotsNorPageButtons) {
    // Even the modes that always show step buttons hide them when there is no other page, and the
    // play button is there from the start without a checkpoint.
    for (Mode mode : {Mode::AlwaysBothButtons, Mode::AlwaysNextButton}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TearDown();
        SetUp();
        BuildOnHud();
        Small s = BuildSmall(1, mode);
        s.tutorial->DisplayTutorial();
        EXPECT_EQ(ui().ActiveUI(), UIType::Tutorial);
        EXPECT_EQ(s.tutorial->MaxTutorialPages(), 1);
        EXPECT_FALSE(s.dots->activeSelf());
        EXPECT_EQ(Shown(s), (std::vector<bool>{false, false, true}));
    }
}

// Nothing to step with until the page's checkpoint is complete; stepping starts the next page afresh.
TEST_F(TutorialTest, WhenCompleteNextButtonWaitsForEachCheckpoint) {
    BuildOnHud();
    Small s = BuildSmall(3, Mode::WhenCompleteNextButton);
    s.tutorial->DisplayTutorial();
    EXPECT_EQ(Shown(s), (std::vector<bool>{false, false, false}));
    s.tutorial->TutorialCheckpointComplete();
    EXPECT_EQ(Shown(s), (std::vector<bool>{false, true, false}));
    // Taking the checkpoint back hides the button again, so the display follows the state in both
    // directions.
    s.tutorial->TutorialCheckpointNotComplete();
    EXPECT_EQ(Shown(s), (std::vector<bool>{false, false, false}));

    s.tutorial->TutorialCheckpointComplete();
    s.next->GetComponent<engine::Button>()->Press();
    // The tutorial and the pager keep separate page numbers, and both have to move with the one
    // press.
    EXPECT_EQ(s.tutorial->CurrentTutorialPageIndex(), 1);
    EXPECT_EQ(s.snap->CurrentPage(), 1);
    EXPECT_FALSE(s.tutorial->TutorialCheckpointIsComplete());
    EXPECT_EQ(Shown(s), (std::vector<bool>{false, false, false}));

    s.tutorial->TutorialCheckpointComplete();
    s.next->GetComponent<engine::Button>()->Press();
    s.tutorial->TutorialCheckpointComplete();
    // On the last page the play button joins the next button, which is still shown but cannot be
    // used.
    EXPECT_EQ(Shown(s), (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(s.next->GetComponent<engine::Button>()->interactable());  // the last page
    // A press on a button that is not interactable does nothing, so the index stays at 2, the last
    // of three pages.
    s.next->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(s.tutorial->CurrentTutorialPageIndex(), 2);
}

TEST_F(TutorialTest, CheckpointsOutsideATutorialChangeNothing) {
    BuildOnHud();
    Small s = BuildSmall(2, Mode::WhenCompleteBothButtons);
    // Taken before the calls, so the test holds whatever buttons are visible before the tutorial
    // is opened.
    const std::vector<bool> before = Shown(s);
    s.tutorial->TutorialCheckpointComplete();
    s.tutorial->DisplayPlayGameButton();
    EXPECT_FALSE(s.tutorial->TutorialCheckpointIsComplete());
    EXPECT_EQ(Shown(s), before);
    // In a running tutorial, finishing turns the saved switch off. Here none has been opened, so
    // the switch has to stay on.
    s.tutorial->EntireTutorialSuccessfullyComplete();
    EXPECT_TRUE(saved().TutorialEnabled);
}

TEST_F(TutorialTest, HidingRewindsToTheFirstPageAndItsAnimations) {
    BuildOnHud();
    Small s = BuildSmall(3, Mode::AlwaysBothButtons);
    s.tutorial->DisplayTutorial();
    EXPECT_TRUE(s.pulses[0]->Animating());
    s.tutorial->NextTutorialPageUsingNextButton();
    s.tutorial->NextTutorialPageUsingNextButton();
    // Only the page on show pulses: two steps on, the first has stopped and the third is running.
    EXPECT_FALSE(s.pulses[0]->Animating());
    EXPECT_TRUE(s.pulses[2]->Animating());

    // Leaves from the last page without finishing, so the rewind has to come from hiding the
    // screen.
    ui().UIHide();
    EXPECT_EQ(ui().ActiveUI(), UIType::Game);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(s.tutorial->CurrentTutorialPageIndex(), 0);
    EXPECT_EQ(s.snap->CurrentPage(), 0);
    // The first page's pulse is started again by the rewind, ready for the next time the tutorial
    // is shown.
    EXPECT_TRUE(s.pulses[0]->Animating());
    EXPECT_FALSE(s.pulses[1]->Animating());
    EXPECT_FALSE(s.pulses[2]->Animating());
    const std::vector<engine::Image*>& dots = s.tutorial->TutorialPageIndexImages();
    ASSERT_EQ(dots.size(), 3u);
    // Compared by path: the first dot has to be back on the selected picture and the last on the
    // plain one.
    EXPECT_EQ(dots[0]->sprite()->path(), engine::Sprite::Load("ui/dot_selected.svg")->path());
    EXPECT_EQ(dots[2]->sprite()->path(), engine::Sprite::Load("ui/dot.svg")->path());
}

// The game's own tutorial, played through with the mouse as a player would.
TEST_F(TutorialTest, TheGamesTutorialPlaysThroughAndSwitchesItselfOff) {
    BuildOnHud();
    // Opened by hand, because BuildOnHud turns the switch on only after the HUD has been
    // displayed.
    _gate.tutorial->DisplayTutorial();
    RunFor(0.5f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Tutorial);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(Get<engine::Button>("Pause Button")->interactable());
    EXPECT_EQ(_gate.tutorial->MaxTutorialPages(), 6);
    // No checkpoint is complete yet, so there is nothing to step with.
    EXPECT_FALSE(OnScreen("Next Page Button"));

    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(_gate.tutorial->CurrentTutorialPageIndex(), page);
        EXPECT_FALSE(OnScreen("Tutorial Play Button"));
        // The third and fourth pages, index 2 and 3, ask the player to use a practice button. The
        // other pages complete by themselves while time passes.
        if (page == 2) ClickOn("Tutorial Throw Button");
        if (page == 3) ClickOn("Tutorial Slide Button");
        // Game time stands at 0 here, so the pages have to count real time for their checkpoints.
        RunFor(2.0f);  // long enough to read a page
        // Stops at the first page that does not complete, as its next button would not be there to
        // click.
        ASSERT_TRUE(_gate.tutorial->TutorialCheckpointIsComplete());
        // The last page, index 5, has nowhere to step to; it ends with the play button after the
        // loop.
        if (page < 5) ClickOn("Next Page Button");
    }
    ClickOn("Tutorial Play Button");
    RunFor(0.5f);
    EXPECT_EQ(ui().UIStack(), (std::vector<UIType>{UIType::Display, UIType::Game}));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(Get<engine::Button>("Pause Button")->interactable());
    // Read from the file, so the tutorial also stays off when the game is started again.
    EXPECT_FALSE(Reload().TutorialEnabled);

    // The next run starts without it.
    _gate.tutorial->DisplayTutorial();
    // With the switch off, asking for the tutorial leaves the HUD as the active screen.
    EXPECT_EQ(ui().ActiveUI(), UIType::Game);
}

TEST_F(TutorialTest, APracticeButtonCountsOnlyOnItsOwnPage) {
    BuildOnHud();
    _gate.tutorial->DisplayTutorial();
    RunFor(0.2f);
    // Pressed through the component, since the mouse cannot reach a button that is out of view.
    Get<engine::Button>("Tutorial Throw Button")->Press();  // off screen, on page 3
    // This makes 0.7 seconds on the first page, too short for it to complete by itself, so a
    // completed checkpoint could only have come from the button.
    RunFor(0.5f);
    EXPECT_FALSE(_gate.tutorial->TutorialCheckpointIsComplete());
}

TEST_F(TutorialTest, TwoPagesLookFinished) {
    BuildOnHud();
    _gate.tutorial->DisplayTutorial();
    // Two seconds complete the first page's checkpoint, which brings out the next button clicked
    // below.
    RunFor(2.0f);
    ExpectLooksLike("tutorial_steer_540x960");
    ClickOn("Next Page Button");
    RunFor(2.0f);
    ClickOn("Next Page Button");
    // The third page waits for its practice button, which is not pressed here, so the picture
    // shows the page before its checkpoint is complete.
    RunFor(0.8f);
    ExpectLooksLike("tutorial_throw_540x960");
}

}  // namespace

namespace {

// The HUD's display step opens the tutorial while the saved switch is on, and not once it is off.
TEST_F(TutorialTest, TheHudOpensTheTutorialWhileItIsSwitchedOn) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        TearDown();
        SetUp();
        Options options;
        // The switch is already in the save file when the HUD is displayed, unlike in BuildOnHud,
        // which turns it on afterwards to keep the tutorial closed.
        options.prepare = [this, enabled] {
            WriteSave([enabled](floe::SaveGameData& d) { d.TutorialEnabled = enabled; });
        };
        Build(options);
        ui().DisplayUIGame();
        EXPECT_EQ(ui().ActiveUI(), enabled ? UIType::Tutorial : UIType::Game);
    }
}

}  // namespace
