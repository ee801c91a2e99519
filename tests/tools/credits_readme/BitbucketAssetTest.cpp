/*
 * Pins the text of the generated credits README and the rules behind it. A BitbucketAsset is
 * filled in memory, given Sources (the data path, optional store pages, optional names of used
 * sound clips), and turned into Markdown by BuildREADME or written out by SetupREADME. Setup
 * derives the game name and store lines from the Sources, and clips that KnownSoundClips
 * recognises get rows of their own. Tests that write a README use a temporary folder, and the
 * store page test needs an engine for its GameController.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/play/game_flow/GameController.h"
#include "tests/support/TestSupport.h"
#include "tools/credits_readme/BitbucketAsset.h"
#include "tools/credits_readme/KnownSoundClips.h"

namespace floe {
namespace {

using License = BitbucketAssetData::LicenseType;
using Log = BitbucketDevelopmentLogData;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A content project "snow-fight" in a temporary folder, with its data folder and a README to rewrite.
class ContentFolder {
  public:
    // README.md has to exist first, because SetupREADME refuses to create one; the old text shows
    // whether it was replaced.
    ContentFolder() {
        std::filesystem::create_directories(root() / "data");
        WriteFile(readme(), "old text\n");
    }
    std::filesystem::path root() const { return _dir.path() / "snow-fight"; }
    std::filesystem::path readme() const { return root() / "README.md"; }
    std::string dataPath() const { return (root() / "data").string(); }

  private:
    TempDir _dir;
};

// std::tm counts years from 1900 and months from 0, so 2026, 12, 23 is stored as 126, 11, 23.
std::tm Date(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    return date;
}

// The credits cover a licence with a fixed title, Other with its own name, and an address without
// a name. Background music stays empty, which gives a bare table header.
BitbucketAsset SmallAsset() {
    BitbucketAsset asset;
    asset.settings.templateName = "Template";
    asset.settings.templateWikiVersionURL = "https://wiki.invalid/{version}/home";
    asset.DeveloperFullName = "Ada Lovelace";
    asset.FontAssetList = {{"Quicksand", "https://fonts.invalid/q", License::SIL_OpenFontLicense, ""}};
    asset.SoundEffectsAssetList = {{"Pop", "", License::Other, "Custom"}};
    asset.ArtAndGeneralAssetList = {{"", "https://art.invalid", License::ApacheLicenseV2, ""}};
    asset.DevelopmentLogList = {{Log::MonthType::March, 4, Log::YearType::Year_2021, {"First build"}}};
    return asset;
}

TEST(BitbucketAssetTest, ReadmeHasTheTitleBlockEveryTableAndTheLogInOrder) {
    ContentFolder folder;
    BitbucketAsset asset = SmallAsset();
    // The 0 is the Apple id; without a positive one the iOS line reads N/A even though an address
    // is given.
    BitbucketAsset::Sources sources{folder.dataPath(),
                                    StorePages{"https://play.invalid/app", "https://ios.invalid/app", 0},
                                    std::vector<std::string>{"Corvane_Audio_SoundEffect_ButtonClick3"}};
    // The whole text is compared, so spacing counts, including the space after the last bar of a
    // row. The known clip follows the asset's own Pop row, and its address is blank because no
    // source page was set for it.
    EXPECT_EQ(
        asset.BuildREADME(sources),
        "# Template [v2.2.0](https://wiki.invalid/v2.2.0/home)\n\n"
        "# Snow Fight\n"
        "Developer: Ada Lovelace\n\n"
        "Android: https://play.invalid/app\n\n"
        "iOS: N/A\n\n"
        "### Font Assets\n"
        "| Asset Name | URL | License |\n"
        "| ---------- | --- | ------- |\n"
        "| Quicksand | https://fonts.invalid/q | SIL Open Font License (OFL) | \n"
        "\n### Background Music Assets\n"
        "| Asset Name | URL | License |\n"
        "| ---------- | --- | ------- |\n"
        "\n### Sound Effects Assets\n"
        "| Asset Name | URL | License |\n"
        "| ---------- | --- | ------- |\n"
        "| Pop |  | Custom | \n"
        "| Corvane_Audio_SoundEffect_ButtonClick3 |  | Creative Commons Attribution 3.0 Unported License | \n"
        "\n### Art And General Assets\n"
        "| Asset Name | URL | License |\n"
        "| ---------- | --- | ------- |\n"
        "|  | https://art.invalid | Apache License 2.0 | \n"
        "\n### Development Log\n\n"
        "March 4, 2021\n\n"
        "- First build\n"
        "\n");
}

TEST(BitbucketAssetTest, CreditRowsSkipEntriesWithNeitherNameNorAddress) {
    BitbucketAsset asset;
    // A name or an address is enough for a row; a licence alone is not. The value 99 has no title,
    // so its licence cell is blank but the row stays.
    asset.FontAssetList = {
        {"", "", License::Other, "Custom"},
        {"", "", License::SIL_OpenFontLicense, ""},
        {"Named", "", License::Other, "Custom"},
        {"", "https://only.invalid", static_cast<License>(99), ""},
    };
    const std::string text = asset.BuildREADME({"/p/game/data", std::nullopt, std::nullopt});
    // Cuts out the fonts table up to the next heading, so a row from another table cannot satisfy
    // the check.
    const std::string fonts =
        text.substr(text.find("### Font Assets"), text.find("### Background") - text.find("### Font Assets"));
    EXPECT_EQ(fonts,
              "### Font Assets\n| Asset Name | URL | License |\n| ---------- | --- | ------- |\n"
              "| Named |  | Custom | \n"
              "|  | https://only.invalid |  | \n\n");
    // No store pages known: both lines stay empty.
    EXPECT_NE(text.find("Android: \n\niOS: \n\n"), std::string::npos);
}

TEST(BitbucketAssetTest, LicenceTitlesFollowTheirValues) {
    // The given name counts only for Other: SIL_OpenFontLicense ignores it, and 17 and -1, which
    // have no title, give empty text instead of falling back to Custom.
    const struct {
        License license;
        std::string name;
        std::string title;
    } cases[] = {
        {License::Fonts1001FreeForCommercialUseLicense, "x", "1001Fonts Free for Commercial Use License"},
        {License::CreativeCommonsCC0V1UniversalLicense, "", "Creative Commons CC0 1.0 Universal License"},
        {License::K_TypeCommercialLicense, "", "K-Type Commercial License"},
        {License::SIL_OpenFontLicense, "ignored", "SIL Open Font License (OFL)"},
        {License::GameDevMarketProLicense, "", "GameDevMarket Pro License"},
        {License::Other, "Custom", "Custom"},
        {License::Other, "", ""},
        {static_cast<License>(17), "Custom", ""},
        {static_cast<License>(-1), "Custom", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitbucketAsset::LicenseEnumToLicenseName(c.license, c.name), c.title)
            << static_cast<int>(c.license);
}

TEST(BitbucketAssetTest, KnownClipsMatchAsWholeWordsInTheirListedOrder) {
    // The slash and dot around MissionComplete2 count as word boundaries, but ButtonClick100 does
    // not match ButtonClick10, and the My_ prefix blocks ButtonClick2. The number has to be exact
    // because licences differ inside a family: MissionComplete2 is CC0, MissionComplete4 is
    // Attribution.
    const struct {
        std::string clip;
        std::string known;  // "" for no match
        License license;
    } cases[] = {
        {"Corvane_Audio_SoundEffect_ButtonClick10", "Corvane_Audio_SoundEffect_ButtonClick10",
         License::CreativeCommonsAttributionV3UnportedLicense},
        {"Corvane_Audio_SoundEffect_ButtonClick1", "Corvane_Audio_SoundEffect_ButtonClick1",
         License::CreativeCommonsAttributionV3UnportedLicense},
        {"sfx/Corvane_Audio_SoundEffect_MissionComplete2.wav", "Corvane_Audio_SoundEffect_MissionComplete2",
         License::CreativeCommonsCC0V1UniversalLicense},
        {"Corvane_Audio_SoundEffect_MissionComplete4", "Corvane_Audio_SoundEffect_MissionComplete4",
         License::CreativeCommonsAttributionV3UnportedLicense},
        {"Corvane_Audio_SoundEffect_MissionClaim9", "Corvane_Audio_SoundEffect_MissionClaim9",
         License::CreativeCommonsCC0V1UniversalLicense},
        {"Corvane_Audio_SoundEffect_ButtonClick26", "", License::Other},
        {"Corvane_Audio_SoundEffect_ButtonClick100", "", License::Other},
        {"My_Corvane_Audio_SoundEffect_ButtonClick2", "", License::Other},
        {"Corvane_Audio_SoundEffect_ButtonClick2b", "", License::Other},
        {"snowball_throw", "", License::Other},
    };
    for (const auto& c : cases) {
        const KnownSoundClips::Clip* clip = KnownSoundClips::Match(c.clip);
        if (c.known.empty()) {
            EXPECT_EQ(clip, nullptr) << c.clip;
            continue;
        }
        ASSERT_NE(clip, nullptr) << c.clip;
        EXPECT_EQ(clip->name, c.known);
        EXPECT_EQ(clip->license, c.license) << c.clip;
    }
}

TEST(BitbucketAssetTest, EveryUsedKnownClipGetsARowWithItsSourcePage) {
    BitbucketAsset asset;
    // The longer key names one clip and the shorter one its family: ButtonClick7 uses its own
    // page, while ButtonClick2 falls back to the page for ButtonClick.
    asset.settings.knownClipSourcePages = {
        {"Corvane_Audio_SoundEffect_ButtonClick", "https://clicks.invalid"},
        {"Corvane_Audio_SoundEffect_ButtonClick7", "https://click7.invalid"},
    };
    // The repeated clip checks that duplicates keep their rows; the empty name and ice_crack match
    // nothing and add none.
    const std::vector<std::string> clips = {"Corvane_Audio_SoundEffect_ButtonClick7", "",
                                            "Corvane_Audio_SoundEffect_ButtonClick2", "ice_crack",
                                            "Corvane_Audio_SoundEffect_ButtonClick7"};
    const std::string text = asset.BuildREADME({"/p/game/data", std::nullopt, clips});
    const std::string cc3 = "Creative Commons Attribution 3.0 Unported License";
    // The search text starts at the table header and ends at the next heading, so it fixes the
    // order 7, 2, 7 and rules out extra rows.
    EXPECT_NE(text.find("| ---------- | --- | ------- |\n"
                        "| Corvane_Audio_SoundEffect_ButtonClick7 | https://click7.invalid | " +
                        cc3 +
                        " | \n"
                        "| Corvane_Audio_SoundEffect_ButtonClick2 | https://clicks.invalid | " +
                        cc3 +
                        " | \n"
                        "| Corvane_Audio_SoundEffect_ButtonClick7 | https://click7.invalid | " +
                        cc3 + " | \n\n### Art And General Assets"),
              std::string::npos)
        << text;
}

TEST(BitbucketAssetTest, GameNameIsTheProjectFolderInTitleCase) {
    // The name comes from the folder above the last path part, whether that part is data or
    // Assets. Hyphens become spaces and words are capitalised, but one all in capitals is kept:
    // my-GAME-x gives My GAME X, mIxEd gives Mixed. A lone data has no folder above it, so the
    // name is empty.
    const struct {
        std::string dataPath;
        std::string name;
    } cases[] = {
        {"/work/content/snow-fight/data", "Snow Fight"},
        {"/work/content/floe-fight/Assets", "Floe Fight"},
        {"/x/my-GAME-x/data", "My GAME X"},
        {"/x/mIxEd case/data", "Mixed Case"},
        {"relative/data", "Relative"},
        {"data", ""},
    };
    for (const auto& c : cases) {
        BitbucketAsset asset;
        asset.Setup({c.dataPath, std::nullopt, std::nullopt});
        EXPECT_EQ(asset.GameName, c.name) << c.dataPath;
        EXPECT_EQ(asset.TemplateProjectVersion, "v2.2.0");
    }
}

TEST(BitbucketAssetTest, LogLeavesOutBlankLinesAndEntriesAndDropsHyphens) {
    BitbucketAsset asset;
    // Only March survives. An entry is dropped when it has no lines or its first line is blank,
    // which is why April's second line does not appear; inside a kept entry blank lines are just
    // skipped.
    asset.DevelopmentLogList = {
        {Log::MonthType::January, 2, Log::YearType::Year_2025, {"  "}},
        {Log::MonthType::February, 3, Log::YearType::Year_2025, {}},
        {Log::MonthType::March, 4, Log::YearType::Year_2021, {"fixed double-jump", " \t", "", "- new menu"}},
        {Log::MonthType::April, 5, Log::YearType::Year_2026, {"\n\r\t", "hidden"}},
        Log::New(Date(2026, 12, 23)),
    };
    const std::string text = asset.BuildREADME({"/p/game/data", std::nullopt, std::nullopt});
    // Hyphens are removed, not replaced: double-jump becomes doublejump, and the last line keeps
    // the space after its hyphen, hence two spaces after the bullet.
    EXPECT_EQ(text.substr(text.find("### Development Log")),
              "### Development Log\n\n"
              "March 4, 2021\n\n"
              "- fixed doublejump\n"
              "-  new menu\n"
              "\n");
}

TEST(BitbucketAssetTest, ANewLogEntryIsDatedTodayWithOneEmptyLine) {
    // The caller passes the date, so the result does not depend on the clock.
    const Log entry = Log::New(Date(2026, 12, 23));
    EXPECT_EQ(entry.Month, Log::MonthType::December);
    EXPECT_EQ(entry.Day, 23);
    EXPECT_EQ(BitbucketAsset::YearEnumToYearText(entry.Year), "2026");
    EXPECT_EQ(entry.LogList, std::vector<std::string>{""});
}

TEST(BitbucketAssetTest, SetupReadmeRewritesTheReadmeOfTheContentRootOnly) {
    ContentFolder folder;
    BitbucketAsset asset = SmallAsset();
    const BitbucketAsset::Result result = asset.SetupREADME({folder.dataPath(), std::nullopt, std::nullopt});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(std::filesystem::path(result.path), folder.readme());
    const std::string written = ReadFile(folder.readme());
    EXPECT_EQ(written.rfind("# Template [v2.2.0]", 0), 0u) << written;
    EXPECT_NE(written.find("# Snow Fight\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "data" / "README.md"));
}

TEST(BitbucketAssetTest, SetupReadmeNeverCreatesAReadme) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "snow-fight" / "data");
    // The first path has a project folder without a README; the second is a bare relative name
    // with no folder above it. Both are refused with the same message.
    for (const std::string& dataPath : {(dir.path() / "snow-fight" / "data").string(), std::string("data")}) {
        BitbucketAsset asset = SmallAsset();
        const BitbucketAsset::Result result = asset.SetupREADME({dataPath, std::nullopt, std::nullopt});
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("no README.md"), std::string::npos) << result.error;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "snow-fight" / "README.md"));
}

class BitbucketAssetSceneTest : public test::EngineFixture {};

TEST_F(BitbucketAssetSceneTest, TheStorePagesComeFromTheGameControllerWhenThereIsOne) {
    // Has to run before a controller is created: with none in the scene, storePages is empty.
    EXPECT_FALSE(BitbucketAsset::Sources::FromScene("/p/snow-fight/data").storePages);

    // Both rounds set an iOS address, but only the positive Apple id lets it through; 0 gives N/A.
    for (int appleId : {0, 1234}) {
        GameController::Def def;
        def.appleID = appleId;
        auto* game = engine::SceneObject::Create("Game")->AddComponent<GameController>(def);
        game->SetAndroidURL("https://play.invalid/snow");
        game->SetIOSURL("https://ios.invalid/snow");
        BitbucketAsset asset;
        asset.Setup(BitbucketAsset::Sources::FromScene("/p/snow-fight/data"));
        EXPECT_EQ(asset.AndroidURL, "https://play.invalid/snow");
        EXPECT_EQ(asset.IOSURL, appleId > 0 ? "https://ios.invalid/snow" : "N/A");
        // The controller of this round is removed before the next, so FromScene does not find the
        // old one with id 0.
        engine::SceneObject::Destroy(game->sceneObject());
        _engine->FlushDestroyed();
    }
}

}  // namespace
}  // namespace floe
