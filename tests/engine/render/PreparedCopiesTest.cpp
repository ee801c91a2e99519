// Copies drawn scaled or tinted the same way frame after frame are prepared once at their drawn size and
// tint and then copied plainly: the picture must stay the one the scaled, tinted copy draws, copies that
// keep changing must not make a texture a frame, and new texels in the source must show at once.

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/render/PreparedCopies.h"
#include "engine/render/RenderDevice.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/ImageCompare.h"

namespace floe::test {
namespace {

using engine::Color;
using engine::DrawParams;
using engine::PreparedCopies;
using engine::Rect;
using engine::RenderDevice;

// Soft-edged art in bands of colour and alpha, so a texel picked one over, a tint left out or applied
// twice, and a blend on the wrong texels all show.
SDL_Surface* Striped(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t alpha = (x + y) % 7 == 0 ? 0x60 : (x * 5 + y * 3) % 4 == 0 ? 0xFF : 0xC0;
            const uint32_t rgb = (x / 3 + y / 2) % 2 ? 0xE5484D : 0x6DBEE5 + static_cast<uint32_t>(y * 3);
            row[x] = alpha << 24 | rgb;
        }
    }
    return s;
}

class PreparedCopiesTest : public RenderFixture {
  protected:
    RenderDevice& device() { return _renderer->device(); }
    const PreparedCopies& prepared() { return device().preparedCopies(); }

    // `frames` frames of `draw` over a striped background; what the output holds after the last.
    SDL_Surface* Frames(int frames, const std::function<void(RenderDevice&, int)>& draw,
                        bool recorded = false) {
        device().SetRecording(recorded);
        for (int i = 0; i < frames; ++i) {
            device().BeginFrame(0, 0, kWidth, kHeight, Color::FromRgb(0x1B4F7A));
            for (int band = 0; band < 8; ++band)
                device().FillRect({0, band * 40.0f, static_cast<float>(kWidth), 20}, Color{1, 1, 1, 0.25f});
            draw(device(), i);
            device().FinishFrame(true);
            device().EndFrame();
        }
        return _window->ReadPixels();
    }
};

// Every settled straight copy is prepared, and draws what SDL's scaled, tinted copy draws: the texels
// are the same ones; SDL's plain blend rounds by a level where its scaling blend divides exactly. Turned
// and mirrored copies are left to the device's own copies, which sample the source at the drawn size.
TEST_F(PreparedCopiesTest, SettledCopiesDrawWhatTheScaledTintedCopyDraws) {
    SDL_Surface* pixels = Striped(41, 29);
    engine::TexturePtr art = device().CreateTexture(pixels);
    ASSERT_TRUE(art);
    struct Case {
        const char* what;
        Rect source;
        Rect dest;
        DrawParams params;
        bool prepared = true;
    };
    const Case cases[] = {
        {"scaled down", {0, 0, 41, 29}, {20, 30, 37.6f, 26.4f}, {}},
        {"scaled up", {0, 0, 41, 29}, {15, 40, 130.2f, 95.7f}, {}},
        {"a part of it, stretched (a slice)", {9, 4, 20, 11}, {30, 50, 86.5f, 30.2f}, {}},
        {"tinted at its own size", {0, 0, 41, 29}, {30, 40, 41, 29}, {.color = Color{0.2f, 0.6f, 0.9f, 1}}},
        {"scaled and faded", {0, 0, 41, 29}, {30, 40, 60, 44}, {.color = Color{1, 1, 1, 0.55f}}},
        {"scaled, tinted and faded",
         {0, 0, 41, 29},
         {30, 40, 61, 40},
         {.color = Color{0.12f, 0.14f, 0.16f, 0.55f}}},
        {"turned and scaled", {0, 0, 41, 29}, {40, 80, 76.8f, 50.1f}, {.rotation = 33}, false},
        {"mirrored, tinted and scaled",
         {0, 0, 41, 29},
         {40, 80, 70, 50},
         {.color = Color{1, 0.5f, 0.5f, 1}, .flipX = true},
         false},
        {"across the view's edge", {0, 0, 41, 29}, {-20.5f, 100, 90, 64}, {}},
    };
    for (const Case& k : cases) {
        auto draw = [&](RenderDevice& d, int) { d.DrawTexture(*art, k.source, k.dest, k.params); };
        device().SetPreparedCopies(false);
        SDL_Surface* plain = Frames(1, draw);
        device().SetPreparedCopies(true);
        const size_t before = prepared().made();
        SDL_Surface* settled = Frames(PreparedCopies::kSettleFrames + 2, draw);
        EXPECT_EQ(prepared().made(), before + (k.prepared ? 1 : 0))
            << k.what << ": prepared once, or not at all";
        ImageCompareResult same =
            CompareImages(settled, plain, {.channelTolerance = 2, .maxDifferingFraction = 0});
        EXPECT_TRUE(same.match) << k.what << ": " << same.message;
        // A recorded frame draws the prepared copy as a direct one does.
        SDL_Surface* recorded = Frames(1, draw, true);
        same = CompareImages(recorded, settled, {.channelTolerance = 0, .maxDifferingFraction = 0});
        EXPECT_TRUE(same.match) << k.what << " (recorded): " << same.message;
        for (SDL_Surface* s : {plain, settled, recorded})
            SDL_FreeSurface(s);
    }
    SDL_FreeSurface(pixels);
}

