#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/BakedArt.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteArt.h"
#include "game/presentation/ui/UIController.h"
#include "tests/integration/GameProcess.h"
#include "tests/integration/InProcessGame.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

// The set the build bakes into the game's assets, as the browser build packages it.
std::string BakedFolder() {
    return engine::Application::assetsPath() + "/art-baked";
}

struct FrameCase {
    const char* name;
    float seconds;
    bool autoplay;  // the bot plays a new player from the gate; otherwise a returning player waits
    uint64_t seed;
    UIType screen;  // on top when the frame is taken
    int width = 540;
    int height = 960;
};

const FrameCase kFrames[] = {
    {"main_menu", 6, false, 1, UIType::MainMenu},
    // The bot's first run after the tutorial: arena, characters, HUD and banner.
    {"live_play", 30, true, 1, UIType::Game},
    // A phone's screen, where the art is drawn at the largest sizes baked.
    {"live_play_1080x1920", 30, true, 1, UIType::Game, 1080, 1920},
};

// One seeded frame of the game, drawn from the sprite source in use; nullptr on failure.
SDL_Surface* SeededFrame(const FrameCase& c, int* errors) {
    TempDir dir;
    if (!c.autoplay) WriteSaveFile(dir.path(), ReturningPlayer());
    InProcessGame game(dir.path(), {.width = c.width,
                                    .height = c.height,
                                    .autoplay = c.autoplay,
                                    .seed = c.seed,
                                    .throughLoader = true});
    EXPECT_EQ(game.error(), "");
    if (!game.error().empty()) return nullptr;
    game.RunFor(c.seconds);
    EXPECT_EQ(UIController::Instance()->ActiveUI(), c.screen) << "the frame shows some other screen";
    SDL_Surface* frame = game.Draw();
    *errors = engine::Log::ErrorCount();
    return frame;
}

class BakedArtFrames : public ::testing::TestWithParam<FrameCase> {
  protected:
    void TearDown() override {
        engine::SpriteArt::UseSvg();
        engine::Sprite::ReleaseUnused();
    }
};

// The browser draws the art baked at build time; the picture must be the desktop's, where every sprite
// comes from librsvg at the size it is drawn, within a small tolerance.
TEST_P(BakedArtFrames, ASeededFrameFromBakedArtMatchesTheOneFromSvg) {
    const FrameCase& c = GetParam();
    int svgErrors = 0, bakedErrors = 0;
    SDL_Surface* svg = SeededFrame(c, &svgErrors);
    ASSERT_TRUE(svg);
    ASSERT_TRUE(engine::SpriteArt::UseBaked(BakedFolder()));
    SDL_Surface* baked = SeededFrame(c, &bakedErrors);
    ASSERT_TRUE(baked);
    EXPECT_EQ(svgErrors, 0);
    EXPECT_EQ(bakedErrors, 0) << "a sprite of this frame is missing from the baked art, or unreadable";

    ImageCompareOptions tolerance;
    tolerance.channelTolerance = 24;
    tolerance.maxDifferingFraction = 0.006;
    const ImageCompareResult result = CompareImages(baked, svg, tolerance);
    EXPECT_TRUE(result.match) << result.message << " (differing " << result.differingFraction << ", largest "
                              << result.largestDifference << ")";
    if (!result.match) {
        SaveImage(svg, "image-failures/baked_art_" + std::string(c.name) + "_svg.png");
        SaveImage(baked, "image-failures/baked_art_" + std::string(c.name) + "_baked.png");
    }
    SDL_FreeSurface(svg);
    SDL_FreeSurface(baked);
}

INSTANTIATE_TEST_SUITE_P(Game, BakedArtFrames, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

// Every SVG file the game can load is in the baked set, with the size librsvg reads from it, and every
// level the manifest names is a readable picture of that size.
TEST(BakedArtSet, CoversEverySvgOfTheGameWithReadableLevels) {
    std::string why;
    auto art = engine::BakedArt::Open(BakedFolder(), &why);
    ASSERT_TRUE(art) << why;
    const fs::path artDir = engine::Application::assetsPath() + "/art";
    int files = 0;
    for (const auto& item :
         fs::recursive_directory_iterator(artDir, fs::directory_options::follow_directory_symlink)) {
        if (!item.is_regular_file() || item.path().extension() != ".svg") continue;
        ++files;
        const std::string name = item.path().lexically_relative(artDir).generic_string();
        const engine::BakedArt::Entry* entry = art->Find(name);
        ASSERT_TRUE(entry) << name << " is not baked";
        engine::SpritePtr sprite = engine::Sprite::Load(name);
        ASSERT_TRUE(sprite->loaded()) << name;
        EXPECT_EQ(entry->documentSize.x, sprite->documentSize().x) << name;
        EXPECT_EQ(entry->documentSize.y, sprite->documentSize().y) << name;
        for (const engine::BakedArt::Level& level : entry->levels) {
            SDL_Surface* picture = LoadImage(art->folder() + "/" + level.file, &why);
            ASSERT_TRUE(picture) << level.file << ": " << why;
            EXPECT_EQ(picture->w, level.width) << level.file;
            EXPECT_EQ(picture->h, level.height) << level.file;
            SDL_FreeSurface(picture);
        }
    }
    EXPECT_GT(files, 100) << "the game's art folder";
    EXPECT_EQ(art->entries().size(), static_cast<size_t>(files))
        << "the set holds files the game does not have";
}

}  // namespace
}  // namespace floe::test
