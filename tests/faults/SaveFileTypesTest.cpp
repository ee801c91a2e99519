// A save file edited by hand so that one key holds a value of another JSON type. Whatever the key and the
// type, the game starts with that key at its default, keeps every other value of the player's progress,
// names the key in the log, and never overwrites the edited file (it is Hacked). The same edit in a file
// whose digest was made to match (an editor that knows the scheme) loads the same way, and the next
// save writes a good file that still holds the rest of the progress.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/play/game_flow/SaveGameController.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

enum class Kind { Text, Integer, Number, Boolean, List };

struct Key {
    const char* name;
    Kind kind;
};

// Every member of GameData.dat but the digest, with the JSON type the game writes for it.
const Key kKeys[] = {
    {"Version", Kind::Text},
    {"Score", Kind::Integer},
    {"HighScore", Kind::Integer},
    {"GamePlayCounter", Kind::Integer},
    {"GameOverScoreList", Kind::List},
    {"AlphaModifier", Kind::Number},
    {"BackgroundMusicEnabled", Kind::Boolean},
    {"SoundEffectsEnabled", Kind::Boolean},
    {"BackgroundMusicVolume", Kind::Number},
    {"SoundEffectsVolume", Kind::Number},
    {"VibrateEnabled", Kind::Boolean},
    {"TutorialEnabled", Kind::Boolean},
    {"CrossPromotionUsedPidList", Kind::List},
    {"AgeRangeType", Kind::Integer},
    {"CCPAComplianceEnabled", Kind::Boolean},
    {"UIRateGameEnabled", Kind::Boolean},
    {"UIRateGameNextShowTime", Kind::Integer},
    {"Coin", Kind::Integer},
    {"CurrentEquippedShopItem", Kind::Integer},
    {"OwnShopItemArray", Kind::List},
    {"AdAction", Kind::Text},
};

struct Sample {
    const char* name;
    Json value;
    // Whether this value is of the key's own type (and so not a wrong type for it).
    bool (*fits)(Kind);
};

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        {"null", nullptr, [](Kind) { return false; }},
        {"boolean", true, [](Kind k) { return k == Kind::Boolean; }},
        {"integer", 7, [](Kind k) { return k == Kind::Integer || k == Kind::Number; }},
        {"fraction", 2.5, [](Kind k) { return k == Kind::Number; }},
        {"text", "lots", [](Kind k) { return k == Kind::Text; }},
        {"list", Json::array({1, 2}), [](Kind k) { return k == Kind::List; }},
        {"object", Json{{"Coin", 99999}}, [](Kind) { return false; }},
    };
    return samples;
}

class SaveFileTypesTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetPersistentDataPath(_dir.str());
        _path = _dir.path() / "GameData.dat";
        engine::SceneObject::Create("Debug File")->AddComponent<DebugFile>(DebugFile::Def{1000});
    }
    SaveGameController* Launch() {
        if (_controller) {
            engine::SceneObject::Destroy(_controller->sceneObject());
            _engine->FlushDestroyed();
        }
        _controller = engine::SceneObject::Create("Save")->AddComponent<SaveGameController>();
        return _controller;
    }

    TempDir _dir;
    fs::path _path;
    SaveGameController* _controller = nullptr;
};

// What the record should hold after `key` was replaced: the progress, with that key at its default (and
// the privacy answers asked again when the version itself is unreadable).
Json Expected(const std::string& key) {
    Json progress = Json::parse(ProgressRecord().ToJson());
    Json defaults = Json::parse(SaveGameData().ToJson());
    progress["Version"] = engine::Application::version();
    progress[key] = defaults[key];
    // Without its ownership list the player owns only the first scarf, so that is the one worn.
    if (key == "OwnShopItemArray") progress["CurrentEquippedShopItem"] = 0;
    if (key == "Version") {
        progress["AgeRangeType"] = 0;
        progress["CCPAComplianceEnabled"] = false;
        progress["UIRateGameEnabled"] = true;
    }
    return progress;
}

void ExpectRecord(const SaveGameData& record, const Json& expected, const std::string& key) {
    Json actual = Json::parse(record.ToJson());
    for (auto& [name, value] : expected.items()) {
        if (name == "HashOfContents") continue;
        EXPECT_EQ(actual[name], value) << name << " after " << key << " was edited";
    }
}

