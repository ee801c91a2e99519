// The whole game played without a mouse: every screen by keys alone and by a gamepad alone, as the game
// builds its scenes, driven only by SDL key, text and pad events.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusMark.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/play/game_flow/GameController.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UITutorial.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualPad.h"

namespace floe::test {
namespace {

using engine::SceneObject;

enum class Act { Up, Down, Left, Right, Press, Back, Pause, Tab };

// Past the age gate, with fish to spend and the tutorial done.
SaveGameData Returning() {
    SaveGameData data;
    data.AgeRangeType = AgeRangeType::EighteenAndOlder;
    data.TutorialEnabled = false;
    data.Coin = 5000;
    return data;
}

class KeyboardAndPad : public ::testing::Test {
  public:
    void Start(const SaveGameData& save, bool pad) {
        WriteSaveFile(_dir.path(), save);
        _game = std::make_unique<InProcessGame>(_dir.path(), InProcessGame::Options{});
        ASSERT_EQ(_game->error(), "");
        if (pad) _pad.emplace();
        _game->RunFor(1.0f);
    }
    void TearDown() override {
        _pad.reset();
        _game.reset();
    }

    UIController& ui() { return *UIController::Instance(); }
    const SaveGameData& saved() { return SaveGameController::Instance()->SaveGameData(); }
    static std::string Focused() {
        engine::EventSystem* es = engine::EventSystem::current();
        SceneObject* o = es ? es->currentSelected() : nullptr;
        return o ? o->name() : "";
    }

    void Key(SDL_Scancode key, bool shift = false) {
        if (shift) PushKey(SDL_SCANCODE_LSHIFT, true);
        PushKey(key, true);
        _game->Tick();
        PushKey(key, false);
        if (shift) PushKey(SDL_SCANCODE_LSHIFT, false);
        _game->Tick();
    }
    void Pad(SDL_GameControllerButton b) {
        _pad->Button(b, true);
        _game->Tick();
        _pad->Button(b, false);
        _game->Tick();
    }
    void Type(const char* digits) {
        PushText(digits);
        _game->Tick();
    }
    // One player action, from the keyboard or from the pad, then time for the screens to move.
    void Do(Act act, bool pad, float settle = 0.4f) {
        if (pad) {
            switch (act) {
                case Act::Up:
                    Pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
                    break;
                case Act::Down:
                    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
                    break;
                case Act::Left:
                    Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
                    break;
                case Act::Right:
                    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
                    break;
                case Act::Press:
                    Pad(SDL_CONTROLLER_BUTTON_A);
                    break;
                case Act::Back:
                    Pad(SDL_CONTROLLER_BUTTON_B);
                    break;
                case Act::Pause:
                    Pad(SDL_CONTROLLER_BUTTON_START);
                    break;
                case Act::Tab:
                    ADD_FAILURE() << "a pad has no Tab";
                    break;
            }
        } else {
            switch (act) {
                case Act::Up:
                    Key(SDL_SCANCODE_UP);
                    break;
                case Act::Down:
                    Key(SDL_SCANCODE_DOWN);
                    break;
                case Act::Left:
                    Key(SDL_SCANCODE_LEFT);
                    break;
                case Act::Right:
                    Key(SDL_SCANCODE_RIGHT);
                    break;
                case Act::Press:
                    Key(SDL_SCANCODE_RETURN);
                    break;
                case Act::Back:
                    Key(SDL_SCANCODE_ESCAPE);
                    break;
                case Act::Pause:
                    Key(SDL_SCANCODE_ESCAPE);
                    break;
                case Act::Tab:
                    Key(SDL_SCANCODE_TAB);
                    break;
            }
        }
        _game->RunFor(settle);
    }
    // Moves (by `step`) until the named control has the focus; fails after a screenful of tries.
    void MoveTo(const std::string& name, Act step, bool pad) {
        for (int i = 0; i < 12 && Focused() != name; ++i)
            Do(step, pad, 0.05f);
        ASSERT_EQ(Focused(), name);
    }

