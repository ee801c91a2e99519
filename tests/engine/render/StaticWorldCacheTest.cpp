#include "engine/render/StaticWorldCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

using engine::Vector2;

// A resizable window (SDL's dummy video driver, software renderer) over a small arena: static water
// tiles and a static floe with a moving sprite on top, the camera's static area round them.
class StaticWorldCacheTest : public EngineFixture {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        EngineFixture::SetUp();
        engine::GameWindow::Def def;
        def.width = 180;
        def.height = 320;
        def.vsync = false;
        std::string error;
        _window = engine::GameWindow::Create(def, &error);
        ASSERT_TRUE(_window) << error;
        ASSERT_EQ(_window->rendererName(), "software");
        _renderer = std::make_unique<engine::Renderer>(*_window);
        _engine->AddModule(_renderer.get());

        engine::Camera::Def cam;
        cam.orthographicSize = 1.6f;
        cam.backgroundColor = engine::Color::FromRgb(0x1B4F7A);
        cam.staticArea = {-2.5f, -3.5f, 5.0f, 7.0f};
        auto* camera = engine::SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        _camera = camera->AddComponent<engine::Camera>(cam);
        for (int x = -2; x <= 2; ++x)
            for (int y = -3; y <= 3; ++y)
                Sprite("blue_disc.svg", {x * 0.9f, y * 0.9f}, "Background", true);
        _floe = Sprite("red_square.svg", {0.2f, -0.3f}, "Ice", true);
        _mover = Sprite("arrow.svg", {-0.5f, 0.5f}, "Characters", false);
        _mover->transform().SetEulerAngles({0, 0, 30});
        Tick();
    }
    void TearDown() override {
        if (_engine && _renderer) _engine->RemoveModule(_renderer.get());
        EngineFixture::TearDown();
        _renderer.reset();
        _window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    engine::SpriteRenderer* Sprite(const char* file, Vector2 at, const char* layer, bool isStatic) {
        engine::SpriteRenderer::Def d;
        d.sprite = engine::Sprite::Load(std::string(FLOE_TEST_DATA_DIR) + "/render/" + file);
        d.sortingLayer = layer;
        d.isStatic = isStatic;
        auto* o = engine::SceneObject::Create(file);
        o->transform().SetPosition({at.x, at.y, 0});
        return o->AddComponent<engine::SpriteRenderer>(d);
    }

    // The window's picture drawn with the static picture and without it: they must agree.
    void ExpectSameAsDrawnPlainly(const char* when) {
        _renderer->staticCache().SetEnabled(true);
        _renderer->DrawFrame(false);
        SDL_Surface* cached = _window->ReadPixels();
        _renderer->staticCache().SetEnabled(false);
        _renderer->DrawFrame(false);
        SDL_Surface* plain = _window->ReadPixels();
        _renderer->staticCache().SetEnabled(true);
        ASSERT_TRUE(cached && plain) << when;
        // A sprite may land a pixel over (the picture places it from the area's corner, the frame from
        // the camera, and SDL cuts both to whole pixels), and a scaled copy then picks other texels of
        // a thin outline; nothing moves further.
        EXPECT_LE(PixelsMovedFurtherThanOne(cached, plain), cached->w * cached->h / 200) << when;
        SDL_FreeSurface(cached);
        SDL_FreeSurface(plain);
    }

    void Resize(int width, int height) {
        SDL_SetWindowSize(_window->window(), width, height);
        SDL_Event e;
        while (SDL_PollEvent(&e))
            _window->HandleEvent(e);
    }

    std::unique_ptr<engine::GameWindow> _window;
    std::unique_ptr<engine::Renderer> _renderer;
    engine::Camera* _camera = nullptr;
    engine::SpriteRenderer* _floe = nullptr;
    engine::SpriteRenderer* _mover = nullptr;
};

TEST_F(StaticWorldCacheTest, ComposedOnceAndCopiedWhileTheCameraMovesOverIt) {
    ExpectSameAsDrawnPlainly("at the start");
    const int64_t composed = _renderer->staticCache().compositions();
    EXPECT_GE(composed, 1);
    for (Vector2 at : {Vector2{0.4f, 0.7f}, Vector2{-0.6f, -1.2f}}) {
        _camera->transform().SetPosition({at.x, at.y, -10});
        _mover->transform().SetPosition({at.x + 0.3f, at.y, 0});
        _renderer->DrawFrame(false);
        EXPECT_EQ(_renderer->staticCache().compositions(), composed) << "the camera moved within the area";
        ExpectSameAsDrawnPlainly("after the camera moved");
    }
    // A view reaching past the area is drawn sprite by sprite, still right.
    _camera->transform().SetPosition({2.4f, 0, -10});
    ExpectSameAsDrawnPlainly("with the view past the area's edge");
}

