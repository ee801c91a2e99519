#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SvgDocument.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/ImageCompare.h"

namespace floe::test {
namespace {

using engine::Color;
using engine::SpriteRenderer;
using engine::Vector2;

constexpr uint32_t kBackground = 0x1B4F7A;
constexpr uint32_t kRed = 0xE5484D;
constexpr uint32_t kBlue = 0x6DBEE5;
constexpr uint32_t kBody = 0xFFC857;
constexpr uint32_t kTip = 0xF2A541;

using SpriteScene = RenderFixture;

// Layers beat orders, orders beat creation, creation breaks ties; tint multiplies and fades; rotation,
// flip and scale come from the transform and the renderer.
TEST_F(SpriteScene, DrawsInSortingOrderWithTintRotationAndFlip) {
    MakeCamera();
    MakeSprite("red_square.svg", {0, 0}, {.sortingLayer = "Characters"});
    MakeSprite("blue_disc.svg", {0.4f, 0.4f}, {.sortingLayer = "Background", .sortingOrder = 5});
    MakeSprite("red_square.svg", {-0.4f, -0.4f},
               {.color = Color{0, 1, 0, 0.5f}, .sortingLayer = "Characters", .sortingOrder = 1});
    SpriteRenderer* arrow = MakeSprite("arrow.svg", {-0.6f, 1.0f}, {.flipX = true});
    arrow->transform().SetLocalScale({0.5f, 0.5f, 1});
    arrow->transform().SetEulerAngles({0, 0, 90});
    SpriteRenderer* first = MakeSprite("blue_disc.svg", {0.3f, -1.1f}, {.sortingLayer = "Effects"});
    SpriteRenderer* second = MakeSprite("red_square.svg", {0.6f, -1.1f}, {.sortingLayer = "Effects"});
    first->transform().SetLocalScale({0.6f, 0.6f, 1});
    second->transform().SetLocalScale({0.6f, 0.6f, 1});
    Tick();

    SDL_Surface* picture = Draw();
    ASSERT_TRUE(picture);
    struct Probe {
        const char* what;
        Vector2 at;
        uint32_t expected;
    };
    const Probe probes[] = {
        {"a later layer covers a higher order on an earlier one", {0.3f, 0.3f}, kRed},
        {"the disc shows where nothing covers it", {0.7f, 0.7f}, kBlue},
        {"a green tint at half alpha over red", {-0.2f, -0.2f}, 0x724826},
        {"a green tint at half alpha over the background", {-0.8f, -0.8f}, 0x0E4D3D},
        {"the mirrored, turned arrow's body is at the top", {-0.6f, 1.3f}, kBody},
        {"and its tip at the bottom", {-0.6f, 0.65f}, kTip},
        {"beside the narrow body is background", {-0.75f, 1.3f}, kBackground},
        {"equal layer and order: the later one is on top", {0.45f, -1.1f}, kRed},
        {"outside every sprite", {0.8f, 1.5f}, kBackground},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ColorNear(At(picture, p.at), p.expected)) << p.what;

    ImageCompareResult result = CompareToReference(picture, "sprite_order");
    EXPECT_TRUE(result.match) << result.message;
    SDL_FreeSurface(picture);
}

// Cairo's premultiplied pixels must not be blended as straight alpha: half-white over black is mid grey.
TEST_F(SpriteScene, HalfTransparentArtIsNotDarkened) {
    MakeCamera(Color::Black());
    MakeSprite("white_soft.svg", {0, 0});
    Tick();
    SDL_Surface* picture = Draw();
    EXPECT_TRUE(ColorNear(At(picture, {0, 0}), 0x808080, 2));
    SDL_FreeSurface(picture);
}

// A missing or broken file never crashes: it draws magenta at the sprite's place and logs its path once.
TEST_F(SpriteScene, UnreadableArtDrawsAPlaceholderAndIsReportedOnce) {
    struct Case {
        const char* file;
    };
    for (Case c : {Case{"no_such_picture.svg"}, Case{"broken.svg"}}) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> errors;
        int id = engine::Log::Subscribe([&](const engine::LogEvent& e) {
            if (e.kind == engine::LogKind::Error) errors.emplace_back(e.message);
        });
        MakeCamera();
        SpriteRenderer* s = MakeSprite(c.file, {0, 0});
        MakeSprite(c.file, {0.5f, 1.2f});  // a second user of the same file
        EXPECT_FALSE(s->sprite()->loaded());
        Tick(3);
        SDL_Surface* picture = Draw();
        EXPECT_TRUE(ColorNear(At(picture, {0, 0}), 0xFF00FF, 0));
        EXPECT_TRUE(ColorNear(At(picture, {0.45f, 0.45f}), 0xFF00FF, 0)) << "one world unit square";
        EXPECT_TRUE(ColorNear(At(picture, {0.6f, 0}), kBackground, 0));
        SDL_FreeSurface(picture);
        engine::Log::Unsubscribe(id);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(DataFile(c.file)), std::string::npos) << errors[0];
        for (engine::SceneObject* o :
             std::vector<engine::SceneObject*>(_engine->activeScene()->rootObjects()))
            engine::SceneObject::Destroy(o);
        Tick();
    }
}

