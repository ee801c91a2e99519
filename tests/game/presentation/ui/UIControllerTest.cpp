/*
 * Checks the controller's stack of screens: which Display calls are accepted from which screen,
 * what the stack holds afterwards, and which panels are visible. Reach walks from the bare stack
 * to a starting screen, a Dispatch makes the call under test, and the case then compares the
 * stack, the panels and the number of refusal lines in the log. Table cases rebuild the scene for
 * each row, so rows do not affect each other. Further cases drive the same stack through the back
 * key, background taps, focus changes, a gamepad and an edited save file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "game/play/input/InputController.h"
#include "game/presentation/ui/UIConfirm.h"
#include "game/presentation/ui/UIInfo.h"
#include "game/presentation/ui/UIPause.h"
#include "tests/game/presentation/ui/ScreensFixture.h"

namespace {

using floe::UIController;
using floe::UIType;
using Entries = std::vector<UIType>;
// Each expected stack written out below has this entry at the bottom, and a row that starts from
// it starts with no screen open.
constexpr UIType D = UIType::Display;

// The stack stays the same for a refused call and for a silently dropped one, so counting this
// text in the log is what tells them apart.
const std::string kRefused = UIController::kDisplayNotImplemented;

// The real screens with a stand-in shop and tutorial, starting from the bare stack [Display].
class UIControllerTest : public floe::test::ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        floe::ScreensDef def;
        // Keeps the stack at [Display] after the build, which is the state Reach starts from.
        def.showFirstScreenOnFirstFrame = false;
        Build(def);
        AddPlainScreen(UIType::Shop, "Shop");
        AddPlainScreen(UIType::Tutorial, "Tutorial");
    }

    // Walks from [Display] to the named screen the way the game gets there.
    void Reach(UIType type) {
        UIController& c = ui();
        // Screens that open from another one are reached by walking to that one first. Pause, for
        // example, goes from [Display] to [Display, Game] and then to [Display, Game, Pause].
        switch (type) {
            case UIType::Display:
                break;
            case UIType::MainMenu:
                c.DisplayUIMainMenu();
                break;
            case UIType::Game:
                c.DisplayUIGame();
                break;
            case UIType::Options:
                // The comma finishes the nested walk before the second call is made. In the other
                // order the call would come from the bare stack and be refused.
                Reach(UIType::MainMenu), c.DisplayUIOptions();
                break;
            case UIType::Credits:
                Reach(UIType::MainMenu), c.DisplayUICredits();
                break;
            case UIType::Shop:
                Reach(UIType::MainMenu), c.DisplayUIShop();
                break;
            case UIType::Pause:
                Reach(UIType::Game), c.DisplayUIPause();
                break;
            case UIType::GameOver:
                Reach(UIType::Game), c.DisplayUIGameOver();
                break;
            case UIType::Tutorial:
                Reach(UIType::Game), c.DisplayUITutorial();
                break;
            case UIType::Confirm:
                // The dialog is opened by the exit question, not by a bare DisplayUIConfirm, so it
                // has the content and the actions the game gives it.
                Reach(UIType::MainMenu), _refs.confirm->QuitApplication();
                break;
            case UIType::Info:
                Reach(UIType::MainMenu), _refs.info->SentFeedback();
                break;
            default:
                // FAIL returns from Reach, so a type without a route is reported by name and the
                // check below is skipped.
                FAIL() << "no way to " << floe::ToString(type);
        }
        // A failed ASSERT leaves only Reach and not the calling test, which goes on and may report
        // more failures that follow from this one.
        ASSERT_EQ(c.ActiveUI(), type);
    }

    // Whether the screen on top shows (the bare Display entry shows nothing).
    bool Showing(UIType type) { return type == D || OnScreen(PanelOf(type)); }

    // Three types have their panel names written out, and the rest use their ToString name
    // followed by " Panel". A screen whose panel is named otherwise needs its own case here, or
    // OnScreen looks for the wrong object.
    static std::string PanelOf(UIType type) {
        switch (type) {
            case UIType::Game:
                return "Game Panel";
            case UIType::MainMenu:
                return "Main Menu Panel";
            case UIType::GameOver:
                return "Game Over Panel";
            default:
                return std::string(floe::ToString(type)) + " Panel";
        }
    }

    // A tap on the dimming background, away from every panel.
    void TapBackground() { ClickAt({12, 12}); }
    // Goes by the object's name, so it does not matter which screen the background is under at
    // that moment.
    bool BackgroundShowing() { return OnScreen("UI Background"); }
};

using Action = std::function<void(UIController&)>;
// Keeps the name beside the call, so a failing table row can say which dispatcher it ran.
struct Dispatch {
    const char* name;
    Action run;
};
// These take the controller as an argument and capture nothing, because the tables rebuild the
// scene for each row and a stored controller would be out of date.
const Dispatch kMainMenu{"DisplayUIMainMenu", [](UIController& c) { c.DisplayUIMainMenu(); }};
const Dispatch kGame{"DisplayUIGame", [](UIController& c) { c.DisplayUIGame(); }};
const Dispatch kOptions{"DisplayUIOptions", [](UIController& c) { c.DisplayUIOptions(); }};
const Dispatch kCredits{"DisplayUICredits", [](UIController& c) { c.DisplayUICredits(); }};
const Dispatch kShop{"DisplayUIShop", [](UIController& c) { c.DisplayUIShop(); }};
const Dispatch kPause{"DisplayUIPause", [](UIController& c) { c.DisplayUIPause(); }};
const Dispatch kGameOver{"DisplayUIGameOver", [](UIController& c) { c.DisplayUIGameOver(); }};
const Dispatch kTutorial{"DisplayUITutorial", [](UIController& c) { c.DisplayUITutorial(); }};
const Dispatch kConfirm{"DisplayUIConfirm", [](UIController& c) { c.DisplayUIConfirm(); }};
const Dispatch kInfo{"DisplayUIInfo", [](UIController& c) { c.DisplayUIInfo(); }};

TEST_F(UIControllerTest, AcceptedTransitionsShowTheNewScreenAndHideTheOldOne) {
    struct Case {
        UIType from;
        Dispatch action;
        // The whole stack from bottom to top, so back() is the screen that must be active.
        Entries expected;
        UIType hidden;  // the screen that must have gone (Display: none)
    };
    // Options, Credits and Shop take the place of the main menu: [Display, MainMenu] becomes
    // [Display, Options]. Pause, game over, tutorial and the dialogs go on top: [Display, Game]
    // becomes [Display, Game, Pause]. Going to the main menu from there removes both Pause and
    // Game, leaving [Display, MainMenu]. Playing again after a game over swaps only the overlay,
    // so two Game entries remain.
    const Case cases[] = {
        {D, kMainMenu, {D, UIType::MainMenu}, D},
        {UIType::Options, kMainMenu, {D, UIType::MainMenu}, UIType::Options},
        {UIType::Pause, kMainMenu, {D, UIType::MainMenu}, UIType::Game},
        {UIType::GameOver, kMainMenu, {D, UIType::MainMenu}, UIType::GameOver},
        {D, kGame, {D, UIType::Game}, D},
        {UIType::MainMenu, kGame, {D, UIType::Game}, UIType::MainMenu},
        {UIType::GameOver, kGame, {D, UIType::Game, UIType::Game}, UIType::GameOver},
        {UIType::MainMenu, kOptions, {D, UIType::Options}, UIType::MainMenu},
        {UIType::MainMenu, kCredits, {D, UIType::Credits}, UIType::MainMenu},
        {UIType::MainMenu, kShop, {D, UIType::Shop}, UIType::MainMenu},
        {UIType::Game, kPause, {D, UIType::Game, UIType::Pause}, D},
        {UIType::Game, kGameOver, {D, UIType::Game, UIType::GameOver}, D},
        {UIType::Game, kTutorial, {D, UIType::Game, UIType::Tutorial}, D},
        {UIType::Game, kConfirm, {D, UIType::Game, UIType::Confirm}, D},
        {UIType::Credits, kConfirm, {D, UIType::Credits, UIType::Confirm}, D},
        {UIType::GameOver, kConfirm, {D, UIType::Game, UIType::GameOver, UIType::Confirm}, D},
        {D, kInfo, {D, UIType::Info}, D},
        {UIType::Shop, kInfo, {D, UIType::Shop, UIType::Info}, D},
        {UIType::GameOver, kInfo, {D, UIType::Game, UIType::GameOver, UIType::Info}, D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(floe::ToString(c.from)) + " then " + c.action.name);
        // The scene is rebuilt so that the stack starts at [Display] and the log count below
        // covers this row alone.
        TearDown();
        SetUp();
        Reach(c.from);
        // The call follows Reach without a pause, so it can arrive while the starting screen is
        // still animating in. The 0.3 s afterwards let the animations end before the panels are
        // checked.
        c.action.run(ui());
        RunFor(0.3f);
        EXPECT_EQ(Stack(), c.expected);
        EXPECT_TRUE(Showing(c.expected.back()));
        // Rows marked with Display skip this check, since there the old screen stays beneath or
        // there was none. For Pause to main menu the panel checked is the game's, the lower of the
        // two that leave.
        if (c.hidden != D) {
            EXPECT_FALSE(OnScreen(PanelOf(c.hidden)));
        }
        EXPECT_EQ(CountInLog(kRefused), 0);
    }
}

TEST_F(UIControllerTest, RefusedTransitionsLogAndChangeNothing) {
    struct Case {
        UIType from;
        Dispatch action;
        bool logged;  // a few are dropped without a word
    };
    // Two rows are silent: the main menu asked for from Info, and the info dialog asked for from
    // Confirm. The others must log the refusal.
    const Case cases[] = {
        {UIType::Shop, kMainMenu, true},    {UIType::Game, kMainMenu, true},
        {UIType::Credits, kMainMenu, true}, {UIType::Info, kMainMenu, false},
        {UIType::Options, kGame, true},     {UIType::Pause, kGame, true},
        {UIType::Info, kGame, true},        {UIType::Game, kOptions, true},
        {UIType::Options, kCredits, true},  {UIType::Pause, kShop, true},
        {UIType::MainMenu, kPause, true},   {UIType::Pause, kPause, true},
        {UIType::Pause, kGameOver, true},   {UIType::MainMenu, kTutorial, true},
        {UIType::Pause, kConfirm, true},    {UIType::Tutorial, kConfirm, true},
        {UIType::Info, kConfirm, true},     {D, kConfirm, true},
        {UIType::Pause, kInfo, true},       {UIType::Tutorial, kInfo, true},
        {UIType::Confirm, kInfo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(floe::ToString(c.from)) + " then " + c.action.name);
        TearDown();
        SetUp();
        Reach(c.from);
        // The starting screen settles first, so finding it visible at the end means that the
        // refused call did not disturb it.
        RunFor(0.3f);
        const Entries before = Stack();
        c.action.run(ui());
        RunFor(0.3f);
        EXPECT_EQ(Stack(), before);
        EXPECT_TRUE(Showing(c.from));
        // The count is exact, so a refusal logged twice fails as well as one that is not logged.
        EXPECT_EQ(CountInLog(kRefused), c.logged ? 1 : 0);
    }
}

// Every dispatcher from every screen the game reaches: which pairs go through, which are refused with
// the message and which are dropped without a word. Only the listed pairs may change the stack.
TEST_F(UIControllerTest, EveryPairOfScreenAndDispatcherIsAcceptedRefusedOrDropped) {
    // Refused is what a pair gets when it stands in neither list of its row, so only the
    // exceptions have to be written down.
    enum class Outcome { Accepted, Refused, Dropped };
    const UIType froms[] = {D,
                            UIType::MainMenu,
                            UIType::Game,
                            UIType::Options,
                            UIType::Credits,
                            UIType::Shop,
                            UIType::Pause,
                            UIType::GameOver,
                            UIType::Tutorial,
                            UIType::Confirm,
                            UIType::Info};
    struct Row {
        Dispatch action;
        std::vector<UIType> accepted;
        std::vector<UIType> dropped;
    };
    // The confirm dialog opens over these six screens. The info dialog opens over the same six and
    // also over the bare stack, which is why its list is a copy with one more entry.
    const std::vector<UIType> dialogHosts = {UIType::Game,    UIType::MainMenu, UIType::Options,
                                             UIType::Credits, UIType::Shop,     UIType::GameOver};
    std::vector<UIType> infoHosts = dialogHosts;
    infoHosts.push_back(D);
    const Row rows[] = {
        {kMainMenu, {D, UIType::Options, UIType::Pause, UIType::GameOver}, {UIType::Info}},
        {kGame, {D, UIType::MainMenu, UIType::GameOver}, {}},
        {kOptions, {UIType::MainMenu}, {}},
        {kCredits, {UIType::MainMenu}, {}},
        {kShop, {UIType::MainMenu}, {}},
        {kPause, {UIType::Game}, {}},
        {kGameOver, {UIType::Game}, {}},
        {kTutorial, {UIType::Game}, {}},
        {kConfirm, dialogHosts, {}},
        {kInfo, infoHosts, {UIType::Confirm}},
    };
    auto contains = [](const std::vector<UIType>& list, UIType t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };
    // Ten dispatchers from eleven screens make 110 pairs, each with its own new scene. A new
    // screen or dispatcher has to be added to these lists to be covered.
    for (const Row& row : rows) {
        for (UIType from : froms) {
            // For DisplayUIMainMenu, Options is in the accepted list and Info in the dropped one,
            // while Game is in neither and so must be refused.
            const Outcome expected = contains(row.accepted, from)  ? Outcome::Accepted
                                     : contains(row.dropped, from) ? Outcome::Dropped
                                                                   : Outcome::Refused;
            SCOPED_TRACE(std::string(floe::ToString(from)) + " then " + row.action.name);
            TearDown();
            SetUp();
            Reach(from);
            RunFor(0.3f);
            const Entries before = Stack();
            row.action.run(ui());
            RunFor(0.3f);
            if (expected == Outcome::Accepted) {
                // This asks only that the stack changed. The exact result is checked row by row in
                // the case for accepted transitions.
                EXPECT_NE(Stack(), before);
                EXPECT_EQ(CountInLog(kRefused), 0);
            } else {
                EXPECT_EQ(Stack(), before);
                EXPECT_EQ(CountInLog(kRefused), expected == Outcome::Refused ? 1 : 0);
            }
        }
    }
}

// A scene without one of the screens a transition touches refuses it whole: no half-done change.
TEST_F(UIControllerTest, ATransitionWhoseScreenIsMissingIsRefusedWhole) {
    using Screens = UIController::Screens;
    // The drop function clears one pointer in a set of screen references, and the text beside it
    // only names that screen in the failure message.
    struct Case {
        UIType from;
        Dispatch action;
        const char* missing;
        std::function<void(Screens&)> drop;
    };
    // The missing screen need not be the one asked for. Going from game over to the main menu is
    // refused without the game HUD too, because that transition also has to take the HUD away.
    const Case cases[] = {
        {UIType::MainMenu, kOptions, "options", [](Screens& s) { s.uiOptions = nullptr; }},
        {UIType::Pause, kMainMenu, "main menu", [](Screens& s) { s.uiMainMenu = nullptr; }},
        {UIType::GameOver, kMainMenu, "game HUD", [](Screens& s) { s.uiGame = nullptr; }},
        {UIType::MainMenu, kGame, "game HUD", [](Screens& s) { s.uiGame = nullptr; }},
        {UIType::Game, kConfirm, "confirm dialog", [](Screens& s) { s.uiConfirm = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(floe::ToString(c.from)) + " then " + c.action.name + " without the " +
                     c.missing);
        TearDown();
        SetUp();
        // All references are still in place here, since the walk itself may need the screen that
        // is dropped afterwards.
        Reach(c.from);
        RunFor(0.3f);
        // A local copy is edited and then handed back. The screen's object stays in the scene and
        // only the controller's reference to it is cleared.
        Screens screens = ui().ScreenReferences();
        c.drop(screens);
        ui().SetScreens(screens);
        const Entries before = Stack();
        c.action.run(ui());
        RunFor(0.3f);
        EXPECT_EQ(Stack(), before);
        EXPECT_TRUE(Showing(c.from));
        EXPECT_EQ(CountInLog(kRefused), 1);
    }
}

TEST_F(UIControllerTest, PlayingAgainLeavesAGameEntryBelowAndGoingHomeClearsTheOverlayAndOneGame) {
    Reach(UIType::GameOver);
    ui().DisplayUIGame();
    EXPECT_EQ(Stack(), (Entries{D, UIType::Game, UIType::Game}));
    // The stack is now [Display, Game, Game, GameOver]. Going home removes the overlay and the
    // Game entry directly below it, then adds the main menu, so the older Game entry is still
    // there.
    ui().DisplayUIGameOver();
    ui().DisplayUIMainMenu();
    EXPECT_EQ(Stack(), (Entries{D, UIType::Game, UIType::MainMenu}));
    RunFor(0.3f);
    EXPECT_TRUE(OnScreen("Main Menu Panel"));
    // A Game entry is still on the stack below the menu, yet its panel must not show.
    EXPECT_FALSE(OnScreen("Game Panel"));
    EXPECT_FALSE(BackgroundShowing());
}

TEST_F(UIControllerTest, TheBackKeyStepsBackExceptOnScreensWithTheirOwnButtons) {
    struct Case {
        UIType from;
        Entries expected;
        int hideRefusals;
    };
    // The key opens something from two screens: the pause screen from the game and the exit
    // question from the main menu. Options, Credits and Shop had replaced the menu's entry, so
    // stepping back has to put it in again, while Confirm and Info come off the top and uncover
    // it. Pause, game over and tutorial ignore the key without a log line, and the bare stack logs
    // one refusal.
    const Case cases[] = {
        {UIType::Game, {D, UIType::Game, UIType::Pause}, 0},
        {UIType::MainMenu, {D, UIType::MainMenu, UIType::Confirm}, 0},  // the exit question
        {UIType::Options, {D, UIType::MainMenu}, 0},
        {UIType::Credits, {D, UIType::MainMenu}, 0},
        {UIType::Shop, {D, UIType::MainMenu}, 0},
        {UIType::Confirm, {D, UIType::MainMenu}, 0},
        {UIType::Info, {D, UIType::MainMenu}, 0},
        {UIType::Pause, {D, UIType::Game, UIType::Pause}, 0},
        {UIType::GameOver, {D, UIType::Game, UIType::GameOver}, 0},
        {UIType::Tutorial, {D, UIType::Game, UIType::Tutorial}, 0},
        {D, {D}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(floe::ToString(c.from));
        TearDown();
        SetUp();
        Reach(c.from);
        // The key comes straight after Reach, so stepping back has to work before the opening
        // animation is over.
        PressKey(SDL_SCANCODE_ESCAPE);
        RunFor(0.3f);
        EXPECT_EQ(Stack(), c.expected);
        EXPECT_TRUE(Showing(c.expected.back()));
        EXPECT_EQ(CountInLog(UIController::kHideNotImplemented), c.hideRefusals);
    }
}

TEST_F(UIControllerTest, BackgroundTapsCloseDialogsButNotThePauseScreen) {
    Reach(UIType::Pause);
    RunFor(0.3f);
    TapBackground();
    // The stack changes as soon as a screen is closed, so no time has to pass before this check.
    EXPECT_EQ(ui().ActiveUI(), UIType::Pause);

    // A question over the main menu takes the background away when it closes...
    TearDown();
    SetUp();
    Reach(UIType::Confirm);
    RunFor(0.3f);
    EXPECT_TRUE(BackgroundShowing());
    TapBackground();
    RunFor(0.3f);
    EXPECT_EQ(Stack(), (Entries{D, UIType::MainMenu}));
    EXPECT_FALSE(BackgroundShowing());

    // ...but over the game-over screen it leaves the background dimming the run behind it.
    TearDown();
    SetUp();
    Reach(UIType::GameOver);
    // Game over and the dialog share one background, which moves along with the dialog. When the
    // dialog closes, it must return to the game-over screen as its first child, behind the panel.
    ui().DisplayUIConfirm();
    RunFor(0.3f);
    TapBackground();
    RunFor(0.3f);
    EXPECT_EQ(Stack(), (Entries{D, UIType::Game, UIType::GameOver}));
    EXPECT_TRUE(BackgroundShowing());
    EXPECT_EQ(ui().UIBackgroundGO()->parent(), Find("Game Over Screen"));
    EXPECT_EQ(ui().UIBackgroundGO()->GetSiblingIndex(), 0);
    // The same tap that closed the dialog now lands on the game-over screen's background, and
    // there it closes nothing.
    TapBackground();
    EXPECT_EQ(ui().ActiveUI(), UIType::GameOver);
}

TEST_F(UIControllerTest, WithHidingDisabledTheBackKeyAndTheBackgroundDoNothing) {
    Reach(UIType::Confirm);
    RunFor(0.3f);
    ui().DisableUIHide();
    PressKey(SDL_SCANCODE_ESCAPE);
    TapBackground();
    EXPECT_EQ(ui().ActiveUI(), UIType::Confirm);
    // The key is ignored outright here, not tried and refused, so the log has no line about it.
    EXPECT_EQ(CountInLog(UIController::kHideNotImplemented), 0);
    ui().EnableUIHide();
    // The same key closes the dialog once hiding is enabled, which shows that the earlier press
    // had no effect because of the setting and not because it failed to arrive.
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(ui().ActiveUI(), UIType::MainMenu);
}

TEST_F(UIControllerTest, PushAndPopRememberThePreviousScreens) {
    ui().PushUI(UIType::MainMenu);
    ui().PushUI(UIType::Options);
    ui().PopUI();
    EXPECT_EQ(ui().ActiveUI(), UIType::MainMenu);
    // The pop turns [Display, MainMenu, Options] into [Display, MainMenu]. PreviousUI and ActiveUI
    // then both give the main menu, and the removed Options is what PreviouslyUsedUI gives.
    EXPECT_EQ(ui().PreviousUI(), UIType::MainMenu);
    EXPECT_EQ(ui().PreviouslyUsedUI(), UIType::Options);
    ui().PopUI();
    ui().PopUI();  // the bottom entry stays
    EXPECT_EQ(Stack(), (Entries{D}));
    EXPECT_EQ(ui().ActiveUI(), D);
}

TEST_F(UIControllerTest, OrientationSetsTheCanvasScalerAndTheBuilderScalesFromTheGamesCanvas) {
    auto* scaler = _refs.canvas->sceneObject()->GetComponent<engine::CanvasScaler>();
    ASSERT_TRUE(scaler);
    EXPECT_EQ(scaler->uiScaleMode(), engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution(), (engine::Vector2{1080, 1920}));
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.5f);
    // The width gives 540 / 1080 = 0.5 and the height 960 / 1920 = 0.5, so the factor would be the
    // same for any match value. The match is therefore checked on its own line above.
    EXPECT_FLOAT_EQ(_refs.canvas->scaleFactor(), 0.5f) << "a 540 x 960 view shows the canvas at half size";

    struct Case {
        UIController::DeviceOrientationType orientation;
        engine::Vector2 resolution;
    };
    for (const Case& c : {Case{UIController::DeviceOrientationType::Portrait, {480, 320}},
                          Case{UIController::DeviceOrientationType::Landscape, {320, 480}}}) {
        // The mode and the match are first set to other values, so the checks below pass only if
        // SetDeviceOrientation sets them again along with the resolution. Both rows use the same
        // scene.
        scaler->SetUIScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
        scaler->SetMatchWidthOrHeight(0);
        ui().SetDeviceOrientation(c.orientation);
        EXPECT_EQ(ui().DeviceOrientation(), c.orientation);
        EXPECT_EQ(scaler->referenceResolution(), c.resolution);
        EXPECT_EQ(scaler->uiScaleMode(), engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.5f);
    }
}

TEST_F(UIControllerTest, LosingFocusMidRunOpensThePauseScreenAndTheRunWaitsForItsButton) {
    Reach(UIType::Game);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Stack(), (Entries{D, UIType::Game, UIType::Pause}));
    // The run stops through the time scale. The screens animate on unscaled time, so the 0.3 s
    // below still count for them.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    RunFor(0.3f);
    // Getting the focus back must not resume the run by itself; only the button does that.
    EXPECT_EQ(ui().ActiveUI(), UIType::Pause);
    ClickOn("Resume Button");
    EXPECT_EQ(Stack(), (Entries{D, UIType::Game}));
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // During the start or end animations of a run the pause screen stays closed; off the HUD nothing
    // happens at all.
    _refs.pause->SetPause(false);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Stack(), (Entries{D, UIType::Game}));
    // Pausing is allowed again, so the rest shows that it is the main menu, and not this switch,
    // that keeps the pause screen closed.
    _refs.pause->SetPause(true);
    ui().DisplayUIPause();
    ui().DisplayUIMainMenu();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Stack(), (Entries{D, UIType::MainMenu}));
    // Asking for the pause screen from the main menu would log a refusal, so a count of zero means
    // that losing the focus there does not ask at all.
    EXPECT_EQ(CountInLog(kRefused), 0);
}

// Start on a gamepad presses the HUD's pause button through the input controller, as a tap would: it
// opens the pause screen during a run, and does nothing once the pause screen covers the button.
TEST_F(UIControllerTest, TheGamepadStartButtonPausesThroughThePauseButton) {
    floe::InputController::Def input;
    input.joystickMode = floe::InputController::JoystickMode::SingleJoystick;
    // The input controller gets the HUD buttons by hand, since Start works by pressing the pause
    // button it was given.
    engine::SceneObject::Create("Input Controller")
        ->AddComponent<floe::InputController>(input)
        ->SetHudButtons(_refs.throwButton, _refs.slideButton, _refs.pauseButton);
    Reach(UIType::Game);
    RunFor(0.3f);
    PressGamepadStart();
    EXPECT_EQ(Stack(), (Entries{D, UIType::Game, UIType::Pause}));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The pause screen has to finish opening first, so that it covers the button when Start is
    // pressed again.
    RunFor(0.3f);
    PressGamepadStart();
    EXPECT_EQ(Stack(), (Entries{D, UIType::Game, UIType::Pause}));
    ui().DisplayUIMainMenu();
    RunFor(0.3f);
    PressGamepadStart();
    EXPECT_EQ(Stack(), (Entries{D, UIType::MainMenu}));
    // DisplayUIPause logs a refusal both from Pause and from the main menu. With none logged, the
    // two later presses never got as far as the controller.
    EXPECT_EQ(CountInLog(kRefused), 0);
}

// A save file edited by hand locks the game on the "Hacked" message for good.
class HackedSaveTest : public floe::test::ScreensFixture {};

TEST_F(HackedSaveTest, TheHackedMessageCannotBeClosed) {
    // The file has to be on disk before Build, which brings up the save data. UIControllerTest
    // builds in its SetUp, too early for this, so the case has a fixture that does not.
    WriteTamperedSave(999);
    Build();
    RunFor(0.3f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Info);
    EXPECT_EQ(_save->SaveGameData().Coin, 999) << "the edited values are used";
    EXPECT_EQ(_refs.info->TitleText()->text(), "Hacked");
    EXPECT_EQ(_refs.info->ContentText()->text(), "Change save file back to original data!");
    EXPECT_FALSE(_refs.info->OkButton()->interactable());
    // Taken once the message is open, so each attempt below is compared with the locked state
    // itself.
    const Entries locked = Stack();

    ClickOn("OK Button");
    ClickAt({12, 12});
    PressKey(SDL_SCANCODE_ESCAPE);
    ui().DisplayUIMainMenu();
    EXPECT_EQ(Stack(), locked);
    // From Info the main menu is dropped without a word, while the game asked for below is refused
    // with a log line. Neither may change the stack.
    EXPECT_EQ(CountInLog(kRefused), 0);
    ui().DisplayUIGame();
    EXPECT_EQ(Stack(), locked);
    EXPECT_EQ(CountInLog(kRefused), 1);
    RunFor(0.3f);
    EXPECT_TRUE(OnScreen("Info Panel"));
}

}  // namespace