// A copy cut by a clip shows the texels of the whole copy inside the clip, as they stand unclipped;
// SDL's own scaled copy picks them afresh from the clipped part, so a copy sliding under a clip (a
// scrolled list) shimmered by a texel.
TEST_F(PreparedCopiesTest, ClippedCopiesShowTheWholeCopyInsideTheClip) {
    SDL_Surface* pixels = Striped(41, 29);
    engine::TexturePtr art = device().CreateTexture(pixels);
    ASSERT_TRUE(art);
    const Rect dest{20, 30, 77.3f, 55.2f};
    const Rect clip{35, 45, 50, 31};
    auto draw = [&](RenderDevice& d, int) {
        d.PushClipRect(clip);
        d.DrawTexture(*art, {0, 0, 41, 29}, dest, {});
        d.PopClipRect();
    };
    device().SetPreparedCopies(false);
    SDL_Surface* whole = Frames(1, [&](RenderDevice& d, int) {
        d.DrawTexture(*art, {0, 0, 41, 29}, dest, {});
    });
    SDL_Surface* expected = Frames(1, [](RenderDevice&, int) {});
    // The whole copy inside the clip (output rows run down from the top), the background outside it.
    for (int y = kHeight - 76; y < kHeight - 45; ++y)
        std::memcpy(static_cast<Uint8*>(expected->pixels) + y * expected->pitch + 35 * 4,
                    static_cast<Uint8*>(whole->pixels) + y * whole->pitch + 35 * 4, 50 * 4);
    device().SetPreparedCopies(true);
    SDL_Surface* settled = Frames(PreparedCopies::kSettleFrames + 2, draw);
    EXPECT_EQ(prepared().made(), 1u);
    ImageCompareResult same =
        CompareImages(settled, expected, {.channelTolerance = 2, .maxDifferingFraction = 0});
    EXPECT_TRUE(same.match) << same.message;
    for (SDL_Surface* s : {whole, expected, settled})
        SDL_FreeSurface(s);
    SDL_FreeSurface(pixels);
}

