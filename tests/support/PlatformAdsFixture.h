#pragma once
// A fresh engine drawing into a headless 9:16 surface through the real software renderer, with SDL's
// event queue, the engine's event pump and an HTTP client, so views over the game are driven by real
// pushed pointer events and drawn the way the game draws them.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

struct Rgba {
    int r, g, b, a;
};

class PlatformAdsFixture : public EngineFixture {
  protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        EngineFixture::SetUp();
        engine::GameWindow::Def def;
        def.headless = true;
        def.width = kWidth;
        def.height = kHeight;
        std::string error;
        _window = engine::GameWindow::Create(def, &error);
        ASSERT_TRUE(_window) << error;
        engine::Input::SetLetterbox(_window->letterbox());
        _pump = std::make_unique<engine::EventPump>(_window.get());
        _renderer = std::make_unique<engine::Renderer>(*_window);
        _engine->AddModule(_pump.get());
        _client = std::make_unique<engine::HttpClient>(_engine.get());
        _engine->AddModule(_renderer.get());
        _renderer->SetDrawEnabled(false);
        engine::Application::SetOpenURLEnabled(false);
    }
    void TearDown() override {
        if (_engine) {
            _engine->RemoveModule(_renderer.get());
            _engine->RemoveModule(_pump.get());
        }
        EngineFixture::TearDown();
        _client.reset();
        _renderer.reset();
        _pump.reset();
        _window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // ---- pushed SDL events, at game-view pixels (origin bottom-left) -----------------------------------
    // 0 when a view over the game took the event, which is what some tests look for.
    static void Push(SDL_Event e) { ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError(); }
    void Mouse(Uint32 type, engine::Vector2 view) {
        const engine::Letterbox& l = _window->letterbox();
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>((l.viewX + view.x) / l.pixelScaleX());
        e.button.y = static_cast<int>((l.viewY + l.viewHeight - view.y) / l.pixelScaleY());
        Push(e);
    }
    // A press and a release, each followed by a frame.
    void Click(engine::Vector2 view) {
        Mouse(SDL_MOUSEBUTTONDOWN, view);
        Tick();
        Mouse(SDL_MOUSEBUTTONUP, view);
        Tick();
    }
    static void Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }

    // ---- pictures -----------------------------------------------------------------------------------------
    // Draws the current state; the caller frees the picture.
    SDL_Surface* Draw() {
        _renderer->DrawFrame(false);
        return _window->ReadPixels();
    }
    static Rgba At(SDL_Surface* picture, engine::Vector2 view) {
        int x = static_cast<int>(view.x), row = picture->h - 1 - static_cast<int>(view.y);
        auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + row * picture->pitch);
        Uint32 v = p[x];
        return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>(v & 0xFF), static_cast<int>(v >> 24)};
    }
    static ::testing::AssertionResult Near(Rgba a, uint32_t rgb, int tolerance = 4) {
        int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        if (std::abs(a.r - r) <= tolerance && std::abs(a.g - g) <= tolerance &&
            std::abs(a.b - b) <= tolerance)
            return ::testing::AssertionSuccess();
        char buf[96];
        std::snprintf(buf, sizeof buf, "got #%02X%02X%02X, expected #%06X", a.r, a.g, a.b, rgb);
        return ::testing::AssertionFailure() << buf;
    }

    std::unique_ptr<engine::GameWindow> _window;
    std::unique_ptr<engine::EventPump> _pump;
    std::unique_ptr<engine::Renderer> _renderer;
    std::unique_ptr<engine::HttpClient> _client;
};

}  // namespace floe::test
