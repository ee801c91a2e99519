#pragma once
// A fresh engine drawing into a small headless surface through the real software renderer.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

struct Rgb {
    int r, g, b;
};

class RenderFixture : public EngineFixture {
  protected:
    // 180 x 320 pixels; a camera of orthographic size 1.6 shows 100 pixels per world unit.
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    void SetUp() override;
    void TearDown() override;

    engine::Camera* MakeCamera(engine::Color background = engine::Color::FromRgb(0x1B4F7A));
    engine::SpriteRenderer* MakeSprite(const std::string& file, engine::Vector2 position,
                                       engine::SpriteRenderer::Def def = {});
    // Draws the current state and reads it back; the caller frees the surface.
    SDL_Surface* Draw();
    // The colour at a world point of a drawn picture (camera at the origin).
    static Rgb At(SDL_Surface* picture, engine::Vector2 world);
    static std::string DataFile(const std::string& name) {
        return std::string(FLOE_TEST_DATA_DIR) + "/render/" + name;
    }

    std::unique_ptr<engine::GameWindow> _window;
    std::unique_ptr<engine::Renderer> _renderer;
};

// Within `tolerance` in every channel of 0xRRGGBB.
::testing::AssertionResult ColorNear(Rgb actual, uint32_t expected, int tolerance = 3);

}  // namespace floe::test
