/*
 * Draws the debug overlay over a two-sprite scene in software and compares the pixels with a
 * reference picture, then checks device facts and memory readings taken from the running system.
 * The first two tests share a fixture that adds a headless 540 x 960 window and a renderer to the
 * overlay fixture's engine. The picture test builds scene and overlay, runs simulated frames and
 * adds log lines before it draws and reads the window back. The memory test needs no fixture and
 * compares two readings around one large allocation.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/BuildInfo.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/kit/diagnostics/OverlayFixture.h"
#include "tests/support/ImageCompare.h"

namespace floe {
namespace {

// A small scene (the floe and a penguin) under the overlay as a debug build shows it, drawn by the
// software renderer and compared with a reference picture.
class DebugOverlayPictureTest : public test::OverlayFixture {
  protected:
    void SetUp() override {
        // SDL picks its video driver while the subsystem starts, so the hint has to come before
        // the init call.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        test::OverlayFixture::SetUp();
        engine::GameWindow::Def def;
        def.headless = true;
        def.width = 540;
        def.height = 960;
        std::string error;
        _window = engine::GameWindow::Create(def, &error);
        ASSERT_TRUE(_window) << error;
        _renderer = std::make_unique<engine::Renderer>(*_window);
        _engine->AddModule(_renderer.get());
    }
    void TearDown() override {
        // The engine was given a raw pointer, so the renderer leaves it before being freed. Both
        // are tested because googletest still calls TearDown after a failed ASSERT in SetUp, when
        // either may be null. The window goes after the renderer, which was built from a reference
        // to it, and video closes last.
        if (_engine && _renderer) _engine->RemoveModule(_renderer.get());
        test::OverlayFixture::TearDown();
        _renderer.reset();
        _window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static void Sprite(const std::string& art, engine::Vector2 at) {
        engine::SpriteRenderer::Def def;
        def.sprite =
            engine::Sprite::Load(std::string(engine::build::kSourceDir) + "/assets/art/world/" + art);
        auto* o = engine::SceneObject::Create(art);
        o->transform().SetPosition(at);
        o->AddComponent<engine::SpriteRenderer>(def);
    }

    std::unique_ptr<engine::GameWindow> _window;
    std::unique_ptr<engine::Renderer> _renderer;
};

TEST_F(DebugOverlayPictureTest, TheOverlayOverASmallScene) {
    engine::Camera::Def cameraDef;
    cameraDef.orthographicSize = 7;
    auto* camera = engine::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>(cameraDef);
    Sprite("floe.svg", {0, 0});
    Sprite("penguin_body_upright.svg", {1, -1});

    DebugOverlay o = Build();
    // 57 frames of 0.95 / 57 s (about 16.7 ms) and one of 0.07 s: the refresh sees 58 frames in
    // 1.02 s, so the frame rate in the picture is the same on each run.
    RunInterval(58, 1.02f);
    // The exception takes two lines, its message and its first frame, so with the warning the log
    // holds three of its four lines and nothing is pushed off.
    engine::Log::Exception("NullReferenceException: no target", "PenguinController.Throw () (at Penguin:42)");
    o.screen->LogWarning("Feed request timed out");

    // The comma operator finishes the drawing before the pixels are read, and only the surface is
    // kept. The test owns that surface and frees it once the comparison is done.
    SDL_Surface* picture = (_renderer->DrawFrame(false), _window->ReadPixels());
    ASSERT_NE(picture, nullptr);
    const test::ImageCompareResult result = test::CompareToReference(picture, "debug_overlay", {12, 0.01});
    SDL_FreeSurface(picture);
    EXPECT_TRUE(result.match) << result.message;
}

TEST_F(DebugOverlayPictureTest, DeviceFactsComeFromTheSystemAndTheRenderer) {
    // Gather reads the real machine, not the fixture's fixed values. Facts that differ between
    // machines are only checked for being present, while the platform name ties the test to Linux.
    const DebugDeviceFacts facts = DebugDeviceFacts::Gather();
    EXPECT_EQ(facts.platformName, "LinuxPlayer");
    EXPECT_FALSE(facts.operatingSystem.empty());
    EXPECT_GT(facts.processorCount, 0);
    EXPECT_GT(facts.systemMemorySizeMB, 0);
    EXPECT_EQ(facts.graphicsDeviceType, "software");
    EXPECT_EQ(facts.windowWidth, 540);
    EXPECT_EQ(facts.windowHeight, 960);
    EXPECT_FALSE(facts.deviceModel.empty());
    // Nothing here reports these; the overlay writes N/A for them.
    EXPECT_EQ(facts.graphicsShaderLevel, 0);
    EXPECT_EQ(facts.graphicsMemorySizeMB, 0);
}

// Only borrows the block; the unique_ptr in the test frees it.
char* volatile gKeptBlock = nullptr;  // so the allocation below cannot be optimised away

TEST(DebugMemoryTest, TheHeapReadingFollowsAllocations) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own allocator leaves glibc's heap figures untouched";
#endif
    const DebugMemory before = DebugMemory::OfProcess();
    auto block = std::make_unique<char[]>(8 << 20);
    gKeptBlock = block.get();
    const DebugMemory during = DebugMemory::OfProcess();
    // At least 8 << 20 = 8388608 bytes, not exactly, because an allocator may add its own overhead
    // to a request.
    EXPECT_GE(during.allocatedBytes - before.allocatedBytes, 8 << 20);
    EXPECT_GE(during.reservedBytes, during.allocatedBytes);
}

}  // namespace
}  // namespace floe
