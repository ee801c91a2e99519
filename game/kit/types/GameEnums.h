#pragma once
// Enumerations shared between subsystems. Each is also reachable through the class that owns it
// (WorldController::GameStateType, UIController::UIType, ...), which aliases it; keeping them here lets a
// header name a screen or a sound without including the whole controller.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace floe {

// WorldController
enum class GameStateType : int32_t {
    GameNotPlaying = 0,
    GameStartAnimation = 1,
    GameStart = 2,
    GamePlaying = 3,
    GameContinueAnimation = 4,
    GameContinue = 5,
    GameContinuePlaying = 6,
    GameOverAnimation = 7,
    GameOver = 8,
};
enum class EnemyType : int32_t { Kamikaze = 0, Soldier = 1, Slider = 2 };

// PoolController
enum class PoolType : int32_t {
    UIMissionCoin = 0,
    WorldUIProgressBar = 1,
    WorldUIImageAndText = 2,
    WorldUIGameObject = 3,
    Snowball = 4,
    Penguin = 5,
    FishDrop = 6,
    HeartDrop = 7,
    Splash = 8,
};
enum class PoolParticleType : int32_t { Spawn = 0, SnowballHit = 1, SnowballSpawn = 2, IceBreak = 3 };

// UIController
enum class UIType : int32_t {
    Display = 0,
    Game = 1,
    Privacy = 2,
    MainMenu = 3,
    Options = 4,
    Credits = 5,
    Shop = 6,
    Mission = 7,
    Pause = 8,
    GameContinue = 9,
    GameOver = 10,
    Tutorial = 11,
    RateGame = 12,
    Confirm = 13,
    Info = 14,
    // The Controls page, reached from the options screen.
    Controls = 15,
};

// UIPrivacyController
enum class AgeRangeType : int32_t {
    None = 0,
    YoungerThanThirteen = 1,
    ThirteenToSeventeen = 2,
    EighteenAndOlder = 3
};

// UIShop: ShopItem1 ... ShopItem50 are the values 0 ... 49.
enum class ShopItemType : int32_t { ShopItem1 = 0, ShopItem2 = 1, ShopItem50 = 49 };
inline constexpr int kShopItemCount = 50;
constexpr ShopItemType ShopItemFromIndex(int index) {
    return static_cast<ShopItemType>(index);
}
constexpr int ShopItemIndex(ShopItemType t) {
    return static_cast<int>(t);
}

// AudioController
enum class BackgroundMusicType : int32_t { BackgroundMusic1 = 0, BackgroundMusic2 = 1 };
enum class SoundEffectType : int32_t {
    ButtonClick = 0,
    MissionComplete = 1,
    MissionClaim = 2,
    SnowballThrow = 3,
    SnowballImpact = 4,
    SnowballPickup = 5,
    IceCrackWorsen = 6,
    FallOffIce = 7,
    PlayerSlide = 8,
    PlayerHit = 9,
    Coin = 10,
    Splash = 11,
    NoBalls = 12,
    Heart = 13,
};
inline constexpr int kSoundEffectCount = 14;

// GameController
enum class BuildType : int32_t { DebugBuild = 0, QABuild = 1, PublishBuild = 2 };

// Member names as designers and logs write them.
std::string_view ToString(GameStateType v);
std::string_view ToString(EnemyType v);
std::string_view ToString(PoolType v);
std::string_view ToString(PoolParticleType v);
std::string_view ToString(UIType v);
std::string_view ToString(SoundEffectType v);
std::string_view ToString(BackgroundMusicType v);
std::string_view ToString(BuildType v);
std::string ShopItemName(ShopItemType v);  // "ShopItem1" ... "ShopItem50"

}  // namespace floe
