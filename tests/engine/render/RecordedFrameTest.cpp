// Frames kept as a list and drawn at their end, frames left out because they repeat the last one, and
// opaque textures copied without blending: each must leave exactly the pixels that drawing every step
// directly, every frame, with blending, leaves.

#include <SDL.h>

#include <functional>
#include <string>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/ImageCompare.h"

namespace floe::test {
namespace {

using engine::Color;
using engine::DrawParams;
using engine::Rect;
using engine::RenderDevice;
using engine::Vector2;

constexpr ImageCompareOptions kExact{.channelTolerance = 0, .maxDifferingFraction = 0};

// A surface of one colour (0xAARRGGBB) with a darker 2-texel band across its middle, so scaling and
// turning show.
SDL_Surface* Banded(int w, int h, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = (y == h / 2 || y == h / 2 + 1) ? (argb & 0xFF000000u) | 0x202020 : argb;
    }
    return s;
}

class RecordedFrame : public RenderFixture {
  protected:
    // A copy prepared at its drawn size between two compared frames would blend by a level differently
    // (PreparedCopiesTest holds that path); here the recording alone is compared.
    void SetUp() override {
        RenderFixture::SetUp();
        device().SetPreparedCopies(false);
    }
    // The colour of the view pixel whose bottom-left corner is (x, y), y up.
    static Rgb PixelAt(SDL_Surface* picture, int x, int y) {
        return At(picture, {(x + 0.5f - kWidth / 2.0f) / 100, (y + 0.5f - kHeight / 2.0f) / 100});
    }
    RenderDevice& device() { return _renderer->device(); }

