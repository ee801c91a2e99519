#pragma once
// A fresh engine with a game view of a chosen size, and quick ways to build canvases and rectangles.
// Pointer tests feed real SDL events through the engine's event pump.

#include <SDL.h>

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

class UiFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _savedScreen = engine::Screen::state();
        SetView(540, 960);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Screen::Set(_savedScreen);
        if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // The game view (and the window it maps from) in pixels.
    void SetView(int width, int height) {
        engine::ScreenState s = engine::Screen::state();
        s.width = width;
        s.height = height;
        engine::Screen::Set(s);
        engine::Input::SetLetterbox(engine::Letterbox::Fit(width, height, width, height));
    }

    engine::Canvas* MakeCanvas(const std::string& name, float scale = 1, int sortOrder = 0) {
        engine::SceneObject* o = engine::SceneObject::CreateWithRect(name);
        engine::Canvas::Def def;
        def.sortOrder = sortOrder;
        auto* canvas = o->AddComponent<engine::Canvas>(def);
        engine::CanvasScaler::Def scaler;
        scaler.scaleFactor = scale;
        o->AddComponent<engine::CanvasScaler>(scaler);
        return canvas;
    }

    // A rectangle with its anchors at one point, `size` big and `pos` from the anchor.
    static engine::RectTransform* MakeRect(const std::string& name, engine::SceneObject* parent,
                                           engine::Vector2 anchor, engine::Vector2 size,
                                           engine::Vector2 pos = {0, 0},
                                           engine::Vector2 pivot = {0.5f, 0.5f}) {
        engine::SceneObject* o = engine::SceneObject::CreateWithRect(name, parent);
        engine::RectTransform* rt = o->rectTransform();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    // A flat rectangle that pointers hit.
    static engine::Image* MakeImage(const std::string& name, engine::SceneObject* parent,
                                    engine::Vector2 anchor, engine::Vector2 size,
                                    engine::Vector2 pos = {0, 0}, bool raycastTarget = true) {
        engine::RectTransform* rt = MakeRect(name, parent, anchor, size, pos);
        engine::Image::Def def;
        def.raycastTarget = raycastTarget;
        return rt->sceneObject()->AddComponent<engine::Image>(def);
    }

    // Real SDL events through the event pump, routed by an event system.
    engine::EventSystem* StartEvents() {
        StartSdlEvents();
        return engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // ---- real SDL input, in game-view pixels (origin bottom-left) ------------------------------------
    void StartSdlEvents() {
        if (!_sdlStarted) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
            _sdlStarted = true;
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        _engine->AddModule(&_pump);
    }
    void MouseMove(float x, float y) { PushMouseMove({x, y}); }
    void MouseButton(bool down, float x, float y) { PushMouseButton(down, {x, y}); }
    // A mouse click at a point: press in one frame, release in the next.
    void Click(float x, float y) {
        MouseMove(x, y);
        MouseButton(true, x, y);
        Tick();
        MouseButton(false, x, y);
        Tick();
    }
    void TextInput(const std::string& text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text.c_str(), sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
    void Key(SDL_Scancode key, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // A press at `from`, moved to `to` over `steps` frames, held still `holdFrames` frames, released there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5, int holdFrames = 0) {
        MouseMove(from.x, from.y);
        MouseButton(true, from.x, from.y);
        Tick();
        for (int i = 1; i <= steps; ++i) {
            engine::Vector2 p = engine::Vector2::Lerp(from, to, static_cast<float>(i) / steps);
            MouseMove(p.x, p.y);
            Tick();
        }
        Tick(holdFrames);
        MouseButton(false, to.x, to.y);
        Tick();
    }
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x / static_cast<float>(engine::Screen::width());
        e.tfinger.y = 1 - y / static_cast<float>(engine::Screen::height());
        e.tfinger.pressure = 1;
        SDL_PushEvent(&e);
    }

    engine::EventPump _pump;

  private:
    engine::ScreenState _savedScreen;
    bool _sdlStarted = false;
};

}  // namespace floe::test
