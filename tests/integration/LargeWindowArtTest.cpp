// The art of the largest window a 1080 x 1920 display holds: the Game scene as the game builds it, its
// main menu drawn through the static picture of water and floe as a window draws it. The floe's raster
// there is larger than the window; once the picture shows it, it must not stay in the cache beside it.

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/StaticWorldCache.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

TEST(LargeWindowArt, TheMainMenuKeepsNoFloeRasterBesideTheStaticPicture) {
    TempDir dir;
    InProcessGame game(dir.path(), {.width = 1062, .height = 1888});
    ASSERT_TRUE(game.error().empty()) << game.error();
    game.RunFor(1.0f);
    game.DrawFrame();
    game.DrawFrame();
    engine::Renderer& renderer = game.renderer();
    ASSERT_GE(renderer.staticCache().compositions(), 1) << "the water and the floe went into the picture";

    // The floe's texels at the scale the view draws it: its raster is at least that large.
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    const float pixelsPerUnit = camera->pixelHeight() / (2 * camera->orthographicSize());
    const engine::Vector2 floe = engine::Sprite::Load("world/floe.svg")->worldSize() * pixelsPerUnit;
    const size_t floeBytes = static_cast<size_t>(floe.x) * static_cast<size_t>(floe.y) * 4;
    engine::RenderDevice& device = renderer.device();
    EXPECT_LT(device.cachedBytes(), floeBytes)
        << "the menu's art and the world's moving sprites alone: " << device.cachedBytes() << " bytes";
    EXPECT_LE(device.cachedBytes(), device.cacheBudget());
}

}  // namespace
}  // namespace floe::test