    TempDir _dir;
    std::unique_ptr<InProcessGame> _game;
    std::optional<VirtualPad> _pad;
};

// Each screen opens with its main control focused, and the arrows go where the eye expects.
TEST_F(KeyboardAndPad, EachScreenOpensOnItsMainControlAndArrowsMoveByPlace) {
    struct Step {
        Act act;
        const char* focused;  // after the act
    };
    const struct Case {
        const char* screen;
        std::function<void(KeyboardAndPad&)> reach;
        const char* opening;
        std::vector<Step> moves;
    } cases[] = {
        {"main menu",
         [](KeyboardAndPad&) {},
         "Play Button",
         {{Act::Down, "Play Button"},  // the first key only shows the focus
          {Act::Down, "Shop Button"},
          {Act::Right, "Options Button"},
          {Act::Down, "Quit Button"},
          {Act::Left, "Credits Button"},
          {Act::Up, "Shop Button"},
          {Act::Up, "Play Button"},
          {Act::Up, "Reward Video Button"}}},
        {"quit question",
         [](KeyboardAndPad& t) { t.Do(Act::Back, false); },
         "Yes Button",
         {{Act::Left, "Yes Button"}, {Act::Left, "No Button"}, {Act::Right, "Yes Button"}}},
        {"options",
         [](KeyboardAndPad& t) { t.ui().DisplayUIOptions(); },
         "Music Slider",
         {{Act::Down, "Music Slider"},
          {Act::Down, "Sound Slider"},
          {Act::Down, "Vibrate Toggle"},
          {Act::Down, "Tutorial Toggle"},
          // The wide buttons under the switches are not passed over.
          {Act::Down, "Controls Button"},
          {Act::Down, "Display Tutorial Button"},
          {Act::Up, "Controls Button"}}},
        {"credits", [](KeyboardAndPad& t) { t.ui().DisplayUICredits(); }, "Credits Back Button", {}},
        {"shop",
         [](KeyboardAndPad& t) { t.ui().DisplayUIShop(); },
         "Shop Item (1)",
         {{Act::Down, "Shop Item (1)"}, {Act::Down, "Shop Back Button"}, {Act::Up, "Shop Item (1)"}}},
        {"pause",
         [](KeyboardAndPad& t) {
             t.ui().DisplayUIGame();
             t._game->RunFor(2);
             t.Do(Act::Pause, false);
         },
         "Resume Button",
         {{Act::Down, "Resume Button"}, {Act::Down, "Home Button"}, {Act::Up, "Resume Button"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        TearDown();
        Start(Returning(), false);
        c.reach(*this);
        _game->RunFor(0.5f);
        EXPECT_EQ(Focused(), c.opening);
        for (const Step& s : c.moves) {
            Do(s.act, false, 0.1f);
            EXPECT_EQ(Focused(), s.focused);
        }
    }
}

// Tab and Shift+Tab go through a screen in reading order and wrap round.
TEST_F(KeyboardAndPad, TabGoesInReadingOrder) {
    Start(Returning(), false);
    // The coin bar's FREE over the menu reads first, so Tab comes round to it after QUIT.
    const std::vector<std::string> order = {"Play Button",    "Shop Button", "Options Button",
                                            "Credits Button", "Quit Button", "Reward Video Button"};
    ASSERT_EQ(Focused(), order[0]);
    for (size_t i = 1; i <= order.size(); ++i) {
        Key(SDL_SCANCODE_TAB);
        EXPECT_EQ(Focused(), order[i % order.size()]);
    }
    Key(SDL_SCANCODE_TAB, true);
    EXPECT_EQ(Focused(), order.back());
}

// The ring shows round the focused control once a key is used, follows it, and goes on mouse input.
TEST_F(KeyboardAndPad, TheFocusRingShowsOnlyAfterAKeyAndGoesWithTheMouse) {
    Start(Returning(), false);
    auto* ring = SceneObject::Find("Focus Mark")->GetComponent<engine::Image>();
    EXPECT_FALSE(ring->enabled()) << "no key yet: touch and mouse players never see it";
    Key(SDL_SCANCODE_DOWN);
    _game->RunFor(0.1f);
    ASSERT_TRUE(ring->enabled());
    auto around = [](const char* name) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r =
            engine::RectTransformUtility::ScreenRect(*SceneObject::Find("Focus Mark")->rectTransform());
        engine::Rect c = engine::RectTransformUtility::ScreenRect(*SceneObject::Find(name)->rectTransform());
        return r.Contains(c.min()) && r.Contains(c.max()) && r.width < c.width + 40;
    };
    EXPECT_TRUE(around("Play Button"));
    Key(SDL_SCANCODE_DOWN);
    _game->RunFor(0.1f);
    EXPECT_TRUE(around("Shop Button"));
    PushMouseMove({100, 100});
    _game->Tick();
    PushMouseMove({160, 140});
    _game->RunFor(0.1f);
    EXPECT_FALSE(ring->enabled());

    // A touch hides it too, on a blank spot of the menu.
    Key(SDL_SCANCODE_DOWN);
    _game->RunFor(0.1f);
    ASSERT_TRUE(ring->enabled());
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.x = 0.05f;
        e.tfinger.y = 0.6f;
        e.tfinger.pressure = 1;
        SDL_PushEvent(&e);
        _game->Tick();
    }
    _game->RunFor(0.1f);
    EXPECT_FALSE(ring->enabled());
}

// The ring as a keyboard player sees it on the main menu, round SHOP.
TEST_F(KeyboardAndPad, TheFocusRingLooksAsDrawn) {
    Start(Returning(), false);
    _game->RunFor(4);  // the menu settled
    Key(SDL_SCANCODE_DOWN);
    Key(SDL_SCANCODE_DOWN);
    _game->RunFor(0.5f);
    ASSERT_EQ(Focused(), "Shop Button");
    SDL_Surface* frame = _game->Draw();
    ASSERT_TRUE(frame);
    ImageCompareOptions tolerance;
    tolerance.channelTolerance = 24;
    tolerance.maxDifferingFraction = 0.01;
    const ImageCompareResult result = CompareToReference(frame, "integration/focus_ring_540x960", tolerance);
    SDL_FreeSurface(frame);
    EXPECT_TRUE(result.match) << result.message;
}

// A fresh player answers the age gate with the keyboard alone: the month from its list, the day and the
// year typed in, then CONTINUE.
TEST_F(KeyboardAndPad, TheAgeGateIsAnsweredWithKeysAlone) {
    Start(SaveGameData{}, false);
    ASSERT_EQ(ui().ActiveUI(), UIType::Privacy);
    // CONTINUE takes no press before there is a date to send: the first field has the focus.
    ASSERT_EQ(Focused(), "Month Dropdown");
    Key(SDL_SCANCODE_RETURN);
    _game->RunFor(0.2f);
    ASSERT_EQ(Focused(), "Item 0");
    Key(SDL_SCANCODE_ESCAPE);  // closes the list, and only the list
    _game->RunFor(0.2f);
    EXPECT_EQ(SceneObject::Find("Dropdown List"), nullptr);
    EXPECT_EQ(Focused(), "Month Dropdown");
    EXPECT_EQ(ui().ActiveUI(), UIType::Privacy);
    EXPECT_EQ(ReadFile(_dir.path() / "Debug.dat").find(UIController::kHideNotImplemented), std::string::npos)
        << "the back key reached the screen stack too";
    Key(SDL_SCANCODE_RETURN);
    _game->RunFor(0.2f);
    ASSERT_EQ(Focused(), "Item 0");
    for (int i = 0; i < 4; ++i)
        Key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Focused(), "Item 4");
    Key(SDL_SCANCODE_RETURN);  // May
    _game->RunFor(0.2f);
    EXPECT_EQ(Focused(), "Month Dropdown");
    Key(SDL_SCANCODE_TAB);
    ASSERT_EQ(Focused(), "Day Input Field");
    Type("1");
    Type("2");
    Key(SDL_SCANCODE_BACKSPACE);
    Type("7");
    Key(SDL_SCANCODE_RETURN);  // ends the day and goes on
    ASSERT_EQ(Focused(), "Year Input Field");
    Type("1990");
    Key(SDL_SCANCODE_TAB);
    MoveTo("Submit Button", Act::Tab, false);
    Do(Act::Press, false, 1.0f);
    EXPECT_EQ(ui().ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(saved().AgeRangeType, AgeRangeType::EighteenAndOlder);
    EXPECT_EQ(Focused(), "Play Button");
}

// A fresh player answers the age gate with a gamepad alone: the month from its list, the day and the year
// stepped by the pad (an empty field starts from its own first value), then CONTINUE. An under-age date
// by pad ends where the same date by keys does.
class KeyboardAndPadGate : public KeyboardAndPad {
  public:
    struct Outcome {
        UIType screen;
        AgeRangeType range;
        bool operator==(const Outcome&) const = default;
    };
    // Month May, the given day and year, by keys or by the pad.
    Outcome Answer(bool pad, int day, int year) {
        Start(SaveGameData{}, pad);
        EXPECT_EQ(ui().ActiveUI(), UIType::Privacy);
        EXPECT_EQ(Focused(), "Month Dropdown");
        Do(Act::Press, pad, 0.2f);
        EXPECT_EQ(Focused(), "Item 0");
        for (int i = 0; i < 4; ++i)
            Do(Act::Down, pad, 0.05f);
        Do(Act::Press, pad, 0.2f);  // May
        EXPECT_EQ(Focused(), "Month Dropdown");
        if (pad) {
            MoveTo("Day Input Field", Act::Right, true);
            _game->RunFor(0.4f);           // past the pause after the list closes, when A presses nothing
            Pad(SDL_CONTROLLER_BUTTON_A);  // starts stepping the day
            Pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
            EXPECT_EQ(Field("Day Input Field"), "1") << "an empty day starts from the first";
            for (int i = 1; i < day; ++i)
                Pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
            const engine::Color editing = Ring();
            Pad(SDL_CONTROLLER_BUTTON_A);  // ends the day and goes on, as Enter does
            EXPECT_EQ(Focused(), "Year Input Field");
            EXPECT_NE(Ring(), editing) << "the ring looks the same editing a number and not";
            Pad(SDL_CONTROLLER_BUTTON_A);
            Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            EXPECT_EQ(Field("Year Input Field"), "2000") << "an empty year starts from its own value";
            for (int y = 2000; y < year; y += 10)
                Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
            for (int y = 2000; y > year; y -= 10)
                Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
            Pad(SDL_CONTROLLER_BUTTON_B);  // also ends it: the year stays
            EXPECT_EQ(Field("Year Input Field"), std::to_string(year));
            EXPECT_EQ(ui().ActiveUI(), UIType::Privacy) << "pad B while stepping left the gate";
            MoveTo("Submit Button", Act::Down, true);
        } else {
            Key(SDL_SCANCODE_TAB);
            EXPECT_EQ(Focused(), "Day Input Field");
            Type(std::to_string(day).c_str());
            Key(SDL_SCANCODE_RETURN);
            EXPECT_EQ(Focused(), "Year Input Field");
            Type(std::to_string(year).c_str());
            Key(SDL_SCANCODE_TAB);
            MoveTo("Submit Button", Act::Tab, false);
        }
        Do(Act::Press, pad, 1.0f);
        return {ui().ActiveUI(), saved().AgeRangeType};
    }
    static engine::Color Ring() {
        SceneObject* o = SceneObject::Find("Focus Mark");
        auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
        return image ? image->color() : engine::Color{};
    }
    static std::string Field(const std::string& name) {
        SceneObject* o = SceneObject::Find(name);
        auto* field = o ? o->GetComponent<engine::InputField>() : nullptr;
        return field ? field->text() : "<no field>";
    }
};

TEST_F(KeyboardAndPadGate, TheAgeGateIsAnsweredWithAPadAlone) {
    Outcome o = Answer(true, 7, 1990);
    EXPECT_EQ(o.screen, UIType::MainMenu);
    EXPECT_EQ(o.range, AgeRangeType::EighteenAndOlder);
    EXPECT_EQ(Focused(), "Play Button");
}

TEST_F(KeyboardAndPadGate, AnUnderAgeDateByPadEndsAsByKeys) {
    Outcome byKeys = Answer(false, 7, 2020);
    EXPECT_NE(byKeys.range, AgeRangeType::EighteenAndOlder);
    TearDown();
    Outcome byPad = Answer(true, 7, 2020);
    EXPECT_EQ(byPad.screen, byKeys.screen);
    EXPECT_EQ(byPad.range, byKeys.range);
}

// The tutorial by keys alone: its practice pages take the run's keys, Enter and the arrows turn the
// pages, Enter on PLAY starts the run.
TEST_F(KeyboardAndPad, TheTutorialIsDoneWithKeysAlone) {
    SaveGameData save = Returning();
    save.TutorialEnabled = true;
    Start(save, false);
    Do(Act::Press, false, 1.5f);  // PLAY
    ASSERT_EQ(ui().ActiveUI(), UIType::Tutorial);
    UITutorial& tutorial = *static_cast<UITutorial*>(ui().UITutorial());
    const int pages = tutorial.MaxTutorialPages();
    for (int page = 0; page < pages; ++page) {
        ASSERT_EQ(tutorial.CurrentTutorialPageIndex(), page);
        const std::string name = tutorial.TutorialPages()[static_cast<size_t>(page)]->name();
        SCOPED_TRACE(name);
        if (name == "Steer Page") {
            PushKey(SDL_SCANCODE_UP, true);  // up and down steer; no control lies that way
            _game->RunFor(0.3f);
            PushKey(SDL_SCANCODE_UP, false);
        }
        if (name == "Throw Page") Key(SDL_SCANCODE_SPACE);
        if (name == "Slide Page") Key(SDL_SCANCODE_LSHIFT);
        _game->RunFor(2.5f);
        ASSERT_TRUE(tutorial.TutorialCheckpointIsComplete());
        if (page + 1 < pages) {
            // Right turns the page, Left turns it back, Enter on the focused Next turns it again.
            Do(Act::Right, false, 0.6f);
            Do(Act::Right, false, 0.6f);
            ASSERT_EQ(tutorial.CurrentTutorialPageIndex(), page + 1);
            if (page == 0) {
                _game->RunFor(2.5f);  // its buttons come once the page is read
                Do(Act::Left, false, 0.6f);
                ASSERT_EQ(tutorial.CurrentTutorialPageIndex(), page);
                _game->RunFor(2.5f);
                MoveTo("Next Page Button", Act::Right, false);
                Do(Act::Press, false, 0.6f);
                ASSERT_EQ(tutorial.CurrentTutorialPageIndex(), page + 1);
            }
        }
    }
    _game->RunFor(0.5f);
    EXPECT_EQ(Focused(), "Tutorial Play Button");
    Do(Act::Press, false, 1.0f);
    EXPECT_EQ(ui().ActiveUI(), UIType::Game);
    EXPECT_FALSE(saved().TutorialEnabled);
}

// Menu, a run, pause, resume, game over, a purchase in the shop and every option, then back to the menu:
// once with the keyboard alone and once with a gamepad alone.
class KeyboardAndPadWalk : public KeyboardAndPad, public ::testing::WithParamInterface<bool> {};

TEST_P(KeyboardAndPadWalk, AWholeSessionWithoutTheMouse) {
    const bool pad = GetParam();
    Start(Returning(), pad);
    ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);

    Do(Act::Press, pad, 2.0f);  // PLAY
    ASSERT_EQ(ui().ActiveUI(), UIType::Game);
    Do(Act::Pause, pad, 0.6f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Pause);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(Focused(), "Resume Button");
    Do(Act::Press, pad);
    ASSERT_EQ(ui().ActiveUI(), UIType::Game);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // Walk into the water until the run ends.
    for (int i = 0; i < 20 * 60 && ui().ActiveUI() == UIType::Game; ++i) {
        if (pad)
            _pad->Stick({-1, 0});
        else
            PushKey(SDL_SCANCODE_LEFT, true);
        _game->Tick();
    }
    if (pad)
        _pad->Stick({0, 0});
    else
        PushKey(SDL_SCANCODE_LEFT, false);
    // Still throwing as the dialog comes up: that press is not taken for PLAY AGAIN.
    for (int i = 0; i < 120 && ui().ActiveUI() != UIType::GameOver; ++i)
        _game->Tick();
    ASSERT_EQ(ui().ActiveUI(), UIType::GameOver);
    _game->RunFor(0.05f);
    if (pad)
        Pad(SDL_CONTROLLER_BUTTON_A);
    else
        Key(SDL_SCANCODE_SPACE);
    _game->RunFor(1);
    ASSERT_EQ(ui().ActiveUI(), UIType::GameOver);
    EXPECT_EQ(Focused(), "Play Again Button");
    Do(Act::Down, pad, 0.1f);  // shows the focus
    Do(Act::Down, pad, 0.1f);
    ASSERT_EQ(Focused(), "Game Over Home Button");
    Do(Act::Press, pad, 1.0f);
    ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);

