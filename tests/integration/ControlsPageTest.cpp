// The Controls page in the whole game, as a player uses it: Options -> CONTROLS, pick an entry, press
// the new key or pad button; the run, the HUD and the tutorial's practice pages then answer to the new
// one and no longer to the old one. Refusals are said on the page; the file keeps what was chosen.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/play/game_flow/WorldController.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/input/ControlsFile.h"
#include "game/play/input/InputController.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIControls.h"
#include "game/presentation/ui/UITutorial.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/integration/WindowShapes.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualPad.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;
using Action = ControlBindings::Action;
using engine::SceneObject;
using engine::Vector2;

// A save whose age question is answered and whose tutorial is done, so the game opens on the main
// menu and Play leads straight to a run. A test that wants the tutorial turns TutorialEnabled back
// on before it calls Start.
SaveGameData PastTheTutorial() {
    SaveGameData data;
    data.AgeRangeType = AgeRangeType::EighteenAndOlder;
    data.TutorialEnabled = false;
    return data;
}

// Runs the whole game in this process on a temporary data folder, with a virtual pad attached.
// Each test calls Start first, since the other helpers use the game and pad it makes. The helpers
// push SDL events and tick the game by hand, so nothing happens between two calls but what the
// test asks for.
class ControlsPage : public ::testing::Test {
  protected:
    // Separate from SetUp because each test brings its own save, and one also writes Controls.json
    // before the launch. The folder already exists by then, as _dir is made with the fixture.
    void Start(SaveGameData save) {
        // The save has to be on disk before the game is made, because the game reads it while
        // starting.
        WriteSaveFile(_dir.path(), save);
        _game = std::make_unique<InProcessGame>(_dir.path(), InProcessGame::Options{});
        ASSERT_EQ(_game->error(), "");
        _game->RunFor(0.5f);
        // The pad is attached to a running game, and the short run after it gives the game time to
        // take in the new device before a button is sent.
        _pad.emplace();
        _game->RunFor(0.1f);
    }
    void TearDown() override {
        // Taken down in the reverse order of Start: the pad goes before the game it was attached
        // to.
        _pad.reset();
        _game.reset();
    }

