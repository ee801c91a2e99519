/*
 * Sets up an engine with a hidden window and renderer for each test, offers shortcuts for placing
 * a camera and sprites, and reads drawn pixels back by world position. MakeCamera's view size and
 * the scale in At must agree, or probes land on the wrong pixels.
 */
#include "tests/engine/render/RenderFixture.h"

#include <cmath>
#include <cstdlib>

namespace floe::test {

void RenderFixture::SetUp() {
    // The hint must precede the init below, because SDL picks its video driver there.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EngineFixture::SetUp();
    engine::GameWindow::Def def;
    def.headless = true;
    def.width = kWidth;
    def.height = kHeight;
    std::string error;
    _window = engine::GameWindow::Create(def, &error);
    ASSERT_TRUE(_window) << error;
    _renderer = std::make_unique<engine::Renderer>(*_window);
    _engine->AddModule(_renderer.get());
}

void RenderFixture::TearDown() {
    // The module leaves while engine and renderer both still exist; the null checks cover a SetUp
    // that stopped early.
    if (_engine && _renderer) _engine->RemoveModule(_renderer.get());
    EngineFixture::TearDown();
    // The renderer was built on a reference to the window, so it goes first.
    _renderer.reset();
    _window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Camera* RenderFixture::MakeCamera(engine::Color background) {
    engine::Camera::Def def;
    // Half the view's height: 320 pixels / (2 * 1.6) gives the 100 per unit that At uses.
    def.orthographicSize = 1.6f;
    def.backgroundColor = background;
    auto* o = engine::SceneObject::Create("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition({0, 0, -10});
    return o->AddComponent<engine::Camera>(def);
}

engine::SpriteRenderer* RenderFixture::MakeSprite(const std::string& file, engine::Vector2 position,
                                                  engine::SpriteRenderer::Def def) {
    // A sprite already in def wins; file then only names the object.
    if (!def.sprite) def.sprite = engine::Sprite::Load(DataFile(file));
    auto* o = engine::SceneObject::Create(file);
    o->transform().SetPosition(position);
    return o->AddComponent<engine::SpriteRenderer>(def);
}

SDL_Surface* RenderFixture::Draw() {
    _renderer->DrawFrame(false);
    return _window->ReadPixels();
}

Rgb RenderFixture::At(SDL_Surface* picture, engine::Vector2 world) {
    int x = static_cast<int>(std::floor(world.x * 100 + picture->w / 2.0f));
    int yUp = static_cast<int>(std::floor(world.y * 100 + picture->h / 2.0f));
    // World y grows upwards but rows run down: (0.5, 1) in a 180 x 320 picture gives x 140, yUp
    // 260, row 59. Points outside the picture are not caught.
    int row = picture->h - 1 - yUp;
    auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + row * picture->pitch);
    Uint32 v = p[x];
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF)};
}

::testing::AssertionResult ColorNear(Rgb a, uint32_t expected, int tolerance) {
    int r = (expected >> 16) & 0xFF, g = (expected >> 8) & 0xFF, b = expected & 0xFF;
    // The limit is inclusive: at tolerance 3, 0x50 matches 0x4D but 0x51 does not.
    if (std::abs(a.r - r) <= tolerance && std::abs(a.g - g) <= tolerance && std::abs(a.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    char buf[96];
    std::snprintf(buf, sizeof buf, "got #%02X%02X%02X, expected #%06X", a.r, a.g, a.b, expected);
    return ::testing::AssertionFailure() << buf;
}

}  // namespace floe::test
