#include "engine/render/SoftwareCopies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/ImageCompare.h"
#include "tools/malloc_counter/MallocCounter.h"

namespace floe::test {
namespace {

using engine::Color;
using engine::DrawParams;
using engine::Rect;
using engine::RenderDevice;
using engine::TexturePtr;
using engine::Vector2;

constexpr Color kWater = Color{0.106f, 0.31f, 0.478f, 1};

// A picture whose every texel differs from its neighbours, alpha included (clear, half and opaque
// texels), so a texel picked one over shows.
SDL_Surface* NoisePicture(int w, int h, bool opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    uint32_t state = 2463534242u;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            const uint32_t a = opaque ? 255u : (x + y) % 5 == 0 ? 0u : (x * 7 + y) % 3 == 0 ? 128u : 255u;
            row[x] = (a << 24) | (state & 0xFFFFFF);
        }
    }
    return s;
}

class SoftwareCopiesTest : public RenderFixture {
  protected:
    RenderDevice& device() { return _renderer->device(); }

    void SetUp() override {
        RenderFixture::SetUp();
        MakeTextures();
    }
    // New textures: none of the modulations, blending or scaling an earlier copy left on the old ones.
    void MakeTextures() {
        SDL_Surface* noise = NoisePicture(37, 23, false);
        SDL_Surface* solid = NoisePicture(29, 41, true);
        _noise = device().CreateTexture(noise);
        _solid = device().CreateTexture(solid);
        SDL_FreeSurface(noise);
        SDL_FreeSurface(solid);
        ASSERT_TRUE(_noise && _solid);
    }

    struct Copy {
        const char* what;
        bool solid;
        Rect dest;  // game-view pixels, bottom-left origin
        DrawParams params;
        Rect clip{0, 0, 0, 0};    // none when empty
        Rect source{0, 0, 0, 0};  // the whole texture when empty
        bool kept = true;         // drawn through a kept texture, not by SDL
        bool alsoScaled = false;  // the picture was drawn scaled before
    };

    void DrawCopy(const Copy& c, float shift = 0) {
        device().BeginFrame(0, 0, kWidth, kHeight, kWater);
        if (c.clip.width > 0) device().PushClipRect(c.clip);
        const TexturePtr& t = c.solid ? _solid : _noise;
        Rect dest = c.dest;
        dest.x += shift, dest.y += shift * 0.5f;
        if (c.source.width > 0)
            device().DrawTexture(*t, c.source, dest, c.params);
        else
            device().DrawTexture(*t, dest, c.params);
        if (c.clip.width > 0) device().PopClipRect();
        device().EndFrame();
    }

    SDL_Surface* Picture(const Copy& c, bool own) {
        device().SetOwnCopies(own);
        DrawCopy(c);
        return _window->ReadPixels();
    }

    TexturePtr _noise, _solid;
};