    // One frame of `draw` over a striped background, recorded or not; returns what the output holds.
    SDL_Surface* Frame(bool recorded, const std::function<void(RenderDevice&)>& draw, bool* drawn = nullptr) {
        device().SetRecording(recorded);
        device().BeginFrame(0, 0, kWidth, kHeight, Color::FromRgb(0x1B4F7A));
        for (int i = 0; i < 8; ++i)
            device().FillRect({0, i * 40.0f, static_cast<float>(kWidth), 20}, Color{1, 1, 1, 0.25f});
        draw(device());
        bool wasDrawn = device().FinishFrame(false);
        if (drawn) *drawn = wasDrawn;
        device().EndFrame();
        return _window->ReadPixels();
    }
};

// Every kind of step, recorded and drawn at the end, draws what it draws directly.
TEST_F(RecordedFrame, DrawsWhatDirectDrawingDraws) {
    engine::SpritePtr arrow = engine::Sprite::Load(DataFile("arrow.svg"));
    engine::SpritePtr disc = engine::Sprite::Load(DataFile("blue_disc.svg"));
    engine::SpritePtr square = engine::Sprite::Load(DataFile("red_square.svg"));
    auto scene = [&](RenderDevice& d) {
        d.DrawSprite(*square, {10, 10, 70, 50});
        d.DrawSprite(*disc, {40, 30, 64, 64}, DrawParams{.color = Color{1, 0.5f, 1, 0.6f}});
        d.DrawSprite(*arrow, {90, 120, 60, 40}, DrawParams{.rotation = 35, .flipX = true});
        d.PushClipRect({20, 180, 80, 50});
        d.DrawSprite(*square, {0, 170, 140, 90}, DrawParams{.rotation = -12});
        d.FillRect({30, 200, 100, 10}, Color{0, 1, 0, 1});
        d.PopClipRect();
        engine::Vertex tri[3] = {{{100, 250}, Color{1, 1, 0, 0.8f}, {}},
                                 {{170, 260}, Color{0, 1, 1, 0.8f}, {}},
                                 {{130, 310}, Color{1, 0, 1, 0.8f}, {}}};
        d.DrawGeometry(nullptr, tri, 3);
        engine::TexturePtr dot = d.DotTexture();
        engine::Vertex quad[4] = {{{10, 260}, Color::White(), {0, 0}},
                                  {{10, 300}, Color::White(), {0, 1}},
                                  {{50, 300}, Color::White(), {1, 1}},
                                  {{50, 260}, Color::White(), {1, 0}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        d.DrawGeometry(dot.get(), quad, 4, indices, 6);
    };
    SDL_Surface* direct = Frame(false, scene);
    bool drawn = false;
    SDL_Surface* recorded = Frame(true, scene, &drawn);
    EXPECT_TRUE(drawn) << "the first recorded frame has nothing to repeat";
    ImageCompareResult same = CompareImages(recorded, direct, kExact);
    EXPECT_TRUE(same.match) << same.message;

    // The same steps again are left out, and the output still holds the picture.
    SDL_Surface* repeated = Frame(true, scene, &drawn);
    EXPECT_FALSE(drawn);
    same = CompareImages(repeated, direct, kExact);
    EXPECT_TRUE(same.match) << same.message;
    for (SDL_Surface* s : {direct, recorded, repeated})
        SDL_FreeSurface(s);
}

// A frame that differs from the last drawn one in any single step is drawn.
TEST_F(RecordedFrame, AnyChangedStepIsDrawn) {
    engine::SpritePtr square = engine::Sprite::Load(DataFile("red_square.svg"));
    struct Case {
        const char* what;
        std::function<void(RenderDevice&, bool changed)> draw;
    };
    const Case cases[] = {
        {"moved by a pixel",
         [&](RenderDevice& d, bool c) {
             d.DrawSprite(*square, {c ? 21.0f : 20.0f, 20, 50, 50});
         }},
        {"tinted",
         [&](RenderDevice& d, bool c) {
             d.DrawSprite(*square, {20, 20, 50, 50}, {.color = Color{1, c ? 0.9f : 1, 1, 1}});
         }},
        {"faded",
         [&](RenderDevice& d, bool c) {
             d.DrawSprite(*square, {20, 20, 50, 50}, {.color = Color{1, 1, 1, c ? 0.5f : 1}});
         }},
        {"turned",
         [&](RenderDevice& d, bool c) {
             d.DrawSprite(*square, {20, 20, 50, 50}, {.rotation = c ? 1.0f : 0.0f});
         }},
        {"mirrored",
         [&](RenderDevice& d, bool c) {
             d.DrawSprite(*square, {20, 20, 50, 50}, {.flipY = c});
         }},
        {"one more step",
         [&](RenderDevice& d, bool c) {
             d.DrawSprite(*square, {20, 20, 50, 50});
             if (c) d.FillRect({0, 0, 1, 1}, Color::Black());
         }},
        {"clipped differently",
         [&](RenderDevice& d, bool c) {
             d.PushClipRect({0, 0, c ? 40.0f : 41.0f, 100});
             d.DrawSprite(*square, {20, 20, 50, 50});
             d.PopClipRect();
         }},
        {"a geometry corner moved",
         [&](RenderDevice& d, bool c) {
             engine::Vertex tri[3] = {{{10, 10}, Color::White(), {}},
                                      {{90, 10}, Color::White(), {}},
                                      {{50, c ? 81.0f : 80.0f}, Color::White(), {}}};
             d.DrawGeometry(nullptr, tri, 3);
         }},
    };
    for (const Case& k : cases) {
        bool drawn = false;
        SDL_FreeSurface(Frame(
            true, [&](RenderDevice& d) { k.draw(d, false); }, &drawn));
        SDL_FreeSurface(Frame(
            true, [&](RenderDevice& d) { k.draw(d, false); }, &drawn));
        EXPECT_FALSE(drawn) << k.what << ": the unchanged frame";
        SDL_Surface* changed = Frame(
            true, [&](RenderDevice& d) { k.draw(d, true); }, &drawn);
        EXPECT_TRUE(drawn) << k.what;
        SDL_Surface* direct = Frame(false, [&](RenderDevice& d) { k.draw(d, true); });
        ImageCompareResult same = CompareImages(changed, direct, kExact);
        EXPECT_TRUE(same.match) << k.what << ": " << same.message;
        SDL_FreeSurface(changed);
        SDL_FreeSurface(direct);
    }
}

// Steps that cannot touch the clip are not drawn at all, so moving them about changes no frame; a
// turned copy whose corner reaches into the view, or into a clip, is drawn.
TEST_F(RecordedFrame, StepsOutsideTheClipAreLeftOutAndEdgesAreKept) {
    engine::SpritePtr square = engine::Sprite::Load(DataFile("red_square.svg"));
    const float W = kWidth, H = kHeight;
    struct Case {
        const char* what;
        std::function<void(RenderDevice&, float shift)> draw;
        bool touches;
    };
    const Case cases[] = {
        {"beyond the right edge",
         [&](RenderDevice& d, float s) {
             d.DrawSprite(*square, {W + 5 + s, 50, 40, 40});
         },
         false},
        {"below the view",
         [&](RenderDevice& d, float s) {
             d.DrawSprite(*square, {50, -60 - s, 40, 40});
         },
         false},
        {"a fill above the view",
         [&](RenderDevice& d, float s) {
             d.FillRect({0, H + 3 + s, W, 50}, Color::Black());
         },
         false},
        {"outside a clip",
         [&](RenderDevice& d, float s) {
             d.PushClipRect({0, 0, 60, 60});
             d.DrawSprite(*square, {100 + s, 100, 30, 30});
             d.PopClipRect();
         },
         false},
        {"turned so a corner reaches in",
         [&](RenderDevice& d, float s) {
             d.DrawSprite(*square, {W - 8 + s / 8, 100, 40, 40}, {.rotation = 45});
         },
         true},
        {"straddling the left edge",
         [&](RenderDevice& d, float s) {
             d.DrawSprite(*square, {-30 + s / 8, 100, 40, 40});
         },
         true},
    };
    for (const Case& k : cases) {
        bool drawn = false;
        SDL_FreeSurface(Frame(
            true, [&](RenderDevice& d) { k.draw(d, 0); }, &drawn));
        SDL_Surface* moved = Frame(
            true, [&](RenderDevice& d) { k.draw(d, 16); }, &drawn);
        EXPECT_EQ(drawn, k.touches) << k.what;
        SDL_Surface* direct = Frame(false, [&](RenderDevice& d) { k.draw(d, 16); });
        ImageCompareResult same = CompareImages(moved, direct, kExact);
        EXPECT_TRUE(same.match) << k.what << ": " << same.message;
        SDL_FreeSurface(moved);
        SDL_FreeSurface(direct);
    }
}

// SDL's software renderer draws a straight copy or a fill at whole pixels, so a frame that moves one
// by less than a pixel within the same whole pixel draws the same picture and is left out. The direct
// pictures are compared too: were SDL to round differently, this is where it shows.
TEST_F(RecordedFrame, WholePixelsDecideOnTheSoftwareRenderer) {
    engine::SpritePtr square = engine::Sprite::Load(DataFile("arrow.svg"));
    struct Case {
        const char* what;
        std::function<void(RenderDevice&, float)> draw;
    };
    const Case cases[] = {
        {"a copy",
         [&](RenderDevice& d, float f) {
             d.DrawSprite(*square, {20 + f, 30, 60 + f, 45});
         }},
        {"a faded copy",
         [&](RenderDevice& d, float f) {
             d.DrawSprite(*square, {20 + f, 30 - f, 60 - f, 45}, {.color = Color{1, 1, 1, 0.5f}});
         }},
        {"a fill",
         [&](RenderDevice& d, float f) {
             d.FillRect({20 + f, 30 + f, 60 + f, 45 - f}, Color{0, 1, 0, 0.5f});
         }},
    };
    for (const Case& k : cases) {
        bool drawn = false;
        SDL_Surface* at = Frame(
            true, [&](RenderDevice& d) { k.draw(d, 0.2f); }, &drawn);
        SDL_Surface* within = Frame(
            true, [&](RenderDevice& d) { k.draw(d, 0.7f); }, &drawn);
        EXPECT_FALSE(drawn) << k.what;
        SDL_Surface* withinDirect = Frame(false, [&](RenderDevice& d) { k.draw(d, 0.7f); });
        ImageCompareResult same = CompareImages(withinDirect, at, kExact);
        EXPECT_TRUE(same.match) << k.what << ": SDL no longer cuts to whole pixels: " << same.message;
        same = CompareImages(within, at, kExact);
        EXPECT_TRUE(same.match) << k.what << ": " << same.message;
        SDL_Surface* next = Frame(
            true, [&](RenderDevice& d) { k.draw(d, 1.3f); }, &drawn);
        EXPECT_TRUE(drawn) << k.what << ": into the next pixel";
        for (SDL_Surface* s : {at, within, withinDirect, next})
            SDL_FreeSurface(s);
    }
}

// New texels in a texture drawn in the same place are a change; a texture let go while a recorded
// frame still refers to it is drawn all the same (AddressSanitizer guards the second).
TEST_F(RecordedFrame, TexturesChangedOrReleasedMidFrameAreDrawnRight) {
    SDL_Surface* red = Banded(16, 16, 0xFFE5484D);
    SDL_Surface* blue = Banded(16, 16, 0xFF6DBEE5);
    engine::TexturePtr texture = device().CreateTexture(red, 16, 16);
    ASSERT_TRUE(texture);
    auto draw = [&](RenderDevice& d) { d.DrawTexture(*texture, {40, 40, 32, 32}); };
    bool drawn = false;
    SDL_FreeSurface(Frame(true, draw, &drawn));
    ASSERT_TRUE(device().UpdateTexture(*texture, blue));
    SDL_Surface* after = Frame(true, draw, &drawn);
    EXPECT_TRUE(drawn) << "same texture, same place, new texels";
    EXPECT_TRUE(ColorNear(PixelAt(after, 56, 45), 0x6DBEE5, 0));
    SDL_FreeSurface(after);

    engine::TexturePtr passing = device().CreateTexture(red);
    SDL_Surface* held = Frame(true, [&](RenderDevice& d) {
        d.DrawTexture(*passing, {100, 100, 16, 16});
        passing.reset();
    });
    EXPECT_TRUE(ColorNear(PixelAt(held, 104, 103), 0xE5484D, 0));
    SDL_FreeSurface(held);
    SDL_FreeSurface(red);
    SDL_FreeSurface(blue);
}

// Opaque texels at full alpha are copied without blending; the picture is the blended one exactly,
// however the copy is scaled, turned, mirrored or tinted. Translucent tints still blend.
TEST_F(RecordedFrame, OpaqueCopiesMatchBlendedCopies) {
    SDL_Surface* pixels = Banded(24, 18, 0xFFE5484D);
    engine::TexturePtr opaque = device().CreateTexture(pixels);
    // The same texels through the path that cannot know they are opaque.
    engine::TexturePtr blended = device().CreateTexture(pixels, 24, 18);
    ASSERT_TRUE(opaque && blended);
    EXPECT_TRUE(opaque->opaque());
    EXPECT_FALSE(blended->opaque());
    struct Case {
        const char* what;
        Rect dest;
        DrawParams params;
    };
    const Case cases[] = {
        {"the texture's own size", {30, 40, 24, 18}, {}},
        {"scaled up", {20, 30, 130, 95}, {}},
        {"scaled down", {20, 30, 13, 9}, {}},
        {"turned", {40, 60, 90, 60}, {.rotation = 30}},
        {"mirrored", {40, 60, 90, 60}, {.flipX = true}},
        {"tinted", {40, 60, 90, 60}, {.color = Color{0.5f, 1, 0.8f, 1}}},
        {"faded", {40, 60, 90, 60}, {.color = Color{1, 1, 1, 0.4f}}},
        {"at a fraction of a pixel", {40.4f, 60.6f, 90.3f, 60.7f}, {}},
    };
    for (bool recorded : {false, true}) {
        for (const Case& k : cases) {
            // A fresh pair each time: a tint or fade seen stays on a texture as a modulation of 1/255
            // on SDL's own copies, which the device's own copies of the other texture do not take.
            opaque = device().CreateTexture(pixels);
            blended = device().CreateTexture(pixels, 24, 18);
            ASSERT_TRUE(opaque && blended);
            SDL_Surface* a =
                Frame(recorded, [&](RenderDevice& d) { d.DrawTexture(*opaque, k.dest, k.params); });
            SDL_Surface* b =
                Frame(recorded, [&](RenderDevice& d) { d.DrawTexture(*blended, k.dest, k.params); });
            ImageCompareResult same = CompareImages(a, b, kExact);
            EXPECT_TRUE(same.match) << k.what << (recorded ? " (recorded)" : "") << ": " << same.message;
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
    }
    // After an unblended copy the texture still blends when faded.
    SDL_Surface* fadedAfter = Frame(false, [&](RenderDevice& d) {
        d.DrawTexture(*opaque, {0, 0, 24, 18});
        d.DrawTexture(*opaque, {0, 0, 24, 18}, {.color = Color{1, 1, 1, 0}});
        d.FillRect({0, 0, 24, 18}, Color::Black());
        d.DrawTexture(*opaque, {0, 0, 24, 18}, {.color = Color{1, 1, 1, 0.5f}});
    });
    EXPECT_TRUE(ColorNear(PixelAt(fadedAfter, 3, 2), 0x732427, 2));
    SDL_FreeSurface(fadedAfter);
    SDL_FreeSurface(pixels);
}

// Art rasterised without any transparency is marked opaque; art with soft or clear parts is not.
TEST_F(RecordedFrame, RastersKnowWhetherTheyAreOpaque) {
    struct Case {
        const char* file;
        bool opaque;
    };
    for (const Case& k :
         {Case{"red_square.svg", true}, Case{"blue_disc.svg", false}, Case{"white_soft.svg", false}}) {
        engine::SpritePtr sprite = engine::Sprite::Load(DataFile(k.file));
        engine::TexturePtr t = device().SpriteTexture(*sprite, 64, 64);
        ASSERT_TRUE(t) << k.file;
        EXPECT_EQ(t->opaque(), k.opaque) << k.file;
    }
}

// The renderer leaves out a repeated frame only when told to, draws again after any change to the
// scene or any window event, and never goes longer than kRedrawAfterSkipped frames without drawing.
class UnchangedFrames : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        _renderer->SetSkipUnchangedFrames(true);
        MakeCamera();
        _sprite = MakeSprite("red_square.svg", {0, 0});
        Tick();
        ASSERT_TRUE(_renderer->presentedLastFrame()) << "the first frame is always drawn";
        Tick();
        ASSERT_FALSE(_renderer->presentedLastFrame()) << "nothing changed";
    }
    engine::SpriteRenderer* _sprite = nullptr;
};

TEST_F(UnchangedFrames, AnyChangeOrWindowEventIsDrawnOnce) {
    struct Case {
        const char* what;
        std::function<void(engine::SpriteRenderer&, engine::GameWindow&)> change;
    };
    const Case cases[] = {
        {"moved",
         [](auto& s, auto&) {
             s.transform().SetPosition({0.2f, 0});
         }},
        {"tinted",
         [](auto& s, auto&) {
             s.SetColor(Color{0.5f, 1, 1, 1});
         }},
        {"turned",
         [](auto& s, auto&) {
             s.transform().SetEulerAngles({0, 0, 10});
         }},
        {"hidden", [](auto& s, auto&) { s.sceneObject()->SetActive(false); }},
        {"shown again", [](auto& s, auto&) { s.sceneObject()->SetActive(true); }},
        {"the window exposed",
         [](auto&, auto& w) {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             w.HandleEvent(e);
         }},
        {"the render targets reset",
         [](auto&, auto& w) {
             SDL_Event e{};
             e.type = SDL_RENDER_TARGETS_RESET;
             w.HandleEvent(e);
         }},
    };
    for (const Case& k : cases) {
        k.change(*_sprite, *_window);
        Tick();
        EXPECT_TRUE(_renderer->presentedLastFrame()) << k.what;
        Tick();
        EXPECT_FALSE(_renderer->presentedLastFrame()) << k.what << ", then nothing";
    }
}

TEST_F(UnchangedFrames, StillPicturesAreDrawnNowAndThenAndScreenshotsAlways) {
    int64_t drawnBefore = _renderer->framesDrawn();
    const int frames = 3 * (engine::Renderer::kRedrawAfterSkipped + 1);
    for (int i = 0; i < frames; ++i)
        Tick();
    EXPECT_EQ(_renderer->framesDrawn() - drawnBefore, 3);

    // A screenshot draws whatever the last frame was, and is no frame to repeat on screen.
    Tick();
    int64_t skipped = _renderer->framesSkipped();
    SDL_Surface* shot = Draw();
    EXPECT_TRUE(ColorNear(At(shot, {0, 0}), 0xE5484D));
    SDL_FreeSurface(shot);
    Tick();
    EXPECT_TRUE(_renderer->presentedLastFrame());
    EXPECT_EQ(_renderer->framesSkipped(), skipped);

    _renderer->SetSkipUnchangedFrames(false);
    Tick();
    EXPECT_TRUE(_renderer->presentedLastFrame()) << "off: every frame is drawn";
}

}  // namespace
}  // namespace floe::test
