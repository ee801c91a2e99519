// The save file's text is written by hand (no JSON tree per save); it must stay exactly what
// nlohmann-json's dump(4) makes of the same record, which is what older files and their digests hold.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "game/play/game_flow/SaveGameData.h"

namespace {

using floe::SaveGameData;
using Json = nlohmann::ordered_json;

// Gives the text to compare with, made by the library. ordered_json keeps keys in the order they
// are assigned, so the order of these lines is the key order expected of ToJson, and a new field
// of the record has to be added here at the same position.
std::string LibraryText(const SaveGameData& d) {
    Json j;
    j["Version"] = d.Version;
    j["Score"] = d.Score;
    j["HighScore"] = d.HighScore;
    j["GamePlayCounter"] = d.GamePlayCounter;
    j["GameOverScoreList"] = d.GameOverScoreList;
    j["AlphaModifier"] = d.AlphaModifier;
    j["BackgroundMusicEnabled"] = d.BackgroundMusicEnabled;
    j["SoundEffectsEnabled"] = d.SoundEffectsEnabled;
    j["BackgroundMusicVolume"] = d.BackgroundMusicVolume;
    j["SoundEffectsVolume"] = d.SoundEffectsVolume;
    j["VibrateEnabled"] = d.VibrateEnabled;
    j["TutorialEnabled"] = d.TutorialEnabled;
    j["CrossPromotionUsedPidList"] = d.CrossPromotionUsedPidList;
    // The file holds the age range as a number, so the enum is cast first.
    j["AgeRangeType"] = static_cast<int32_t>(d.AgeRangeType);
    j["CCPAComplianceEnabled"] = d.CCPAComplianceEnabled;
    j["UIRateGameEnabled"] = d.UIRateGameEnabled;
    j["UIRateGameNextShowTime"] = d.UIRateGameNextShowTime;
    j["Coin"] = d.Coin;
    j["CurrentEquippedShopItem"] = d.CurrentEquippedShopItem;
    j["OwnShopItemArray"] = d.OwnShopItemArray;
    j["AdAction"] = d.AdAction;
    j["HashOfContents"] = d.HashOfContents;
    // Four spaces of indent, characters beyond ASCII written as they are, and broken UTF-8
    // replaced by U+FFFD. The default handler would throw on the broken bytes in the last case.
    return j.dump(4, ' ', false, Json::error_handler_t::replace);
}

TEST(SaveGameTextTest, MatchesTheJsonLibrarysTextForEveryKindOfValue) {
    struct Case {
        const char* what;
        void (*edit)(SaveGameData&);
    };
    const Case cases[] = {
        {"a new player's record", [](SaveGameData&) {}},
        {"lists and large numbers",
         [](SaveGameData& d) {
             d.Version = "1.4.2";
             d.Score = 123;
             d.HighScore = std::numeric_limits<int32_t>::max();
             d.GamePlayCounter = -7;
             d.GameOverScoreList = {0, 5, std::numeric_limits<int32_t>::min()};
             d.CrossPromotionUsedPidList = {42};
             d.AgeRangeType = floe::AgeRangeType::EighteenAndOlder;
             d.UIRateGameNextShowTime = std::numeric_limits<int64_t>::max();
             d.Coin = 1234567;
             d.CurrentEquippedShopItem = 49;
             d.OwnShopItemArray.fill(true);
             d.HashOfContents = std::string(64, 'a');
         }},
        {"floats short, long, tiny, huge, whole and negative zero",
         [](SaveGameData& d) {
             // The library holds floats as double, so 0.1f is written as 0.10000000149011612 and
             // not as 0.1.
             d.AlphaModifier = 0.1f;
             d.BackgroundMusicVolume = 1e-7f;
             d.SoundEffectsVolume = 3.4e38f;
         }},
        {"whole and signed floats",
         [](SaveGameData& d) {
             // The sign of zero and the fraction of a whole number are kept: the texts are -0.0
             // and 100.0.
             d.AlphaModifier = -0.0f;
             d.BackgroundMusicVolume = 100.0f;
             d.SoundEffectsVolume = -2.5f;
         }},
        {"floats that are not numbers",
         [](SaveGameData& d) {
             // JSON has no NaN or infinity, and the library writes null for both. FromJson must
             // accept that null, as the last check in the loop shows.
             d.AlphaModifier = std::nanf("");
             d.BackgroundMusicVolume = std::numeric_limits<float>::infinity();
         }},
        {"texts that need escaping",
         [](SaveGameData& d) {
             // The quote and the backslash are escaped, the slash is not.
             d.Version = "quote \" backslash \\ slash /";
             d.AdAction = "tab\tnew line\n bell\x07 delete\x7f";
         }},
        {"UTF-8 and broken UTF-8",
         [](SaveGameData& d) {
             d.Version = "caf\xc3\xa9 \xe2\x9d\x84";
             // The first two bytes of a three-byte character, then a byte that never occurs in
             // UTF-8.
             d.AdAction = "cut \xe2\x9d and stray \xff bytes";
         }},
    };
    std::string kept =
        std::string(5000, 'x');  // a buffer with old text in it is overwritten, not appended to
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveGameData d;
        c.edit(d);
        const std::string expected = LibraryText(d);
        EXPECT_EQ(d.ToJson(), expected);
        // The buffer is shared by all cases, so from the second one on it holds the text of the
        // case before.
        d.WriteJson(kept);
        EXPECT_EQ(kept, expected);
        EXPECT_TRUE(SaveGameData::FromJson(kept, nullptr).has_value());
    }
}

}  // namespace