// Turned, mirrored, cut and edge-crossing copies drawn through kept textures are SDL's own copies pixel
// for pixel. Tinted and faded ones have SDL's tint in the kept texels, and SDL's plain blend of them
// rounds differently from its modulating blend by at most two levels in a channel.
TEST_F(SoftwareCopiesTest, DrawExactlyWhatSdlsOwnCopiesDraw) {
    const Copy copies[] = {
        {"turned a little, scaled up", false, {40, 120, 70, 40}, {.rotation = 35}},
        {"turned about a corner, scaled down",
         false,
         {60, 200, 30, 17},
         {.rotation = -61.5f, .pivot = {0, 0}}},
        {"a quarter turn", false, {50, 100, 74, 46}, {.rotation = 90}},
        {"half a turn", false, {50, 100, 74, 46}, {.rotation = 180}},
        {"three quarters, back", false, {50, 100, 74, 46}, {.rotation = -90}},
        {"mirrored across", false, {50, 100, 60, 50}, {.flipX = true}},
        {"mirrored up and down", false, {50, 100, 60, 50}, {.flipY = true}},
        {"mirrored both ways and a quarter turn",
         false,
         {50, 100, 60, 50},
         {.rotation = 90, .flipX = true, .flipY = true}},
        {"mirrored by a negative width and turned", false, {120, 100, -55, 35}, {.rotation = 12}},
        {"tinted and faded",
         false,
         {40, 150, 80, 60},
         {.color = Color{1, 0.5f, 0.25f, 0.6f}, .rotation = 200}},
        {"an opaque picture turned (SDL copies it unblended)", true, {50, 150, 58, 82}, {.rotation = 45}},
        {"an opaque picture tinted and turned",
         true,
         {50, 150, 58, 82},
         {.color = Color{0.4f, 0.9f, 1, 1}, .rotation = 30}},
        {"turned past the left and top edges", false, {-20, 290, 90, 60}, {.rotation = -25}},
        {"turned inside a clip that cuts it", false, {40, 120, 90, 60}, {.rotation = 70}, {60, 100, 50, 70}},
        {"part of the picture, turned", false, {40, 120, 60, 60}, {.rotation = 15}, {}, {5, 3, 20, 17}},
        {"scaled up past the right edge", false, {150, 80, 81, 47}, {}},
        {"scaled down past the bottom edge", false, {40, -9, 31, 20}, {}},
        {"scaled past two edges, tinted and faded",
         false,
         {-13.6f, -7.3f, 64.2f, 39.9f},
         {.color = Color{0.3f, 1, 0.7f, 0.8f}}},
        {"an opaque picture scaled past the top edge", true, {70, 300, 40, 60}, {}},
        {"scaled past the edge inside a clip", false, {-30, 40, 120, 70}, {}, {10, 30, 50, 100}},
        {"scaled inside the picture (SDL's own straight copy)", false, {30, 50, 50, 30}, {}, {}, {}, false},
        {"unscaled, of a picture also drawn scaled", false, {30, 50, 37, 23}, {}, {}, {}, true, true},
        {"unscaled and cut by the edge, of a picture also drawn scaled",
         false,
         {160, 50, 37, 23},
         {},
         {},
         {},
         true,
         true},
        {"unscaled, tinted, of a picture also drawn scaled",
         false,
         {30, 50, 37, 23},
         {.color = Color{0.9f, 0.6f, 1, 0.7f}},
         {},
         {},
         true,
         true},
    };
    const engine::SoftwareCopies* own = device().ownCopies();
    ASSERT_TRUE(own) << "the software renderer draws these copies itself";
    for (const Copy& c : copies) {
        MakeTextures();
        if (c.alsoScaled) DrawCopy({"scaled first", c.solid, {10, 10, 50, 50}, {}});
        SDL_Surface* sdl = Picture(c, false);
        const size_t drawnBefore = own->fills() + own->reuses();
        SDL_Surface* kept = Picture(c, true);
        ASSERT_TRUE(sdl && kept) << c.what;
        EXPECT_EQ(own->fills() + own->reuses() > drawnBefore, c.kept)
            << c.what << ": drawn through a kept texture";
        const Color& tint = c.params.color;
        const bool tinted = tint.r != 1 || tint.g != 1 || tint.b != 1 || tint.a != 1;
        const ImageCompareOptions near{.channelTolerance = tinted ? 2 : 0, .maxDifferingFraction = 0};
        ImageCompareResult same = CompareImages(kept, sdl, near);
        EXPECT_TRUE(same.match) << c.what << ": " << same.message;
        // Drawn again unchanged, the kept picture is reused and still right.
        const size_t filled = own->fills();
        SDL_Surface* again = Picture(c, true);
        EXPECT_EQ(own->fills(), filled) << c.what << ": sampled again though nothing changed";
        ASSERT_TRUE(again) << c.what;
        same = CompareImages(again, kept, {.channelTolerance = 0, .maxDifferingFraction = 0});
        EXPECT_TRUE(same.match) << c.what << " (again): " << same.message;
        SDL_FreeSurface(sdl);
        SDL_FreeSurface(kept);
        SDL_FreeSurface(again);
    }
}

