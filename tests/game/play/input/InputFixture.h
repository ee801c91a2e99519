#pragma once
// A fresh engine with a 540 x 960 game view, a screen canvas, and real SDL input: touches, the mouse,
// keys and game controllers go onto SDL's event queue and come in through the engine's event pump.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/game/play/input/RunStateForTests.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

class InputFixture : public EngineFixture {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        EngineFixture::SetUp();
        _savedScreen = engine::Screen::state();
        engine::ScreenState view = _savedScreen;
        view.width = 540;
        view.height = 960;
        engine::Screen::Set(view);
        engine::Input::SetLetterbox(engine::Letterbox::Fit(540, 960, 540, 960));
        _engine->AddModule(&_pump);
        TestRunState() = {};
    }
    void TearDown() override {
        _engine->RemoveModule(&_pump);
        EngineFixture::TearDown();
        engine::Screen::Set(_savedScreen);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        TestRunState() = {};
    }

    // A screen canvas drawn at `scale` view pixels per canvas unit (what the screen controller's UI
    // canvas reports to the joystick).
    engine::Canvas* MakeCanvas(float scale) {
        engine::SceneObject* o = engine::SceneObject::CreateWithRect("UI Canvas");
        auto* canvas = o->AddComponent<engine::Canvas>();
        engine::CanvasScaler::Def scaler;
        scaler.scaleFactor = scale;
        o->AddComponent<engine::CanvasScaler>(scaler);
        TestRunState().canvasScaleFactor = scale;
        return canvas;
    }
    static engine::RectTransform* MakeRect(const std::string& name, engine::SceneObject* parent,
                                           engine::Vector2 anchor, engine::Vector2 size,
                                           engine::Vector2 pos) {
        engine::RectTransform* rt = engine::SceneObject::CreateWithRect(name, parent)->rectTransform();
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    // ---- the run, as the joystick sees it -----------------------------------------------------------
    static void SetGamePlaying(bool playing) { TestRunState().gamePlaying = playing; }
    static void SetTutorialOnTop(bool onTop) { TestRunState().tutorialOnTop = onTop; }

    // ---- real SDL input, in game-view pixels (origin bottom-left) ------------------------------------
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Finger(Uint32 type, SDL_FingerID finger, engine::Vector2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = p.x / static_cast<float>(engine::Screen::width());
        e.tfinger.y = 1 - p.y / static_cast<float>(engine::Screen::height());
        e.tfinger.pressure = 1;
        Push(e);
    }
    static void MouseMove(engine::Vector2 p) { ASSERT_TRUE(PushMouseMove(p)) << SDL_GetError(); }
    static void MouseButton(bool down, engine::Vector2 p) {
        ASSERT_TRUE(PushMouseButton(down, p)) << SDL_GetError();
    }
    static void Key(SDL_Scancode key, bool down) { ASSERT_TRUE(PushKey(key, down)) << SDL_GetError(); }

    engine::EventPump _pump;

  private:
    engine::ScreenState _savedScreen;
};

}  // namespace floe::test