// A size or a fade that changes every frame (a tween) prepares nothing; one that comes to rest is
// prepared once; a prepared texture no longer drawn is let go.
TEST_F(PreparedCopiesTest, OnlyCopiesAtRestArePreparedAndUnusedOnesAreLetGo) {
    SDL_Surface* pixels = Striped(41, 29);
    engine::TexturePtr art = device().CreateTexture(pixels);
    ASSERT_TRUE(art);
    const int tween = 40;
    SDL_FreeSurface(Frames(tween, [&](RenderDevice& d, int i) {
        d.DrawTexture(*art, {20, 30, 30.0f + static_cast<float>(i), 20});
        d.DrawTexture(*art, {60, 80, 41, 29},
                      {.color = Color{1, 1, 1, 0.2f + 0.02f * static_cast<float>(i)}});
    }));
    EXPECT_EQ(prepared().made(), 0u) << "nothing settles while it moves";
    SDL_FreeSurface(Frames(tween, [&](RenderDevice& d, int) { d.DrawTexture(*art, {20, 30, 70, 20}); }));
    EXPECT_EQ(prepared().made(), 1u);
    EXPECT_EQ(prepared().count(), 1u);
    SDL_FreeSurface(Frames(static_cast<int>(PreparedCopies::kForgetFrames) * 2, [](RenderDevice&, int) {}));
    EXPECT_EQ(prepared().count(), 0u);
    EXPECT_EQ(prepared().bytes(), 0u);
    SDL_FreeSurface(pixels);
}

// The copies' budget is full: a new settled copy takes the room of the one drawn longest ago, never of
// one drawn in this frame, and is prepared at once instead of waiting for the old one to be forgotten.
TEST_F(PreparedCopiesTest, ANewCopyTakesTheRoomOfTheLongestUndrawnOne) {
    SDL_Surface* pixels = Striped(41, 29);
    engine::TexturePtr art = device().CreateTexture(pixels);
    ASSERT_TRUE(art);
    // Each copy about 0.3 of the output's texels: two fit in the budget of 0.75, three do not.
    const float w = kWidth * 0.55f, h = kHeight * 0.55f;
    const Rect a{0, 0, w, h}, b{0, 0, w - 1, h}, c{0, 0, w - 2, h};
    const int settle = PreparedCopies::kSettleFrames + 1;
    SDL_FreeSurface(Frames(settle, [&](RenderDevice& d, int) { d.DrawTexture(*art, a); }));
    SDL_FreeSurface(Frames(settle, [&](RenderDevice& d, int) {
        d.DrawTexture(*art, b);
        d.DrawTexture(*art, a);
    }));
    ASSERT_EQ(prepared().count(), 2u);
    const size_t two = prepared().bytes();
    // b drawn again while c settles: a, undrawn the longest, makes room; b, on screen, stays.
    SDL_FreeSurface(Frames(settle, [&](RenderDevice& d, int) {
        d.DrawTexture(*art, b);
        d.DrawTexture(*art, c);
    }));
    EXPECT_EQ(prepared().made(), 3u) << "the third copy waited for room";
    EXPECT_EQ(prepared().count(), 2u);
    EXPECT_LE(prepared().bytes(), two + 2 * static_cast<size_t>(h) * 4 * 2);
    const size_t before = prepared().made();
    SDL_FreeSurface(Frames(3, [&](RenderDevice& d, int) {
        d.DrawTexture(*art, b);
        d.DrawTexture(*art, c);
    }));
    EXPECT_EQ(prepared().made(), before) << "b or c was let go although drawn";
    SDL_FreeSurface(pixels);
}

// New texels in the source (a label drawn anew) show in the very next frame, not the prepared old ones.
TEST_F(PreparedCopiesTest, NewTexelsInTheSourceShowAtOnce) {
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, 0xFFE5484D);
    SDL_FillRect(blue, nullptr, 0xFF6DBEE5);
    engine::TexturePtr label = device().CreateTexture(red, 16, 16);
    ASSERT_TRUE(label);
    auto draw = [&](RenderDevice& d, int) { d.DrawTexture(*label, {40, 40, 37, 37}); };
    SDL_FreeSurface(Frames(PreparedCopies::kSettleFrames + 2, draw));
    ASSERT_EQ(prepared().made(), 1u);
    ASSERT_TRUE(device().UpdateTexture(*label, blue));
    SDL_Surface* after = Frames(1, draw);
    EXPECT_TRUE(ColorNear(At(after, {(56 - kWidth / 2.0f) / 100, (55 - kHeight / 2.0f) / 100}), 0x6DBEE5, 0));
    SDL_FreeSurface(after);
    SDL_FreeSurface(red);
    SDL_FreeSurface(blue);
}

}  // namespace
}  // namespace floe::test