TEST_F(SpriteScene, WorldSizeFollowsSvgSizeAndPixelsPerUnit) {
    struct Case {
        engine::Sprite::Def def;
        Vector2 expected;
    };
    const Case cases[] = {
        {{}, {2, 1}},
        {{.pixelsPerUnit = 50}, {4, 2}},
        {{.region = engine::Rect{0, 0, 100, 50}}, {1, 0.5f}},
        {{.worldSize = Vector2{0.3f, 0.3f}}, {0.3f, 0.3f}},
    };
    for (const Case& c : cases) {
        engine::SpritePtr s = engine::Sprite::Load(DataFile("arrow.svg"), c.def);
        EXPECT_FLOAT_EQ(s->worldSize().x, c.expected.x);
        EXPECT_FLOAT_EQ(s->worldSize().y, c.expected.y);
    }
    EXPECT_EQ(engine::Sprite::Load(DataFile("arrow.svg")), engine::Sprite::Load(DataFile("arrow.svg")))
        << "a file is parsed once";
}

// Loading reads a drawing's size only; the document is parsed when first drawn and kept. So a file that
// goes away after its first drawing still draws, and one that goes away before it is reported once and
// drawn as the placeholder.
TEST_F(SpriteScene, ArtIsParsedWhenFirstDrawnAndKeptFromThenOn) {
    TempDir dir;
    const std::string drawn = (dir.path() / "drawn.svg").string();
    const std::string never = (dir.path() / "never.svg").string();
    std::filesystem::copy_file(DataFile("red_square.svg"), drawn);
    std::filesystem::copy_file(DataFile("red_square.svg"), never);
    std::vector<std::string> errors;
    int id = engine::Log::Subscribe([&](const engine::LogEvent& e) {
        if (e.kind == engine::LogKind::Error) errors.emplace_back(e.message);
    });
    MakeCamera();
    SpriteRenderer* first = MakeSprite("", {-0.6f, 0}, {.sprite = engine::Sprite::Load(drawn)});
    Tick();
    SDL_Surface* before = Draw();
    EXPECT_TRUE(ColorNear(At(before, {-0.6f, 0}), kRed));
    SDL_FreeSurface(before);

    std::filesystem::remove(drawn);
    engine::SpritePtr late = engine::Sprite::Load(never);
    EXPECT_TRUE(late->loaded());
    EXPECT_FLOAT_EQ(late->worldSize().x, engine::Sprite::Load(DataFile("red_square.svg"))->worldSize().x)
        << "the size is known before any drawing";
    std::filesystem::remove(never);
    first->transform().SetLocalScale({1.5f, 1.5f, 1});  // a new raster size from the kept document
    MakeSprite("", {0.6f, 0}, {.sprite = late});
    Tick();
    SDL_Surface* after = Draw();
    EXPECT_TRUE(ColorNear(At(after, {-0.6f, 0}), kRed)) << "drawn again from the kept document";
    EXPECT_TRUE(ColorNear(At(after, {0.6f, 0}), 0xFF00FF, 0))
        << "the placeholder, as for a file unreadable at load";
    SDL_FreeSurface(after);
    SDL_FreeSurface(Draw());
    engine::Log::Unsubscribe(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("never.svg"), std::string::npos) << errors[0];
}

