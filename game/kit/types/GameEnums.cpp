/*
 * Gives enum values their names for logs and tools. Each table-based ToString uses the numeric
 * value as an index, so its table must list the names in the order of the enumerators' values in
 * the header, without gaps. Pick does the bounds check for them; shop item names are computed
 * instead.
 */
#include "game/kit/types/GameEnums.h"

namespace floe {

namespace {
template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& names, int32_t v) {
    // N comes from the table's type, so the limit follows the declared length: EnemyType has three
    // names, and a value of 3 or -1 gives "Unknown". The returned view points at a string literal
    // and stays valid after the call.
    return v >= 0 && static_cast<size_t>(v) < N ? names[static_cast<size_t>(v)] : std::string_view("Unknown");
}
}  // namespace

std::string_view ToString(GameStateType v) {
    // The declared length has to grow with the enum. A length larger than the list of names would
    // leave empty views at the end, which Pick returns as they are instead of "Unknown".
    static constexpr std::array<std::string_view, 9> names = {
        "GameNotPlaying", "GameStartAnimation",  "GameStart",         "GamePlaying", "GameContinueAnimation",
        "GameContinue",   "GameContinuePlaying", "GameOverAnimation", "GameOver"};
    return Pick(names, static_cast<int32_t>(v));
}

std::string_view ToString(EnemyType v) {
    static constexpr std::array<std::string_view, 3> names = {"Kamikaze", "Soldier", "Slider"};
    return Pick(names, static_cast<int32_t>(v));
}

std::string_view ToString(PoolType v) {
    static constexpr std::array<std::string_view, 9> names = {
        "UIMissionCoin",     "WorldUIProgressBar", "WorldUIImageAndText",
        "WorldUIGameObject", "Snowball",           "Penguin",
        "FishDrop",          "HeartDrop",          "Splash"};
    return Pick(names, static_cast<int32_t>(v));
}

std::string_view ToString(PoolParticleType v) {
    static constexpr std::array<std::string_view, 4> names = {"Spawn", "SnowballHit", "SnowballSpawn",
                                                              "IceBreak"};
    return Pick(names, static_cast<int32_t>(v));
}

std::string_view ToString(UIType v) {
    static constexpr std::array<std::string_view, 16> names = {
        "Display", "Game",         "Privacy",  "MainMenu", "Options",  "Credits", "Shop", "Mission",
        "Pause",   "GameContinue", "GameOver", "Tutorial", "RateGame", "Confirm", "Info", "Controls"};
    return Pick(names, static_cast<int32_t>(v));
}

std::string_view ToString(SoundEffectType v) {
    static constexpr std::array<std::string_view, 14> names = {
        "ButtonClick",    "MissionComplete", "MissionClaim", "SnowballThrow", "SnowballImpact",
        "SnowballPickup", "IceCrackWorsen",  "FallOffIce",   "PlayerSlide",   "PlayerHit",
        "Coin",           "Splash",          "NoBalls",      "Heart"};
    return Pick(names, static_cast<int32_t>(v));
}

std::string_view ToString(BackgroundMusicType v) {
    static constexpr std::array<std::string_view, 2> names = {"BackgroundMusic1", "BackgroundMusic2"};
    return Pick(names, static_cast<int32_t>(v));
}

std::string_view ToString(BuildType v) {
    static constexpr std::array<std::string_view, 3> names = {"DebugBuild", "QABuild", "PublishBuild"};
    return Pick(names, static_cast<int32_t>(v));
}

// Value 0 gives "ShopItem1" and 49 gives "ShopItem50". Values without an enumerator of their own
// work too, such as 2 for "ShopItem3"; the range is not checked.
std::string ShopItemName(ShopItemType v) {
    return "ShopItem" + std::to_string(static_cast<int>(v) + 1);
}

}  // namespace floe
