#pragma once
// Everything the game remembers between launches. The members are the keys of GameData.dat, in this
// order; HashOfContents is last so the digest over the text before it is the same in both passes of a save.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/kit/types/GameEnums.h"

namespace floe {

struct SaveGameData {
    std::string Version;  // empty until the first save
    int32_t Score = 0;
    int32_t HighScore = 0;
    int32_t GamePlayCounter = 0;
    std::vector<int32_t> GameOverScoreList;
    float AlphaModifier = 0;
    bool BackgroundMusicEnabled = true;
    bool SoundEffectsEnabled = true;
    float BackgroundMusicVolume = 1;
    float SoundEffectsVolume = 1;
    bool VibrateEnabled = true;
    bool TutorialEnabled = true;
    std::vector<int32_t> CrossPromotionUsedPidList;
    floe::AgeRangeType AgeRangeType = floe::AgeRangeType::None;
    bool CCPAComplianceEnabled = false;
    bool UIRateGameEnabled = true;
    int64_t UIRateGameNextShowTime = 0;
    int32_t Coin = 0;
    int32_t CurrentEquippedShopItem = 0;
    std::array<bool, kShopItemCount> OwnShopItemArray = DefaultOwnership();
    std::string AdAction;
    std::string HashOfContents;  // empty when the file had none

    // Back to a new player's progress and settings; leaves the version, the rate-game fields, the ad
    // action and the digest alone, and does not save. Then the save controller's onReset link runs (the
    // shop dresses the player in the starter item).
    void ResetGame();
    // Called at the start of every run; a run keeps nothing of its own in the record.
    void NewGameReset() {}

    // Pretty-printed JSON, keys in declaration order (as nlohmann-json's dump with an indent of 4).
    std::string ToJson() const;
    // The same text into `out`, reusing its room: a save allocates nothing once the buffer is big enough.
    void WriteJson(std::string& out) const;
    // Parses a record. Returns nullopt for text that is not a JSON object. Keys that are missing or of the
    // wrong type, and values that would break the game (an item number outside the shop, an ownership
    // list of the wrong length, an unknown age range, a number too large for a float) take their defaults,
    // and volumes are clamped to 0..1; each such mend is described in `mends` for the log.
    // Values no play can produce are mended too: negative counts, more game-over scores than the list
    // keeps, an equipped item that is not owned, an ad action longer than any feed sends.
    // Text past kMaxFileBytes or nested deeper than kMaxNesting is not a record: it is refused before
    // parsing, so a hostile file costs neither the memory nor the time of its tree.
    static std::optional<SaveGameData> FromJson(const std::string& text, std::vector<std::string>* mends);

    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr int kMaxNesting = 8;  // the record itself is two deep
    static constexpr size_t kMaxGameOverScores = 10;
    static constexpr size_t kMaxAdActionLength = 64;

    static constexpr std::array<bool, kShopItemCount> DefaultOwnership() {
        std::array<bool, kShopItemCount> a{};
        a[0] = true;
        return a;
    }
};

}  // namespace floe