// A sprite whose scale is tweened must not be rasterised again every frame, and the cache stays bounded.
TEST_F(SpriteScene, RastersAreBucketedAndTheCacheIsBounded) {
    engine::RenderDevice& device = _renderer->device();
    engine::SpritePtr disc = engine::Sprite::Load(DataFile("blue_disc.svg"));
    MakeCamera();
    SpriteRenderer* s = MakeSprite("blue_disc.svg", {0, 0});
    size_t before = device.rasterisations();
    for (int i = 0; i <= 20; ++i) {
        s->transform().SetLocalScale({1 + i * 0.01f, 1 + i * 0.01f, 1});  // 100 .. 120 pixels
        Tick();
    }
    EXPECT_LE(device.rasterisations() - before, 2u);

    device.SetCacheBudget(200 * 200 * 4);
    for (int px = 40; px < 1000; px += 60) {
        Tick();
        ASSERT_TRUE(device.SpriteTexture(*disc, static_cast<float>(px), static_cast<float>(px)));
    }
    Tick();
    EXPECT_LE(device.cachedBytes(), 200u * 200u * 4u + 1000u * 1000u * 8u)
        << "only this frame's rasters stay over";
    Tick();
    EXPECT_LE(device.cachedBytes(), 200u * 200u * 4u);
}

// The texels of a texture the software renderer keeps in plain memory, copied out.
std::vector<uint32_t> Texels(const engine::Texture& texture) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.sdl(), nullptr, &pixels, &pitch) != 0) return {};
    std::vector<uint32_t> texels;
    for (int y = 0; y < texture.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(pixels) + y * pitch);
        texels.insert(texels.end(), row, row + texture.width());
    }
    SDL_UnlockTexture(texture.sdl());
    return texels;
}

// Art is drawn straight into its texture's memory: the texels are the straight-alpha picture the SVG
// document draws on its own (the baked art's source), half-transparent edges, odd sizes and all.
TEST_F(SpriteScene, ArtDrawnIntoTextureMemoryIsThePictureTheDocumentDraws) {
    engine::RenderDevice& device = _renderer->device();
    struct Case {
        const char* file;
        float width, height;
    };
    for (const Case& c : {Case{"blue_disc.svg", 37, 37}, Case{"white_soft.svg", 61, 23},
                          Case{"arrow.svg", 128, 90}, Case{"red_square.svg", 1, 1}}) {
        engine::SpritePtr sprite = engine::Sprite::Load(DataFile(c.file));
        ASSERT_TRUE(sprite->loaded()) << c.file;
        engine::TexturePtr texture = device.SpriteTexture(*sprite, c.width, c.height);
        ASSERT_TRUE(texture) << c.file;
        std::string why;
        SDL_Surface* expected =
            sprite->document()->Render(sprite->region(), texture->width(), texture->height(), &why);
        ASSERT_TRUE(expected) << why;
        std::vector<uint32_t> want;
        for (int y = 0; y < expected->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(expected->pixels) +
                                                                y * expected->pitch);
            want.insert(want.end(), row, row + expected->w);
        }
        SDL_FreeSurface(expected);
        EXPECT_EQ(Texels(*texture), want) << c.file << " at " << texture->width() << "x" << texture->height();
    }
}

// Over its budget the cache lets go of the art used longest ago, not what was drawn since, and art it
// let go of is drawn again to the same texels when it is shown again.
TEST_F(SpriteScene, OverBudgetTheLeastRecentlyUsedArtGoesAndComesBackTheSame) {
    engine::RenderDevice& device = _renderer->device();
    MakeCamera();
    engine::SpritePtr oldest = engine::Sprite::Load(DataFile("red_square.svg"));
    engine::SpritePtr middle = engine::Sprite::Load(DataFile("blue_disc.svg"));
    engine::SpritePtr newest = engine::Sprite::Load(DataFile("arrow.svg"));
    constexpr float kPixels = 100;
    Tick();
    engine::TexturePtr first = device.SpriteTexture(*oldest, kPixels, kPixels);
    ASSERT_TRUE(first);
    const std::vector<uint32_t> texels = Texels(*first);
    const size_t rasterBytes = texels.size() * 4;
    first.reset();
    Tick();
    ASSERT_TRUE(device.SpriteTexture(*middle, kPixels, kPixels));
    // Room for two of these rasters: the third one pushes the oldest out at the end of its frame.
    device.SetCacheBudget(device.cachedBytes() + rasterBytes);
    Tick();
    ASSERT_TRUE(device.SpriteTexture(*newest, kPixels, kPixels));
    Tick();
    EXPECT_LE(device.cachedBytes(), device.cacheBudget());

    const size_t before = device.rasterisations();
    ASSERT_TRUE(device.SpriteTexture(*middle, kPixels, kPixels));
    ASSERT_TRUE(device.SpriteTexture(*newest, kPixels, kPixels));
    EXPECT_EQ(device.rasterisations(), before) << "the two used last are still there";
    engine::TexturePtr again = device.SpriteTexture(*oldest, kPixels, kPixels);
    ASSERT_TRUE(again);
    EXPECT_EQ(device.rasterisations(), before + 1) << "the oldest was let go and is drawn again";
    EXPECT_EQ(Texels(*again), texels);
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    ImageCompareOptions exact;
    exact.channelTolerance = 0;
    exact.maxDifferingFraction = 0;
    return a && b && CompareImages(a, b, exact).match;
}