    // Clicks the centre of the scene object with this exact name. Press and release fall in
    // different ticks, so the game sees the button go down in one frame and up in the next.
    void TapOn(const std::string& name) {
        // Layout that is still pending would leave an old rectangle here, and the click would land
        // beside the control.
        engine::Canvas::ForceUpdateCanvases();
        SceneObject* o = SceneObject::Find(name);
        ASSERT_TRUE(o) << name;
        const Vector2 p = engine::RectTransformUtility::ScreenRect(*o->rectTransform()).center();
        ASSERT_TRUE(PushMouseMove(p));
        ASSERT_TRUE(PushMouseButton(true, p));
        _game->Tick();
        ASSERT_TRUE(PushMouseButton(false, p));
        _game->Tick();
    }
    // A tap of one frame: the key is down for one tick and up in the next. Checks that must look
    // while a key is held use PushKey directly instead.
    void Key(SDL_Scancode key) {
        PushKey(key, true);
        _game->Tick();
        PushKey(key, false);
        _game->Tick();
    }
    // The same one-frame tap on the virtual pad.
    void Pad(SDL_GameControllerButton button) {
        _pad->Button(button, true);
        _game->Tick();
        _pad->Button(button, false);
        _game->Tick();
    }
    // Starts from the main menu. The waits let each screen change finish before the next tap or
    // check.
    void OpenControls() {
        TapOn("Options Button");
        _game->RunFor(0.4f);
        TapOn("Controls Button");
        _game->RunFor(0.4f);
        ASSERT_EQ(ui().ActiveUI(), UIType::Controls);
    }
    // Back to the main menu and into a run that is live.
    void PlayARun() {
        // Needs the Controls page to be open. It leaves by the page's own button and then by
        // Escape, so both ways back are used on the road to the run.
        TapOn("Controls Back Button");
        _game->RunFor(0.4f);
        ASSERT_EQ(ui().ActiveUI(), UIType::Options);
        Key(SDL_SCANCODE_ESCAPE);
        _game->RunFor(0.4f);
        ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);
        TapOn("Play Button");
        // Waits at most 600 ticks, ten seconds at 60 a second, so a run that does not start fails
        // the test instead of hanging it. The instance is tested first because it may not exist
        // yet during the change of screen.
        for (int i = 0;
             i < 600 && !(WorldController::Instance() && WorldController::Instance()->GamePlaying()); ++i)
            _game->Tick();
        ASSERT_TRUE(WorldController::Instance()->GamePlaying());
        _game->RunFor(0.5f);
    }
    // Takes the entry's name without its suffix: "Throw Key" reads the label inside "Throw Key
    // Button". ASSERT needs a function that returns void, so a missing object is reported by
    // EXPECT and gives an empty text.
    std::string EntryText(const std::string& entry) {
        SceneObject* o = SceneObject::Find(entry + " Button");
        EXPECT_TRUE(o) << entry;
        auto* text = o ? o->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->text() : "";
    }
    // The line under the table, as drawn.
    std::string Shown() {
        // Here the text sits on the object itself, not on a child as it does for the entries.
        SceneObject* o = SceneObject::Find("Controls Status");
        EXPECT_TRUE(o);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "";
    }
    // Gives an empty string when nothing has the focus, so a comparison with a control's name
    // simply fails.
    static std::string Focused() {
        engine::EventSystem* es = engine::EventSystem::current();
        SceneObject* o = es ? es->currentSelected() : nullptr;
        return o ? o->name() : "";
    }
    // Steps with `step` until the named control has the focus; fails after a screenful of tries.
    void MoveTo(const std::string& name, const std::function<void()>& step) {
        // The focus is checked before each step, so no input is sent when the control already has
        // it. The name is the full object name, " Button" included.
        for (int i = 0; i < 16 && Focused() != name; ++i) {
            step();
            _game->RunFor(0.05f);
        }
        ASSERT_EQ(Focused(), name);
    }
    // These accessors dereference without a check: call them after Start, and player() once a run
    // is live.
    UIController& ui() { return *UIController::Instance(); }
    UIControls& page() { return *SceneObject::Find("Controls Screen")->GetComponent<UIControls>(); }
    PlayerController& player() { return *PlayerController::Instance(); }
    // Reads the file anew at each call, so it shows what had been written at that moment. The
    // parser throws if the text is not JSON.
    nlohmann::json OnDisk() const { return nlohmann::json::parse(ReadFile(_dir.path() / "Controls.json")); }

    // Declared first and so destroyed last: the folder outlives the game that keeps its files
    // there.
    TempDir _dir;
    std::unique_ptr<InProcessGame> _game;
    std::optional<VirtualPad> _pad;
};

