#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/ImageCompare.h"

namespace floe::test {
namespace {

using engine::Color;
using TriangleCopies = RenderFixture;

// Copies through SDL's triangle filler (turned, mirrored, tinted, faded, and scaled past the picture's
// edge, cut to the clip first) draw what SDL's own copies draw, up to a pixel at outlines.
TEST_F(TriangleCopies, DrawWhatSdlsOwnCopiesDraw) {
    MakeCamera();
    MakeSprite("blue_disc.svg", {0, 0.4f});
    engine::SpriteRenderer* arrow =
        MakeSprite("arrow.svg", {-0.3f, -0.6f}, {.color = Color{1, 0.6f, 0.6f, 0.7f}});
    arrow->transform().SetEulerAngles({0, 0, 35});
    engine::SpriteRenderer* mirrored = MakeSprite("arrow.svg", {0.4f, 0.9f}, {.flipX = true});
    mirrored->transform().SetLocalScale({0.6f, 0.6f, 1});
    engine::SpriteRenderer* edge = MakeSprite("red_square.svg", {0.85f, -1.4f});  // reaches past two edges
    edge->transform().SetLocalScale({1.3f, 1.3f, 1});
    engine::SpriteRenderer* turnedAtEdge = MakeSprite("arrow.svg", {-0.85f, 1.5f});
    turnedAtEdge->transform().SetEulerAngles({0, 0, -60});
    Tick();

    SDL_Surface* sdl = Draw();
    _renderer->device().SetCopiesAsTriangles(true);
    SDL_Surface* triangles = Draw();
    ASSERT_TRUE(sdl && triangles);
    // Next to nothing further than a pixel off: the two fillers cut edges at whole pixels by different
    // rules and round a faded blend differently.
    EXPECT_LE(PixelsMovedFurtherThanOne(triangles, sdl), triangles->w * triangles->h / 400);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(triangles);
}

}  // namespace
}  // namespace floe::test
