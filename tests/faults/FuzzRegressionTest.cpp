// Inputs the fuzzers found (tests/data/fuzz_regressions/<target>/), replayed through the promises each
// target checks, so what was fixed stays fixed. A new finding is kept by dropping its file in the folder.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "game/play/game_flow/SaveGameController.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const std::string& target) {
    std::vector<fs::path> files;
    const fs::path folder = fs::path(FLOE_TEST_DATA_DIR) / "fuzz_regressions" / target;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzRegressions, SaveRecordsReadBackAsWrittenWithValuesInRange) {
    for (const fs::path& file : Inputs("save_data")) {
        SCOPED_TRACE(file.filename().string());
        std::vector<std::string> mends;
        auto record = SaveGameData::FromJson(ReadFile(file), &mends);
        if (!record) continue;
        EXPECT_GE(record->CurrentEquippedShopItem, 0);
        EXPECT_LT(record->CurrentEquippedShopItem, kShopItemCount);
        EXPECT_GE(static_cast<int>(record->AgeRangeType), 0);
        EXPECT_LE(static_cast<int>(record->AgeRangeType), 3);
        for (float volume : {record->BackgroundMusicVolume, record->SoundEffectsVolume}) {
            EXPECT_TRUE(std::isfinite(volume));
            EXPECT_GE(volume, 0.0f);
            EXPECT_LE(volume, 1.0f);
        }
        EXPECT_TRUE(std::isfinite(record->AlphaModifier));
        const std::string written = record->ToJson();
        std::vector<std::string> again;
        auto reread = SaveGameData::FromJson(written, &again);
        ASSERT_TRUE(reread);
        EXPECT_TRUE(again.empty()) << again.front();
        EXPECT_EQ(reread->ToJson(), written);
    }
}

class SaveLoadRegressions : public EngineFixture {};

TEST_F(SaveLoadRegressions, LoadingNeverDestroysTheFile) {
    TempDir dir;
    engine::Application::SetPersistentDataPath(dir.str());
    const fs::path path = dir.path() / "GameData.dat";
    for (const fs::path& file : Inputs("save_load")) {
        SCOPED_TRACE(file.filename().string());
        fs::remove(dir.path() / "GameData.dat.damaged");
        const std::string input = ReadFile(file);
        WriteFile(path, input);
        const bool parses = SaveGameData::FromJson(input, nullptr).has_value();
        auto* object = engine::SceneObject::Create("Save");
        auto* save = object->AddComponent<SaveGameController>();
        if (!parses) {
            EXPECT_EQ(ReadFile(dir.path() / "GameData.dat.damaged"), input);
        }
        save->SaveGameData().Coin += 1;
        const bool saved = save->SaveGame();
        if (save->Hacked()) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(ReadFile(path), input);
        } else {
            EXPECT_TRUE(saved);
            const std::string after = ReadFile(path);
            auto written = SaveGameData::FromJson(after, nullptr);
            ASSERT_TRUE(written);
            EXPECT_EQ(SaveGameController::ContentDigest(after), written->HashOfContents);
            EXPECT_EQ(written->ToJson(), save->SaveGameData().ToJson());
        }
        engine::SceneObject::Destroy(object);
        _engine->FlushDestroyed();
    }
}

TEST(FuzzRegressions, RichTextKeepsItsPromises) {
    ASSERT_EQ(SDL_Init(0), 0);
    for (const fs::path& file : Inputs("rich_text")) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = ReadFile(file);
        if (bytes.size() < 3) continue;
        const std::string_view text = std::string_view(bytes).substr(3);
        engine::TextStyle base;
        const std::vector<engine::TextRun> runs = engine::RichText::Parse(text, base);
        size_t kept = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_FALSE(runs[i].text.empty());
            if (i > 0) {
                EXPECT_FALSE(runs[i - 1].style == runs[i].style);
            }
            EXPECT_TRUE(std::isfinite(runs[i].style.size) && runs[i].style.size > 0);
            kept += runs[i].text.size();
        }
        EXPECT_LE(kept, text.size());
        for (float wrap : {std::numeric_limits<float>::infinity(), 64.0f, 8.0f}) {
            engine::TextLayout layout;
            layout.Build(runs, {.wrapWidth = wrap}, base);
            for (const auto& s : layout.segments())
                EXPECT_LE(s.source + s.text.size(), kept);
            for (size_t offset = 0; offset <= kept; ++offset)
                EXPECT_LE(layout.OffsetAt(layout.CaretPosition(offset)), kept);
        }
    }
}

}  // namespace
}  // namespace floe::test