// Rebinds one entry of each column, the first key, the pad button and the second key, and then
// tries old and new controls in one run.
TEST_F(ControlsPage, ARebindWorksInTheRunAndTheOldKeyNoLonger) {
    Start(PastTheTutorial());
    OpenControls();
    EXPECT_EQ(EntryText("Throw Key"), "Space");

    TapOn("Throw Key Button");
    EXPECT_TRUE(page().Listening());
    EXPECT_EQ(Shown(), "Press a key for Throw\u2026 (Escape cancels)");
    Key(SDL_SCANCODE_J);
    EXPECT_FALSE(page().Listening());
    EXPECT_EQ(Shown(), "Throw is now J");
    EXPECT_EQ(EntryText("Throw Key"), "J");
    // Checked with the page still open, so the file cannot be waiting for the player to leave the
    // page.
    EXPECT_EQ(OnDisk()["Throw"]["key"], "J") << "written at once";

    // One button has three spellings: "Pad X" in the status line, "X" on the entry and "x" in the
    // file.
    TapOn("Slide Pad Button");
    Pad(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(Shown(), "Slide is now Pad X");
    EXPECT_EQ(EntryText("Slide Pad"), "X");
    EXPECT_EQ(OnDisk()["Slide"]["padButton"], "x");

    TapOn("Steer right Alt Key Button");
    Key(SDL_SCANCODE_L);
    EXPECT_EQ(EntryText("Steer right Alt Key"), "L");

    PlayARun();
    // The old key goes first, so one starting count serves both checks: with 5 in hand, Space must
    // leave 5 and J must then leave 4.
    const int ammo = player().CurrentAmmo();
    ASSERT_GT(ammo, 0);
    Key(SDL_SCANCODE_SPACE);
    _game->RunFor(0.3f);
    EXPECT_EQ(player().CurrentAmmo(), ammo) << "the old key still throws";
    Key(SDL_SCANCODE_J);
    _game->RunFor(0.3f);
    EXPECT_EQ(player().CurrentAmmo(), ammo - 1) << "the new key does not throw";

    Pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(player().IsSliding()) << "the old pad button still slides";
    _game->RunFor(0.2f);
    Pad(SDL_CONTROLLER_BUTTON_X);
    // Either sign will do: the slide is still going on, or it has ended and left its cooldown
    // running.
    EXPECT_TRUE(player().IsSliding() || player().SlideTimerCooldown() > 0)
        << "the new pad button does not slide";

    // The second steering set: L steers right now, the right arrow no longer.
    _game->RunFor(1.5f);
    InputController& input = *InputController::Instance();
    // Pushed by hand because HasInput has to be read while the key is down; Key() would have
    // released it already.
    PushKey(SDL_SCANCODE_RIGHT, true);
    _game->Tick();
    EXPECT_FALSE(input.HasInput(0)) << "the old second key still steers";
    PushKey(SDL_SCANCODE_RIGHT, false);
    PushKey(SDL_SCANCODE_L, true);
    _game->Tick();
    EXPECT_TRUE(input.HasInput(0));
    // 1 is full steering to the right, so this also proves the direction and not just that some
    // input arrived.
    EXPECT_FLOAT_EQ(input.GetXAxis(0), 1);
    PushKey(SDL_SCANCODE_L, false);
    _game->Tick();
}

// Pause moved to P and pad Y: they pause a run from the HUD and the pause screen opens on RESUME, as
// Escape and Start did; Start no longer pauses, and Escape, the game's back key, still does.
TEST_F(ControlsPage, AMovedPauseOpensThePauseOnResume) {
    Start(PastTheTutorial());
    OpenControls();
    TapOn("Pause Key Button");
    Key(SDL_SCANCODE_P);
    EXPECT_EQ(Shown(), "Pause is now P");
    TapOn("Pause Pad Button");
    Pad(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(Shown(), "Pause is now Pad Y");
    PlayARun();

    // Each row pauses in one way and resumes by pressing the focused button with the same kind of
    // device.
    const struct {
        const char* how;
        std::function<void()> pause;
        std::function<void()> resume;
    } rows[] = {
        {"P, then Enter", [this] { Key(SDL_SCANCODE_P); }, [this] { Key(SDL_SCANCODE_RETURN); }},
        {"pad Y, then A", [this] { Pad(SDL_CONTROLLER_BUTTON_Y); }, [this] { Pad(SDL_CONTROLLER_BUTTON_A); }},
        {"Escape, then Enter", [this] { Key(SDL_SCANCODE_ESCAPE); }, [this] { Key(SDL_SCANCODE_RETURN); }},
    };
    // All rows share one run, so each must end back in the game for the next to have something to
    // pause. The focus check matters here: Enter and A resume only because the focus is on Resume.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        row.pause();
        _game->RunFor(0.6f);
        ASSERT_EQ(ui().ActiveUI(), UIType::Pause);
        EXPECT_EQ(Focused(), "Resume Button");
        row.resume();
        _game->RunFor(0.6f);
        ASSERT_EQ(ui().ActiveUI(), UIType::Game);
    }
    // Comes after the rows, when the game is live again; pressed on the pause screen it would
    // prove nothing about pausing.
    Pad(SDL_CONTROLLER_BUTTON_START);
    _game->RunFor(0.6f);
    EXPECT_EQ(ui().ActiveUI(), UIType::Game) << "the old pad button still pauses";
}

// What the page refuses or cancels, and what it says; nothing changes in those cases.
TEST_F(ControlsPage, ConflictsAndKeptKeysAreRefusedInWords) {
    Start(PastTheTutorial());
    OpenControls();
    // One snapshot serves all rows, because none of them may change a binding.
    const ControlBindings before = InputController::CurrentBindings();
    // The first four rows ask for a control that is taken, and the slot does not matter: Space is
    // the first key of Throw yet is refused as the second key of Slide, and Up Arrow is refused
    // although it is just the second key of Steer up. Then come a reserved key and the two ways to
    // cancel, Escape and the pad's Back button.
    const struct {
        const char* entry;
        std::function<void()> press;
        const char* says;
    } rows[] = {
        {"Throw Key", [this] { Key(SDL_SCANCODE_W); }, "W is already Steer up"},
        {"Slide Alt Key", [this] { Key(SDL_SCANCODE_SPACE); }, "Space is already Throw"},
        {"Throw Key", [this] { Key(SDL_SCANCODE_UP); }, "Up Arrow is already Steer up"},
        {"Pause Pad", [this] { Pad(SDL_CONTROLLER_BUTTON_A); }, "Pad A is already Throw"},
        {"Throw Key", [this] { Key(SDL_SCANCODE_F3); }, "F3 is kept for the developer overlays"},
        {"Throw Key", [this] { Key(SDL_SCANCODE_ESCAPE); },
         "Pick an entry, then press the new key or pad button"},
        {"Throw Pad", [this] { Pad(SDL_CONTROLLER_BUTTON_BACK); },
         "Pick an entry, then press the new key or pad button"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry + std::string(" -> ") + row.says);
        TapOn(std::string(row.entry) + " Button");
        ASSERT_TRUE(page().Listening());
        row.press();
        EXPECT_FALSE(page().Listening());
        EXPECT_EQ(Shown(), row.says);
        EXPECT_EQ(InputController::CurrentBindings(), before);
        EXPECT_EQ(ui().ActiveUI(), UIType::Controls) << "Escape cancelled and also left the page";
        _game->RunFor(0.1f);
    }
    // This also shows that neither launching the game nor opening the page creates the file.
    EXPECT_FALSE(fs::exists(_dir.path() / "Controls.json")) << "nothing changed, nothing written";
}

TEST_F(ControlsPage, DeleteEmptiesASecondKeyAndResetBringsBackTheDefaults) {
    Start(PastTheTutorial());
    OpenControls();
    TapOn("Steer up Alt Key Button");
    // While an entry listens, Delete empties it instead of being bound to it. The entry then shows
    // a dash and the file holds an empty string.
    Key(SDL_SCANCODE_DELETE);
    EXPECT_EQ(Shown(), "Steer up has no second key now");
    EXPECT_EQ(EntryText("Steer up Alt Key"), "\u2014");
    EXPECT_EQ(OnDisk()["SteerUp"]["altKey"], "");
    // The freed key can go to another action now.
    TapOn("Throw Alt Key Button");
    // The same key is refused for Throw in the test above; here it is accepted because Steer up
    // has let go of it.
    Key(SDL_SCANCODE_UP);
    EXPECT_EQ(Shown(), "Throw is now Up Arrow");

    // The reset has to undo two linked changes: Up Arrow leaves Throw and returns to Steer up.
    TapOn("Reset Controls Button");
    EXPECT_EQ(InputController::CurrentBindings(), ControlBindings::Defaults());
    EXPECT_EQ(Shown(), "Every control is back to its default");
    EXPECT_EQ(EntryText("Steer up Alt Key"), "Up Arrow");
    EXPECT_EQ(EntryText("Throw Alt Key"), "\u2014");
    std::vector<std::string> problems;
    // Read back through the game's own parser, so the check covers the meaning of the file and not
    // its layout; an empty problem list means that nothing in it was rejected.
    EXPECT_EQ(ControlsFile::Parse(ReadFile(_dir.path() / "Controls.json"), &problems),
              ControlBindings::Defaults());
    EXPECT_TRUE(problems.empty());

    // No entry is listening now, so Escape leaves the page instead of cancelling a choice.
    Key(SDL_SCANCODE_ESCAPE);
    _game->RunFor(0.4f);
    EXPECT_EQ(ui().ActiveUI(), UIType::Options) << "the back key goes back to the options";
}

// The controls file is read at launch, and the tutorial's practice pages take the player's keys.
TEST_F(ControlsPage, TheSavedControlsHoldAtTheNextLaunchAndInTheTutorial) {
    ControlBindings mine;
    // SDL_SCANCODE_UNKNOWN leaves the second slot empty. For Steer right this is what takes the
    // right arrow away, as the tutorial check below relies on.
    mine.Set(Action::Throw, {{SDL_SCANCODE_J, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_A});
    mine.Set(Action::SteerRight, {{SDL_SCANCODE_L, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_DPAD_RIGHT});
    // Has to come before Start, since the bindings are read at launch.
    ASSERT_TRUE(ControlsFile::Save((_dir.path() / "Controls.json").string(), mine));
    SaveGameData newPlayer = PastTheTutorial();
    newPlayer.TutorialEnabled = true;
    Start(newPlayer);
    EXPECT_EQ(InputController::CurrentBindings(), mine);

    TapOn("Play Button");
    _game->RunFor(1);
    ASSERT_EQ(ui().ActiveUI(), UIType::Tutorial);
    UITutorial& tutorial = *SceneObject::Find("Tutorial Screen")->GetComponent<UITutorial>();
    // Held for a while instead of tapped, as a player steers. The old key is tried first, because
    // a checkpoint already completed by L would hide that the arrow still worked.
    PushKey(SDL_SCANCODE_RIGHT, true);
    _game->RunFor(0.3f);
    PushKey(SDL_SCANCODE_RIGHT, false);
    _game->RunFor(0.3f);
    EXPECT_FALSE(tutorial.TutorialCheckpointIsComplete()) << "the right arrow no longer steers";
    PushKey(SDL_SCANCODE_L, true);
    _game->RunFor(0.3f);
    PushKey(SDL_SCANCODE_L, false);
    _game->RunFor(0.3f);
    EXPECT_TRUE(tutorial.TutorialCheckpointIsComplete()) << "L steers";

    TapOn("Next Page Button");
    _game->RunFor(2);
    TapOn("Next Page Button");
    _game->RunFor(0.5f);
    // Makes sure the two steps ended on the throwing practice; if the pages were reordered, the
    // checks below would be testing some other one.
    ASSERT_EQ(tutorial.TutorialPages()[static_cast<size_t>(tutorial.CurrentTutorialPageIndex())]->name(),
              "Throw Page");
    Key(SDL_SCANCODE_SPACE);
    _game->RunFor(0.3f);
    EXPECT_FALSE(tutorial.TutorialCheckpointIsComplete()) << "Space no longer throws";
    Key(SDL_SCANCODE_J);
    _game->RunFor(0.3f);
    EXPECT_TRUE(tutorial.TutorialCheckpointIsComplete()) << "J throws";
}

// The page without a mouse, from the main menu, once by keys alone and once by the pad alone: the
// focus stays on the entry after each rebind, refusal or cancel (the key pressed neither moves it nor
// presses anything), and the run then answers to the new control and not to the old one.
class ControlsPageWithoutMouse : public ControlsPage, public ::testing::WithParamInterface<bool> {
  protected:
    // The parameter picks the device: true is the pad, false the keyboard. The helpers below all
    // go through it, so menu steps in one run do not mix the two.
    bool pad() const { return GetParam(); }
    void Press() { pad() ? Pad(SDL_CONTROLLER_BUTTON_A) : Key(SDL_SCANCODE_RETURN); }
    void Back() { pad() ? Pad(SDL_CONTROLLER_BUTTON_B) : Key(SDL_SCANCODE_ESCAPE); }
    void Up() { pad() ? Pad(SDL_CONTROLLER_BUTTON_DPAD_UP) : Key(SDL_SCANCODE_UP); }
    void Down() { pad() ? Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN) : Key(SDL_SCANCODE_DOWN); }
    void Right() { pad() ? Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) : Key(SDL_SCANCODE_RIGHT); }
    // Presses the focused entry, answers with `press`, and checks what the page says and that the focus
    // is still on the entry.
    void Rebind(const std::string& entry, const std::function<void()>& press, const std::string& says) {
        // The entry is named without " Button" and must already have the focus. The wait before
        // the last focus check gives a wrongly handled key time to move it.
        SCOPED_TRACE(entry + " -> " + says);
        ASSERT_EQ(Focused(), entry + " Button");
        Press();
        ASSERT_TRUE(page().Listening());
        press();
        EXPECT_FALSE(page().Listening());
        EXPECT_EQ(Shown(), says);
        _game->RunFor(0.4f);
        EXPECT_EQ(Focused(), entry + " Button") << "the focus left the entry";
        EXPECT_EQ(ui().ActiveUI(), UIType::Controls);
    }
};

TEST_P(ControlsPageWithoutMouse, RebindRefuseCancelResetAndBack) {
    Start(PastTheTutorial());
    ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);
    MoveTo("Shop Button", [this] { Down(); });
    MoveTo("Options Button", [this] { Right(); });
    Press();
    _game->RunFor(0.5f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Options);
    MoveTo("Controls Button", [this] { Down(); });
    Press();
    _game->RunFor(0.5f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Controls);
    // The page opens with the focus on the first entry of the table, where the steps below begin.
    ASSERT_EQ(Focused(), "Steer up Key Button");

    // The column of the chosen device; the entries read left to right: key, second key, pad.
    const std::string column = pad() ? " Pad" : " Key";
    if (pad()) MoveTo("Steer up Pad Button", [this] { Right(); });
    // The pad run moves Slide and the keyboard run moves Throw. The final part of the test has a
    // branch for each, so a change here must be made there too.
    const Action moved = pad() ? Action::Slide : Action::Throw;
    // Gives "Slide Pad" or "Throw Key", the form that Rebind and EntryText take.
    const std::string entry = std::string(ControlBindings::ActionName(moved)) + column;

    // A first change, undone by RESET TO DEFAULTS.
    if (pad())
        Rebind(
            "Steer up Pad", [this] { Pad(SDL_CONTROLLER_BUTTON_Y); }, "Steer up is now Pad Y");
    else
        Rebind(
            "Steer up Key", [this] { Key(SDL_SCANCODE_I); }, "Steer up is now I");
    MoveTo("Reset Controls Button", [this] { Down(); });
    Press();
    _game->RunFor(0.4f);
    EXPECT_EQ(Shown(), "Every control is back to its default");
    EXPECT_EQ(InputController::CurrentBindings(), ControlBindings::Defaults());
    EXPECT_EQ(Focused(), "Reset Controls Button");

    // The change that stays, then a refusal with a key that would also move the focus, and a cancel.
    MoveTo(std::string(ControlBindings::ActionName(moved)) + " Key Button", [this] { Up(); });
    // The climb ends in the first key column. The keyboard run is then already on its entry and
    // takes no step; the pad run goes right to the pad column.
    MoveTo(entry + " Button", [this] { Right(); });
    // Holds the input as a plain int because pad buttons and scancodes are different enums; the
    // loop casts it back for the device in use.
    struct Attempt {
        int input;  // a pad button or a scancode, as the run's device is
        const char* says;
    };
    const char* const cancelled = "Pick an entry, then press the new key or pad button";
    // The order matters: the first attempt is the change that stays, and the others must leave it
    // alone. The D-pad and Down Arrow would move the focus, and A would press the entry, if the
    // page let them through while it listens.
    const std::vector<Attempt> attempts =
        pad() ? std::vector<Attempt>{{SDL_CONTROLLER_BUTTON_X, "Slide is now Pad X"},
                                     {SDL_CONTROLLER_BUTTON_DPAD_UP, "Pad D-pad Up is already Steer up"},
                                     {SDL_CONTROLLER_BUTTON_A, "Pad A is already Throw"},
                                     {SDL_CONTROLLER_BUTTON_BACK, cancelled}}
              : std::vector<Attempt>{{SDL_SCANCODE_J, "Throw is now J"},
                                     {SDL_SCANCODE_DOWN, "Down Arrow is already Steer down"},
                                     {SDL_SCANCODE_W, "W is already Steer up"},
                                     {SDL_SCANCODE_ESCAPE, cancelled}};
    for (const Attempt& a : attempts) {
        Rebind(
            entry,
            [this, &a] {
                if (pad())
                    Pad(static_cast<SDL_GameControllerButton>(a.input));
                else
                    Key(static_cast<SDL_Scancode>(a.input));
            },
            a.says);
    }
    // Still the value of the first attempt, after two refusals and a cancel.
    EXPECT_EQ(EntryText(entry), pad() ? "X" : "J");
    // Starts from the defaults and changes one field, then compares the whole set. So it also
    // proves that the reset undid the first change to Steer up.
    ControlBindings expected = ControlBindings::Defaults();
    ControlBindings::Binding changed = expected.Of(moved);
    if (pad())
        changed.padButton = SDL_CONTROLLER_BUTTON_X;
    else
        changed.keys[0] = SDL_SCANCODE_J;
    expected.Set(moved, changed);
    EXPECT_EQ(InputController::CurrentBindings(), expected);

    MoveTo("Controls Back Button", [this] { Down(); });
    Press();
    _game->RunFor(0.5f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Options);
    // On the pad this is B, which slides by default in a run. Slide has been moved to X by now,
    // and B must still go back in the menus.
    Back();
    _game->RunFor(0.5f);
    ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);
    // Press acts on whatever has the focus, so this has to hold for the next line to start a run.
    ASSERT_EQ(Focused(), "Play Button");
    Press();
    // The same bounded wait as in PlayARun, which cannot be used here because it taps with the
    // mouse.
    for (int i = 0; i < 600 && !(WorldController::Instance() && WorldController::Instance()->GamePlaying());
         ++i)
        _game->Tick();
    ASSERT_TRUE(WorldController::Instance()->GamePlaying());
    _game->RunFor(0.5f);

    if (pad()) {
        Pad(SDL_CONTROLLER_BUTTON_B);
        EXPECT_FALSE(player().IsSliding()) << "the old pad button still slides";
        _game->RunFor(0.2f);
        Pad(SDL_CONTROLLER_BUTTON_X);
        EXPECT_TRUE(player().IsSliding() || player().SlideTimerCooldown() > 0)
            << "the new pad button does not slide";
    } else {
        // As in the mouse test, the old key is tried first and must leave the count as it was; the
        // new one then takes exactly one.
        const int ammo = player().CurrentAmmo();
        ASSERT_GT(ammo, 0);
        Key(SDL_SCANCODE_SPACE);
        _game->RunFor(0.3f);
        EXPECT_EQ(player().CurrentAmmo(), ammo) << "the old key still throws";
        Key(SDL_SCANCODE_J);
        _game->RunFor(0.3f);
        EXPECT_EQ(player().CurrentAmmo(), ammo - 1) << "the new key does not throw";
    }
}

