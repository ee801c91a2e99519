#pragma once
// A UI fixture that draws: a headless game window of the view's size (SDL's software renderer) and the
// engine's renderer, which draws the world and then every canvas through its overlay hook.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/GameWindow.h"
#include "engine/render/Renderer.h"
#include "tests/support/UiFixture.h"

namespace floe::test {

class UiRenderFixture : public UiFixture {
  protected:
    void TearDown() override {
        if (_engine && _renderer) _engine->RemoveModule(_renderer.get());
        UiFixture::TearDown();
        _renderer.reset();
        _window.reset();
        if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A headless view of that size; the canvases follow it.
    void OpenView(int width, int height) {
        if (!_videoStarted) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
            _videoStarted = true;
        }
        if (_renderer) _engine->RemoveModule(_renderer.get());
        _renderer.reset();
        _window.reset();
        engine::GameWindow::Def def;
        def.headless = true;
        def.width = width;
        def.height = height;
        std::string error;
        _window = engine::GameWindow::Create(def, &error);
        ASSERT_TRUE(_window) << error;
        SetView(width, height);
        _renderer = std::make_unique<engine::Renderer>(*_window);
        _engine->AddModule(_renderer.get());
    }

    // The drawn view; the caller frees it.
    SDL_Surface* Draw() {
        _renderer->DrawFrame(false);
        return _window->ReadPixels();
    }

    static uint32_t Pixel(SDL_Surface* s, int x, int yFromBottom) {
        int row = s->h - 1 - yFromBottom;
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + row * s->pitch)[x] &
               0xFFFFFF;
    }

    static std::string Art(const std::string& name) {
        return std::string(FLOE_TEST_DATA_DIR) + "/ui_engine/" + name;
    }

    std::unique_ptr<engine::GameWindow> _window;
    std::unique_ptr<engine::Renderer> _renderer;

  private:
    bool _videoStarted = false;
};

// Frees an SDL surface at the end of a scope.
struct SurfaceGuard {
    SDL_Surface* s;
    ~SurfaceGuard() {
        if (s) SDL_FreeSurface(s);
    }
};

}  // namespace floe::test