// A view that changes its scale gives every sprite a new size at once. With a raster budget, a frame
// past it draws a sprite's raster of the size before (scaled, in its place), one sprite a frame gets its
// own, and the frames settle to the very picture a device without the budget draws; a sprite with no
// raster at any size is made at once whatever the budget.
TEST_F(SpriteScene, OverItsRasterBudgetAStepDrawsHeldRastersUntilTheNewSizesAreMade) {
    engine::RenderDevice& device = _renderer->device();
    MakeCamera();
    SpriteRenderer* sprites[] = {MakeSprite("red_square.svg", {-0.5f, 0.8f}),
                                 MakeSprite("blue_disc.svg", {0.4f, 0.0f}),
                                 MakeSprite("arrow.svg", {-0.3f, -0.9f})};
    SpriteRenderer* newcomer = MakeSprite("white_soft.svg", {0.5f, -1.2f});
    auto scaleAll = [&](float scale) {
        for (SpriteRenderer* s : sprites)
            s->transform().SetLocalScale({scale, scale, 1});
    };
    constexpr float kBefore = 0.8f, kAfter = 1.25f;  // two buckets apart
    scaleAll(kAfter);
    Tick();
    SDL_Surface* fresh = Draw();  // every raster made at its size as it was first asked for
    ASSERT_TRUE(fresh);

    // The rasters of the new size let go of, those of the size before held.
    newcomer->sceneObject()->SetActive(false);
    scaleAll(kBefore);
    device.SetCacheBudget(0);
    SDL_FreeSurface(Draw());
    device.SetCacheBudget(64u << 20);
    newcomer->sceneObject()->SetActive(true);

    device.SetRasterBudget(0);  // one raster a frame
    scaleAll(kAfter);
    const size_t before = device.rasterisations();
    SDL_Surface* first = Draw();
    EXPECT_EQ(device.rasterisations(), before + 2) << "the first sprite's new size and the newcomer";
    EXPECT_EQ(device.standIns(), 2);
    // The stand-ins cover the new sizes: a scaled copy, not the old size in a corner.
    EXPECT_TRUE(ColorNear(At(first, {0.4f + 0.45f, 0.0f}), kBlue)) << "the disc's edge at the new size";
    EXPECT_FALSE(SamePixels(first, fresh)) << "the frame has stand-ins";
    SDL_FreeSurface(first);
    for (int left : {1, 0}) {
        SDL_Surface* next = Draw();
        EXPECT_EQ(device.standIns(), left);
        EXPECT_EQ(SamePixels(next, fresh), left == 0) << left << " stand-ins left";
        SDL_FreeSurface(next);
    }
    EXPECT_EQ(device.rasterisations(), before + 4);
    SDL_FreeSurface(fresh);
}

// A budget per pixel of the output follows the window's size, and never goes under its floor.
TEST_F(SpriteScene, ABudgetPerPixelFollowsTheOutputsSize) {
    engine::RenderDevice& device = _renderer->device();
    MakeCamera();
    Tick();
    device.SetCacheBudgetPerPixel(48, 0);
    EXPECT_EQ(device.cacheBudget(), 48u * kWidth * kHeight);
    device.SetCacheBudgetPerPixel(48, 16u << 20);
    EXPECT_EQ(device.cacheBudget(), 16u << 20);
    device.SetCacheBudget(1234);
    EXPECT_EQ(device.cacheBudget(), 1234u) << "a fixed budget replaces the one per pixel";
}

TEST(SortingLayers, KnownNamesInOrderAndUnknownAsDefault) {
    using engine::SortingLayers;
    EXPECT_LT(SortingLayers::IndexOf("Background"), SortingLayers::IndexOf("Ice"));
    EXPECT_LT(SortingLayers::IndexOf("Characters"), SortingLayers::IndexOf("Effects"));
    EXPECT_LT(SortingLayers::IndexOf("Effects"), SortingLayers::IndexOf("WorldUI"));
    EXPECT_EQ(SortingLayers::IndexOf("Nonsense"), SortingLayers::IndexOf("Default"));
}

}  // namespace
}  // namespace floe::test