// Names the two runs by device, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Devices, ControlsPageWithoutMouse, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gamepad" : "Keyboard"; });

// Does not build on ControlsPage, whose Start uses the default window: here the size is the
// parameter and must be given when the game is made.
class ControlsPageLayout : public ::testing::TestWithParam<WindowSize> {};

// Every entry and button of the page lies inside the view, none covers another, and every key name
// fits its entry, on every window shape the 9:16 view fits in.
TEST_P(ControlsPageLayout, TheTableFitsTheViewAndEveryNameFitsItsEntry) {
    TempDir dir;
    WriteSaveFile(dir.path(), ReturningPlayer());
    InProcessGame game(dir.path(), {.width = GetParam().width, .height = GetParam().height});
    ASSERT_EQ(game.error(), "");
    // Opens the screens by direct calls, since this test is about layout and not about how the
    // player gets there.
    UIController::Instance()->DisplayUIOptions();
    game.RunFor(0.4f);
    UIController::Instance()->DisplayUIControls();
    game.RunFor(0.6f);
    ASSERT_EQ(UIController::Instance()->ActiveUI(), UIType::Controls);
    // The longest names the page shows among the defaults and a few a player may pick.
    ControlBindings longNames;
    // Fills all three slots of Throw with long names: keypad Enter, right Shift and D-pad right.
    longNames.Set(Action::Throw,
                  {{SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_RSHIFT}, SDL_CONTROLLER_BUTTON_DPAD_RIGHT});
    // The bindings are set directly and not through the page, so the page is then closed and
    // opened again to show the new names.
    InputController::Instance()->SetBindings(longNames);
    UIController::Instance()->UIHide();
    game.RunFor(0.4f);
    UIController::Instance()->DisplayUIControls();
    game.RunFor(0.6f);
    // Brings the rectangles up to date before they are measured.
    engine::Canvas::ForceUpdateCanvases();

    const engine::Rect view{0, 0, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height())};
    std::vector<std::pair<std::string, engine::Rect>> placed;
    for (SceneObject* o : SceneObject::Find("Controls Panel")->children()) {
        // Picks the parts of the table by the ending of their names; a new control needs one of
        // these endings to be checked for place and overlap.
        if (!o->name().ends_with(" Button") && !o->name().ends_with(" Name")) continue;
        placed.emplace_back(o->name(), engine::RectTransformUtility::ScreenRect(*o->rectTransform()));
    }
    // Seven rows of four make 28, and the two buttons make 30. The exact count keeps a renamed or
    // missing object from slipping past the checks below; a new action means a new row and a new
    // count.
    ASSERT_EQ(placed.size(), 7u * 4 + 2) << "seven rows of a name and three entries, reset and back";
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& [name, r] = placed[i];
        // The two opposite corners are enough, as the rectangle is aligned with the axes.
        EXPECT_TRUE(view.Contains(r.min()) && view.Contains(r.max())) << name << " leaves the view";
        // Starts after i, so each pair is compared once and nothing is compared with itself.
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const engine::Rect& o = placed[j].second;
            // The comparisons are strict, so controls that just touch do not overlap: one spanning
            // 0 to 100 and one starting at 100 pass.
            EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height &&
                         o.y < r.y + r.height)
                << name << " overlaps " << placed[j].first;
        }
    }
    for (const UIControls::Entry& entry :
         SceneObject::Find("Controls Screen")->GetComponent<UIControls>()->Entries()) {
        // The width the text wants on one side, the width of its button less a margin of 16 on the
        // other: an entry 120 wide takes a name of up to 104.
        const float width = entry.label->preferredWidth();
        EXPECT_LE(width, entry.button->rectTransform()->rect().width - 16)
            << entry.label->text() << " overflows its entry";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ControlsPageLayout, kWindowShapes, WindowShapeName);

}  // namespace
}  // namespace floe::test