// Copies that turn, move and cross the edge from frame to frame (drawn through the shared textures once
// they change every frame) are SDL's own, frame by frame; one that only changes its tint or fade is
// sampled anew with the new tint, within SDL's blend's rounding of its own.
TEST_F(SoftwareCopiesTest, ChangingCopiesDrawExactlyWhatSdlsOwnCopiesDraw) {
    auto frame = [&](int i, bool tinted) {
        device().BeginFrame(0, 0, kWidth, kHeight, kWater);
        const float f = static_cast<float>(i);
        if (tinted) {
            device().DrawTexture(*_solid, {90, 150, 58, 82},
                                 {.color = Color{1, 0.7f, 0.7f, 1}, .rotation = -5 - 9 * f});
            device().DrawTexture(
                *_noise, {20, 60, 70, 40},
                {.color = Color{1 - 0.1f * f, 0.5f, 0.2f + 0.1f * f, 1 - 0.12f * f}, .rotation = 20});
        } else {
            device().DrawTexture(*_noise, {40 + 2 * f, 120, 70, 40}, {.rotation = 35 + 7 * f});
            device().DrawTexture(*_noise, {-10 - 3 * f, 40, 60, 40}, {.rotation = 4 * f, .flipY = true});
        }
        device().EndFrame();
        return _window->ReadPixels();
    };
    constexpr int kFrames = 6;
    for (bool tinted : {false, true}) {
        MakeTextures();
        SDL_Surface* kept[kFrames];
        device().SetOwnCopies(true);
        const size_t filled = device().ownCopies()->fills();
        for (int i = 0; i < kFrames; ++i)
            kept[i] = frame(i, tinted);
        EXPECT_GE(device().ownCopies()->fills() - filled, 2u * kFrames) << "every changed copy sampled anew";
        MakeTextures();
        device().SetOwnCopies(false);
        const ImageCompareOptions near{.channelTolerance = tinted ? 2 : 0, .maxDifferingFraction = 0};
        for (int i = 0; i < kFrames; ++i) {
            SDL_Surface* sdl = frame(i, tinted);
            ASSERT_TRUE(sdl && kept[i]);
            const ImageCompareResult same = CompareImages(kept[i], sdl, near);
            EXPECT_TRUE(same.match) << (tinted ? "tinted, " : "") << "frame " << i << ": " << same.message;
            SDL_FreeSurface(sdl);
            SDL_FreeSurface(kept[i]);
        }
    }
}

// After the first frames, turning, moving and edge-crossing copies make no allocation at the malloc
// level, where SDL's own copies make several each frame.
TEST_F(SoftwareCopiesTest, AllocateNothingOnceWarm) {
    if (floe::MallocCounter::level() != floe::MallocCounter::Level::Malloc)
        GTEST_SKIP() << "this build counts " << floe::MallocCounter::levelName()
                     << " only (the sanitizer owns malloc); SDL's allocations cannot be seen";
    auto frame = [&](int i) {
        device().BeginFrame(0, 0, kWidth, kHeight, kWater);
        const float f = static_cast<float>(i);
        device().DrawTexture(*_noise, {40 + f, 120, 70, 40}, {.rotation = 35 + 3 * f});
        device().DrawTexture(*_solid, {90, 150 - f, 58, 82}, {.rotation = -20 - 2 * f});
        device().DrawTexture(*_noise, {60, 60, 50, 30}, {.rotation = 90, .flipX = true});
        device().DrawTexture(*_noise, {60 + f, 200, 40, 30}, {.flipX = true});
        device().DrawTexture(*_noise, {150 + f, 80, 81, 47}, {});
        device().DrawTexture(*_solid, {-20 - f, -9, 31, 60}, {.color = Color{1, 1, 1, 0.5f}});
        // One picture drawn scaled and unscaled in the same frame.
        device().DrawTexture(*_solid, {90 + f, 230, 40, 50}, {});
        device().DrawTexture(*_solid, {20 + f, 250, 29, 41}, {});
        device().EndFrame();
    };
    auto allocations = [&](bool own) {
        device().SetOwnCopies(own);
        for (int i = 0; i < 3; ++i)
            frame(i);
        const uint64_t before = floe::MallocCounter::count();
        for (int i = 3; i < 40; ++i)
            frame(i);
        return floe::MallocCounter::count() - before;
    };
    EXPECT_GT(allocations(false), 37u * 4) << "SDL's own turned copies allocate: the counter sees them";
    EXPECT_EQ(allocations(true), 0u);
}

}  // namespace
}  // namespace floe::test
