// Drawing the world of a frame of live play allocates nothing at the malloc level (SDL's software
// renderer and the game together): the game scene as the game builds it, the bot playing, drawn every
// frame at the game's 540 x 960. The canvases after it are left out: labels whose text or scale changes
// are laid out and drawn anew through SDL_ttf and HarfBuzz, which allocate on every call.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PreparedCopies.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCopies.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/StaticWorldCache.h"
#include "engine/render/WorldDrawable.h"
#include "game/play/game_flow/WorldController.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/TestSupport.h"
#include "tools/malloc_counter/MallocCounter.h"

namespace floe::test {
namespace {

// Drawn after every sprite and particle of the world: notes the allocation count when the world is done.
class AfterWorldProbe final : public engine::Component, public engine::WorldDrawable {
  public:
    int sortingLayerIndex() const override { return engine::SortingLayers::IndexOf("Effects"); }
    int sortingOrder() const override { return std::numeric_limits<int>::max(); }
    void DrawWorld(engine::RenderDevice&, const engine::WorldView&) override {
        seen = MallocCounter::count();
    }
    uint64_t seen = 0;

  protected:
    void OnEnable() override { ShowDrawable(); }
    void OnDisable() override { HideDrawable(); }
};

bool Playing() {
    const WorldController* world = WorldController::Instance();
    return world && world->GamePlaying();
}

TEST(DrawnFrameAllocations, SteadyLivePlayDrawsWithoutAllocating) {
    if (MallocCounter::level() != MallocCounter::Level::Malloc)
        GTEST_SKIP() << "this build counts " << MallocCounter::levelName()
                     << " only (the sanitizer owns malloc); the drawing's SDL allocations cannot be seen";
    TempDir dir;
    InProcessGame game(dir.path(), {.autoplay = true, .seed = 3});
    ASSERT_TRUE(game.error().empty()) << game.error();
    // Into a run, then twenty seconds of it drawn: the pools' objects and their sizes have been met.
    for (int i = 0; i < 120 * 60 && !Playing(); ++i)
        game.Tick();
    ASSERT_TRUE(Playing()) << "the bot did not start a run within two minutes";
    for (int i = 0; i < 20 * 60; ++i) {
        game.Tick();
        game.DrawFrame();
    }
    const int64_t composed = game.renderer().staticCache().compositions();
    EXPECT_GE(composed, 1) << "the arena's water and floe are drawn through the static picture";

    auto* probe = engine::SceneObject::Create("After World Probe")->AddComponent<AfterWorldProbe>();
    engine::RenderDevice& device = game.renderer().device();
    uint64_t drawing = 0;
    int frames = 0, allocatingFrames = 0, withNewTexels = 0;
    for (int i = 0; i < 10 * 60; ++i) {
        game.Tick();
        if (!Playing()) continue;  // game over and the menus are not live play
        const size_t rasterised = device.rasterisations();
        const size_t kept = device.ownCopies() ? device.ownCopies()->made() : 0;
        const size_t prepared = device.preparedCopies().made();
        const uint64_t before = MallocCounter::count();
        game.DrawFrame();
        const uint64_t made = probe->seen - before;
        // Art met at a new size goes through librsvg, a turned copy met at a size no kept texture
        // holds gets a texture of its own, and a copy settled at a new size gets its prepared texture.
        if (device.rasterisations() != rasterised || device.preparedCopies().made() != prepared ||
            (device.ownCopies() && device.ownCopies()->made() != kept)) {
            ++withNewTexels;
            continue;
        }
        drawing += made;
        allocatingFrames += made > 0 ? 1 : 0;
        ++frames;
    }
    ASSERT_GT(frames, 300) << "too few frames of live play without new text or art to judge ("
                           << withNewTexels << " had some)";
    EXPECT_EQ(drawing, 0u) << allocatingFrames << " of " << frames << " drawn frames allocated";
    EXPECT_EQ(game.renderer().staticCache().compositions(), composed)
        << "the static picture is composed once per window size, not while the camera follows the player";
}

}  // namespace
}  // namespace floe::test