    // The shop: the next card, bought.
    MoveTo("Shop Button", Act::Down, pad);
    Do(Act::Press, pad, 1.0f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Shop);
    const int coins = saved().Coin;
    Do(Act::Right, pad, 1.0f);  // the next page
    ASSERT_EQ(Focused(), "Shop Item (2)");
    Do(Act::Press, pad, 0.6f);
    if (ui().ActiveUI() == UIType::Confirm) {
        EXPECT_EQ(Focused(), "Yes Button");
        Do(Act::Press, pad, 0.6f);
    }
    EXPECT_TRUE(saved().OwnShopItemArray[1]);
    EXPECT_LT(saved().Coin, coins);
    Do(Act::Back, pad, 1.0f);
    ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);

    // The options, every one changed.
    MoveTo("Shop Button", Act::Down, pad);
    Do(Act::Right, pad, 0.1f);
    ASSERT_EQ(Focused(), "Options Button");
    Do(Act::Press, pad, 1.0f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Options);
    ASSERT_EQ(Focused(), "Music Slider");
    Do(Act::Left, pad, 0.1f);
    Do(Act::Left, pad, 0.1f);
    Do(Act::Down, pad, 0.1f);
    ASSERT_EQ(Focused(), "Sound Slider");
    Do(Act::Left, pad, 0.1f);
    Do(Act::Down, pad, 0.1f);
    ASSERT_EQ(Focused(), "Vibrate Toggle");
    Do(Act::Press, pad, 0.1f);
    Do(Act::Down, pad, 0.1f);
    ASSERT_EQ(Focused(), "Tutorial Toggle");
    Do(Act::Press, pad, 0.1f);
    Do(Act::Back, pad, 1.0f);
    ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);
    EXPECT_LT(saved().BackgroundMusicVolume, 1);
    EXPECT_LT(saved().SoundEffectsVolume, 1);
    EXPECT_FALSE(saved().VibrateEnabled);
    EXPECT_TRUE(saved().TutorialEnabled);
    EXPECT_EQ(Focused(), "Play Button");
}

// Quitting without the mouse: the back key opens the exit question on the menu, NO keeps the game,
// YES ends it.
TEST_P(KeyboardAndPadWalk, TheExitQuestionQuitsTheGame) {
    const bool pad = GetParam();
    Start(Returning(), pad);
    ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);
    Do(Act::Back, pad, 0.6f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Confirm);
    EXPECT_EQ(Focused(), "Yes Button");
    MoveTo("No Button", Act::Left, pad);
    Do(Act::Press, pad, 0.6f);
    ASSERT_EQ(ui().ActiveUI(), UIType::MainMenu);
    EXPECT_FALSE(engine::Engine::Current()->quitRequested());
    Do(Act::Back, pad, 0.6f);
    ASSERT_EQ(ui().ActiveUI(), UIType::Confirm);
    EXPECT_EQ(Focused(), "Yes Button");
    Do(Act::Press, pad, 0.2f);
    EXPECT_TRUE(engine::Engine::Current()->quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardAndPadWalk, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gamepad" : "Keyboard"; });

}  // namespace
}  // namespace floe::test