TEST_F(SaveFileTypesTest, EachKeyOfEachWrongTypeFallsBackAloneAndTheFileIsKept) {
    const Json signedFile = Json::parse(SignedSaveText(ProgressRecord()));
    for (const Key& key : kKeys) {
        for (const Sample& sample : Samples()) {
            if (sample.fits(key.kind)) continue;
            for (bool resigned : {false, true}) {
                SCOPED_TRACE(std::string(key.name) + " = " + sample.name +
                             (resigned ? " (digest matched)" : ""));
                Json edited = signedFile;
                edited[key.name] = sample.value;
                std::string text = edited.dump(4);
                if (resigned) {
                    edited["HashOfContents"] = SaveGameController::ContentDigest(text);
                    text = edited.dump(4);
                }
                WriteFile(_path, text);
                fs::remove(_dir.path() / "Debug.dat");

                SaveGameController* save = Launch();
                EXPECT_EQ(save->Hacked(), !resigned);
                ExpectRecord(save->SaveGameData(), Expected(key.name), key.name);
                EXPECT_NE(ReadFile(_dir.path() / "Debug.dat").find(key.name), std::string::npos)
                    << "the log does not name the key";
                EXPECT_FALSE(fs::exists(_dir.path() / "GameData.dat.damaged")) << "a readable file set aside";

                save->SaveGameData().GamePlayCounter += 1;
                const bool saved = save->SaveGame();
                if (resigned) {
                    ASSERT_TRUE(saved);
                    Launch();
                    EXPECT_FALSE(_controller->Hacked());
                    Json expected = Expected(key.name);
                    expected["GamePlayCounter"] = expected["GamePlayCounter"].get<int>() + 1;
                    expected["Version"] = engine::Application::version();  // every save stamps it
                    ExpectRecord(_controller->SaveGameData(), expected, key.name);
                } else {
                    EXPECT_FALSE(saved);
                    EXPECT_EQ(ReadFile(_path), text) << "an edited file was overwritten";
                }
            }
        }
    }
}

// Values of the right type that the game cannot use are mended the same way, one key at a time.
TEST_F(SaveFileTypesTest, ValuesOutOfRangeAreMendedAndTheRestKept) {
    struct Case {
        const char* key;
        Json value;
        Json becomes;
    };
    const Case cases[] = {
        {"Coin", 4294967296LL, 0},
        {"Score", -2147483649LL, 0},
        {"AgeRangeType", -1, 0},
        {"AgeRangeType", 4, 0},
        {"CurrentEquippedShopItem", 50, 0},
        {"CurrentEquippedShopItem", -1, 0},
        {"BackgroundMusicVolume", 5.5, 1.0},
        {"SoundEffectsVolume", -0.5, 0.0},
        {"AlphaModifier", 1e39, 0.0},
        {"UIRateGameNextShowTime", 18446744073709551615ULL, 0},
        {"GameOverScoreList", Json::array({1, "two", 3}), Json::array()},
        {"OwnShopItemArray", Json::array({true, 1}),
         Json::parse(SaveGameData().ToJson())["OwnShopItemArray"]},
        // Right types, values no play can reach.
        {"Coin", -5, 0},
        {"HighScore", -1, 0},
        {"GamePlayCounter", -2147483648LL, 0},
        {"GameOverScoreList", Json::array({11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}),
         Json::array({11, 10, 9, 8, 7, 6, 5, 4, 3, 2})},
        {"CurrentEquippedShopItem", 7, 0},  // item 7 is not among the owned ones
        {"AdAction", std::string(100000, 'x'), ""},
    };
    const Json signedFile = Json::parse(SignedSaveText(ProgressRecord()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        Json edited = signedFile;
        edited[c.key] = c.value;
        std::string text = edited.dump(4);
        edited["HashOfContents"] = SaveGameController::ContentDigest(text);
        WriteFile(_path, edited.dump(4));
        SaveGameController* save = Launch();
        Json expected = Expected(c.key);
        expected[c.key] = c.becomes;
        ExpectRecord(save->SaveGameData(), expected, c.key);
        // What is mended is written back whole: the next launch reads it without anything to mend.
        ASSERT_TRUE(save->SaveGame());
        std::vector<std::string> mends;
        ASSERT_TRUE(SaveGameData::FromJson(ReadFile(_path), &mends));
        EXPECT_TRUE(mends.empty()) << mends.front();
    }
}

}  // namespace
}  // namespace floe::test