TEST_F(StaticWorldCacheTest, AWindowResizeComposesThePictureAgainAtTheNewScale) {
    _renderer->DrawFrame(false);
    const int64_t composed = _renderer->staticCache().compositions();
    struct Size {
        int width, height;
    };
    for (Size s : {Size{360, 640}, Size{270, 320}, Size{180, 320}}) {
        Resize(s.width, s.height);
        _renderer->DrawFrame(false);
        SDL_Surface* picture = _window->ReadPixels();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->w, _window->letterbox().viewWidth);
        EXPECT_EQ(picture->h, _window->letterbox().viewHeight);
        SDL_FreeSurface(picture);
        ExpectSameAsDrawnPlainly(("at " + std::to_string(s.width) + "x" + std::to_string(s.height)).c_str());
    }
    // 360 x 640 and 270 x 320 (bars at the sides, the view as at the start) both need a new picture.
    EXPECT_GE(_renderer->staticCache().compositions(), composed + 2);
}

TEST_F(StaticWorldCacheTest, AStaticSpriteThatChangesItsLookIsComposedAgain) {
    _renderer->DrawFrame(false);
    const int64_t composed = _renderer->staticCache().compositions();
    _floe->SetColor(engine::Color{0.5f, 1, 0.5f, 1});
    ExpectSameAsDrawnPlainly("after the floe was tinted");
    EXPECT_GT(_renderer->staticCache().compositions(), composed);
}

// The static art's rasters (larger than the window in the game) are not kept beside the picture that
// shows them; drawn as usual again they are made again and kept, drawing the same.
TEST_F(StaticWorldCacheTest, ArtOnlyThePictureShowsIsNotKeptBesideIt) {
    engine::RenderDevice& device = _renderer->device();
    _mover->sceneObject()->SetActive(false);
    // With no budget for a frame the cache is emptied of what that frame did not draw, then there is
    // room for everything.
    device.SetCacheBudget(0);
    _renderer->DrawFrame(false);
    ASSERT_EQ(device.cachedBytes(), 0u);
    device.SetCacheBudget(64u << 20);
    const int64_t composed = _renderer->staticCache().compositions();
    _floe->SetColor(engine::Color{0.5f, 1, 0.5f, 1});
    _renderer->DrawFrame(false);
    ASSERT_GT(_renderer->staticCache().compositions(), composed);
    EXPECT_EQ(device.cachedBytes(), 0u) << "the frame drew its static art into the picture alone";

    const size_t rasterisations = device.rasterisations();
    _renderer->staticCache().SetEnabled(false);
    _renderer->DrawFrame(false);
    EXPECT_GT(device.rasterisations(), rasterisations) << "drawn as usual, the static art is made again";
    const size_t plainBytes = device.cachedBytes();
    EXPECT_GT(plainBytes, 0u);
    _renderer->DrawFrame(false);
    EXPECT_EQ(device.cachedBytes(), plainBytes) << "and kept while it is drawn so";
    _renderer->staticCache().SetEnabled(true);
    _mover->sceneObject()->SetActive(true);
    ExpectSameAsDrawnPlainly("after the static art was made again");
}

