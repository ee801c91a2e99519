#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "game/play/game_flow/AssetController.h"
#include "game/play/game_flow/AssetWarmUp.h"

namespace {

template <class T>
bool Holds(const std::vector<T>& held, const T& item) {
    return item && std::find(held.begin(), held.end(), item) != held.end();
}

// Done ahead, the warm-up must load the very clips and sprites that the asset controller reads at the
// switch to the game scene (both are shared by path): any it misses is read in that frame instead.
TEST(AssetWarmUpTest, LoadsEveryClipAndSpriteTheAssetControllerReadsOneFileAStepAtLeast) {
    const floe::AssetController::Def files;
    // No time to spare: each step loads one file, so the work is spread over the frames.
    floe::AssetWarmUp::Def def;
    def.dataFiles = {files.audioAssetFile, files.shopItemAssetFile, files.spriteAssetFile};
    def.budgetPerStep = std::chrono::microseconds(0);
    floe::AssetWarmUp warmUp(def);
    size_t steps = 1;
    while (!warmUp.Step() && steps < 1000)
        ++steps;
    EXPECT_EQ(warmUp.filesLoaded(), warmUp.filesToLoad());
    EXPECT_EQ(steps, warmUp.filesToLoad());

    const std::string data = engine::Application::dataPath() + "/";
    std::vector<std::string> problems;
    const floe::AudioAsset audio =
        floe::AssetController::ReadAudioAsset(data + files.audioAssetFile, problems);
    const floe::ShopItemAsset shop =
        floe::AssetController::ReadShopItemAsset(data + files.shopItemAssetFile, problems);
    const floe::SpriteAsset sprites =
        floe::AssetController::ReadSpriteAsset(data + files.spriteAssetFile, problems);
    ASSERT_TRUE(problems.empty()) << problems.front();

    ASSERT_EQ(audio.BackgroundMusicDictionary.size(), 2u);
    for (const auto& [type, music] : audio.BackgroundMusicDictionary)
        EXPECT_TRUE(Holds(warmUp.clips(), music.AudioClip)) << ToString(type);
    ASSERT_FALSE(audio.SoundEffectDictionary.empty());
    for (const auto& [type, effect] : audio.SoundEffectDictionary)
        EXPECT_TRUE(Holds(warmUp.clips(), effect.AudioClip)) << ToString(type);
    ASSERT_EQ(shop.ShopItemDictionary.size(), 50u);
    for (const auto& [type, item] : shop.ShopItemDictionary) {
        EXPECT_TRUE(Holds(warmUp.sprites(), item.Sprite)) << item.Title;
        EXPECT_TRUE(Holds(warmUp.sprites(), item.GameSprite)) << item.Title;
    }
    EXPECT_TRUE(Holds(warmUp.sprites(), sprites.EnemySprite));
}

}  // namespace
