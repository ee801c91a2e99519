// Two thumbs at once, as a phone is played: one holds the joystick while the other taps throw. Driven by
// SDL finger events through the real Game scene, with and without the mouse events that stand in for
// touches (SDL's own, marked SDL_TOUCH_MOUSEID, and a browser's compatibility clicks at the tapping
// finger).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/gameplay/PlayerController.h"
#include "game/play/input/InputController.h"
#include "game/presentation/ui/UIController.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using engine::SceneObject;
using engine::Vector2;

enum class Mice {
    None,     // fingers only
    Sdl,      // SDL's mouse copy of the first finger down
    Browser,  // also the browser's click at each tapping finger
};

struct Case {
    const char* name;
    Mice mice;
};

class TwoThumbs : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        SaveGameData save;
        save.AgeRangeType = AgeRangeType::EighteenAndOlder;
        save.TutorialEnabled = false;
        WriteSaveFile(_dir.path(), save);
        _game = std::make_unique<InProcessGame>(_dir.path(), InProcessGame::Options{});
        ASSERT_EQ(_game->error(), "");
        _game->RunFor(1.0f);
        ASSERT_EQ(UIController::Instance()->ActiveUI(), UIType::MainMenu);
        const Vector2 play = CentreOf("Play Button");
        Finger(SDL_FINGERDOWN, 7, play);
        _game->Tick();
        Finger(SDL_FINGERUP, 7, play);
        _game->RunFor(3.0f);  // the run's slide-in
        ASSERT_EQ(UIController::Instance()->ActiveUI(), UIType::Game);
    }
    void TearDown() override { _game.reset(); }

    static Vector2 CentreOf(const std::string& name) {
        engine::Canvas::ForceUpdateCanvases();
        SceneObject* o = SceneObject::Find(name);
        EXPECT_TRUE(o) << name;
        return o ? engine::RectTransformUtility::ScreenRect(*o->rectTransform()).center() : Vector2{};
    }
    static void Finger(Uint32 type, SDL_FingerID finger, Vector2 view) {
        const Vector2 n = engine::Input::letterbox().ViewToNormalized(view);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = n.x;
        e.tfinger.y = n.y;
        e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
        SDL_PushEvent(&e);
    }
    static void Mouse(Uint32 type, Uint32 which, Vector2 view) {
        const Vector2 w = engine::Input::letterbox().ViewToWindow(view);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = static_cast<Sint32>(w.x);
            e.motion.y = static_cast<Sint32>(w.y);
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(w.x);
            e.button.y = static_cast<Sint32>(w.y);
        }
        SDL_PushEvent(&e);
    }
    // A finger on the screen, and the mouse events that come with it where they do.
    void Down(SDL_FingerID finger, Vector2 p, bool first) {
        Finger(SDL_FINGERDOWN, finger, p);
        if (first && GetParam().mice != Mice::None) {
            Mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, p);
            Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, p);
        }
    }
    void Move(SDL_FingerID finger, Vector2 p, bool first) {
        Finger(SDL_FINGERMOTION, finger, p);
        if (first && GetParam().mice != Mice::None) Mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, p);
    }
    void Up(SDL_FingerID finger, Vector2 p, bool first) {
        Finger(SDL_FINGERUP, finger, p);
        if (first && GetParam().mice != Mice::None) Mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, p);
        // A browser whose page lets a tap through clicks where the finger lifted.
        if (!first && GetParam().mice == Mice::Browser) {
            Mouse(SDL_MOUSEMOTION, 0, p);
            Mouse(SDL_MOUSEBUTTONDOWN, 0, p);
            Mouse(SDL_MOUSEBUTTONUP, 0, p);
        }
    }

    TempDir _dir;
    std::unique_ptr<InProcessGame> _game;
};

// The stick is held up towards the middle of the floe from the player's start, so a walk the stick's way
// stays on the ice for the whole test.
TEST_P(TwoThumbs, TheHeldJoystickKeepsSteeringWhileThrowIsTapped) {
    PlayerController& player = *PlayerController::Instance();
    const Vector2 stick = CentreOf("Joystick");
    const Vector2 pushed = stick + Vector2{0, 60};
    const Vector2 throwButton = CentreOf("Throw Button");
    const int ammo = player.CurrentAmmo();
    ASSERT_GT(ammo, 0);
    const engine::Vector3 start = player.PlayerTransform()->transform().position();

    Down(1, stick, true);
    _game->Tick();
    Move(1, pushed, true);
    _game->RunFor(0.2f);
    int taps = 0;
    float lastY = player.PlayerTransform()->transform().position().y;
    // Every frame of every tap, the penguin is steered up by the held stick.
    auto steeredUp = [&](const char* when) {
        const InputController& input = *InputController::Instance();
        EXPECT_TRUE(input.HasInput(0)) << when << " tap " << taps;
        EXPECT_GT(input.GetYAxis(0), 0.5f) << when << " tap " << taps;
        EXPECT_NEAR(input.GetXAxis(0), 0, 0.2f) << when << " tap " << taps;
    };
    for (; taps < 3; ++taps) {
        Down(2, throwButton, false);
        for (int frame = 0; frame < 9; ++frame) {
            _game->Tick();
            steeredUp("during");
        }
        Up(2, throwButton, false);
        for (int frame = 0; frame < 15; ++frame) {
            _game->Tick();
            steeredUp("after");
        }
        ASSERT_EQ(UIController::Instance()->ActiveUI(), UIType::Game) << "after tap " << taps;
        const engine::Vector3 now = player.PlayerTransform()->transform().position();
        // Each stretch goes the stick's way, up, and hardly sideways.
        EXPECT_GT(now.y, lastY + 0.2f) << "after tap " << taps;
        EXPECT_NEAR(now.x, start.x, 0.3f) << "after tap " << taps;
        lastY = now.y;
    }
    Up(1, pushed, true);
    _game->RunFor(0.3f);
    EXPECT_EQ(player.CurrentAmmo(), ammo - taps);
    EXPECT_EQ(player.CurrentHealth(), player.MaxHealth());
    EXPECT_EQ(UIController::Instance()->ActiveUI(), UIType::Game);
}

INSTANTIATE_TEST_SUITE_P(Mice, TwoThumbs,
                         ::testing::Values(Case{"FingersOnly", Mice::None}, Case{"WithSdlsMouse", Mice::Sdl},
                                           Case{"WithBrowserClicks", Mice::Browser}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace floe::test