// A picture composed over an opaque clear is made in the window's own format when that has no alpha
// (SDL's dummy window, like an X11 one, is XRGB): blended, tinted and turned art composed into it, and
// it copied to the window, give the pixels a picture with alpha gives.
TEST_F(StaticWorldCacheTest, APictureInTheWindowsFormatDrawsTheSamePixels) {
    engine::RenderDevice& device = _renderer->device();
    engine::SpritePtr disc = engine::Sprite::Load(std::string(FLOE_TEST_DATA_DIR) + "/render/blue_disc.svg");
    engine::SpritePtr arrow = engine::Sprite::Load(std::string(FLOE_TEST_DATA_DIR) + "/render/arrow.svg");
    ASSERT_TRUE(disc && arrow);
    const bool xrgb = SDL_GetWindowPixelFormat(_window->window()) == SDL_PIXELFORMAT_RGB888;
    auto picture = [&](bool opaque) -> SDL_Surface* {
        engine::TexturePtr target = device.CreateTargetTexture(150, 260, opaque);
        if (!target) return nullptr;
        Uint32 format = 0;
        SDL_QueryTexture(target->sdl(), &format, nullptr, nullptr, nullptr);
        EXPECT_EQ(format, opaque && xrgb ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
        if (!device.BeginTarget(*target, engine::Color::FromRgb(0x1B4F7A))) return nullptr;
        device.DrawSprite(*disc, {10, 20, 90, 90});
        device.DrawSprite(*disc, {60, 90, 73.3f, 61.7f}, {.color = engine::Color{1, 0.6f, 0.4f, 0.7f}});
        device.DrawSprite(*arrow, {30, 150, 80, 50}, {.rotation = 35});
        device.FillRect({0, 200, 150, 30}, engine::Color{1, 1, 1, 0.3f});
        device.EndTarget();
        const engine::Letterbox& l = _window->letterbox();
        device.BeginFrame(l.viewX, l.viewY, l.viewWidth, l.viewHeight, engine::Color::Black());
        device.DrawTexture(*target, {12.4f, 31.6f, 150, 260});
        device.EndFrame();
        return _window->ReadPixels();
    };
    SDL_Surface* withAlpha = picture(false);
    SDL_Surface* windowFormat = picture(true);
    ASSERT_TRUE(withAlpha && windowFormat);
    const ImageCompareResult same =
        CompareImages(windowFormat, withAlpha, {.channelTolerance = 0, .maxDifferingFraction = 0});
    EXPECT_TRUE(same.match) << same.message;
    SDL_FreeSurface(withAlpha);
    SDL_FreeSurface(windowFormat);
}

// Over the frame's raster budget a sprite may draw its raster of another size, but never into the
// picture, which is copied for many frames: its art is made at the new size, whatever the budget.
TEST_F(StaticWorldCacheTest, APictureIsComposedFromArtOfItsOwnSizeOverTheRasterBudget) {
    engine::RenderDevice& device = _renderer->device();
    // Drawn as usual first, the static art's rasters are held at this size and could stand in.
    Resize(180, 320);
    _renderer->staticCache().SetEnabled(false);
    _renderer->DrawFrame(false);
    _renderer->staticCache().SetEnabled(true);
    device.SetRasterBudget(0);
    Resize(360, 640);
    const int64_t composed = _renderer->staticCache().compositions();
    const size_t rasterisations = device.rasterisations();
    _renderer->DrawFrame(false);
    ASSERT_EQ(_renderer->staticCache().compositions(), composed + 1);
    EXPECT_EQ(device.rasterisations(), rasterisations + 2) << "the disc and the square at the new size";
    device.SetRasterBudget(-1);
    ExpectSameAsDrawnPlainly("composed over the raster budget");
}

// With room to keep them, the pictures of sizes the view had before, smaller or larger, come back
// without composing; a picture too large for that room is composed again.
TEST_F(StaticWorldCacheTest, AViewBackAtAnEarlierSizeShowsItsKeptPicture) {
    struct Case {
        const char* what;
        size_t keptBytes;
        bool composedOnReturn;
    };
    const Case cases[] = {
        {"nothing kept", 0, true},
        {"room for one picture", 8u << 20, false},
        {"too little room", 1024, true},
    };
    for (const Case& c : cases) {
        _renderer->staticCache().SetKeptBytes(c.keptBytes);
        Resize(180, 320);
        _renderer->DrawFrame(false);
        Resize(360, 640);
        _renderer->DrawFrame(false);
        const int64_t composed = _renderer->staticCache().compositions();
        Resize(180, 320);
        _renderer->DrawFrame(false);
        EXPECT_EQ(_renderer->staticCache().compositions() > composed, c.composedOnReturn) << c.what;
        ExpectSameAsDrawnPlainly(c.what);
        // And up again: the larger picture was kept in its turn.
        const int64_t back = _renderer->staticCache().compositions();
        Resize(360, 640);
        _renderer->DrawFrame(false);
        EXPECT_EQ(_renderer->staticCache().compositions() > back, c.composedOnReturn)
            << c.what << ", up again";
        ExpectSameAsDrawnPlainly(c.what);
        _renderer->staticCache().SetKeptBytes(0);
        EXPECT_EQ(_renderer->staticCache().keptPictures(), 0u) << c.what;
    }
}

}  // namespace
}  // namespace floe::test
