/*
 * Checks how bitbucket.json is turned into a BitbucketAsset. One test reads the real file from the
 * source tree and expects no problems; the others use small texts with deliberate slips, or a path
 * that does not exist. Read takes a path, while Parse takes the text plus the name to put in
 * messages; both report through the problems list and return an empty result when there is no
 * usable object. A slip inside the object costs just the value or entry concerned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/BuildInfo.h"
#include "tools/credits_readme/BitbucketAssetReader.h"

namespace floe {
namespace {

using License = BitbucketAssetData::LicenseType;

// Matches a part of a message, so a test can pin the key without the full wording; an empty list
// gives false.
bool HasProblem(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

TEST(BitbucketAssetReaderTest, TheShippedAssetReadsCleanlyWithOurCredits) {
    std::vector<std::string> problems;
    const auto asset = BitbucketAssetReader::Read(
        std::string(engine::build::kSourceDir) + "/assets/data/bitbucket.json", problems);
    ASSERT_TRUE(asset);
    // gtest evaluates the streamed message only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_FALSE(asset->FontAssetList.empty());
    EXPECT_NE(asset->FontAssetList[0].Name.find("Quicksand"), std::string::npos);
    EXPECT_EQ(asset->FontAssetList[0].License, License::SIL_OpenFontLicense);
    for (const char* library : {"SDL2", "SDL2_ttf", "SDL2_image", "librsvg", "Box2D", "OpenAL Soft",
                                "libsndfile", "nlohmann-json", "OpenSSL", "libcurl", "litehtml", "fmt"}) {
        const auto& art = asset->ArtAndGeneralAssetList;
        auto it = std::find_if(art.begin(), art.end(),
                               [&](const BitbucketAssetData& a) { return a.Name == library; });
        // Stops the test before the iterator is dereferenced when the library has no credit.
        ASSERT_NE(it, art.end()) << library;
        EXPECT_FALSE(BitbucketAsset::LicenseEnumToLicenseName(it->License, it->LicenseName).empty())
            << library;
    }
    EXPECT_FALSE(asset->BackgroundMusicAssetList.empty());
    EXPECT_FALSE(asset->SoundEffectsAssetList.empty());
    EXPECT_FALSE(asset->DevelopmentLogList.empty());
    EXPECT_FALSE(asset->settings.templateWikiVersionURL.empty());
}

TEST(BitbucketAssetReaderTest, NamesOrValuesReadAndSlipsAreReportedByKey) {
    std::vector<std::string> problems;
    // The text mixes good values with wrong ones; licences and months appear both as names and as
    // numbers.
    const auto asset = BitbucketAssetReader::Parse(R"({
        "settings": {"templateName": "T", "templateWikiVersionURL": 5,
                     "knownClipSourcePages": {"Corvane_Audio_SoundEffect_ButtonClick": "https://c.invalid"}},
        "DeveloperFullName": "Ada",
        "FontAssetList": [
            {"Name": "A", "URL": "u", "License": "SIL_OpenFontLicense"},
            {"Name": "B", "License": 3},
            {"Name": "C", "License": "Mystery"},
            {"Name": "D", "License": "Other"},
            "not an object"
        ],
        "SoundEffectsAssetList": {"Name": "wrong kind"},
        "DevelopmentLogList": [
            {"Month": "March", "Day": 4, "Year": 2021, "LogList": ["one", 2]},
            {"Month": 12, "Day": 23, "Year": 2026},
            {"Month": "Smarch", "Day": 1, "Year": 2021, "LogList": ["dropped"]},
            {"Month": 1, "Day": 40, "Year": 2021}
        ]
    })",
                                                   "bitbucket.json", problems);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->DeveloperFullName, "Ada");
    EXPECT_EQ(asset->settings.templateName, "T");
    ASSERT_EQ(asset->settings.knownClipSourcePages.size(), 1u);
    // Five entries go in and only the bare string is dropped: an unknown licence, or Other without
    // a name, is reported but the entry stays.
    ASSERT_EQ(asset->FontAssetList.size(), 4u);
    EXPECT_EQ(asset->FontAssetList[0].License, License::SIL_OpenFontLicense);
    // The number 3 in entry B is read as the enum value.
    EXPECT_EQ(asset->FontAssetList[1].License, License::ApacheLicenseV2);
    EXPECT_TRUE(asset->SoundEffectsAssetList.empty());
    // Smarch and day 40 cost the whole entry, while the number in the first LogList costs only
    // that line.
    ASSERT_EQ(asset->DevelopmentLogList.size(), 2u);
    EXPECT_EQ(asset->DevelopmentLogList[0].LogList, std::vector<std::string>{"one"});
    EXPECT_EQ(asset->DevelopmentLogList[1].Month, BitbucketDevelopmentLogData::MonthType::December);
    EXPECT_EQ(BitbucketAsset::YearEnumToYearText(asset->DevelopmentLogList[1].Year), "2026");

    // Indexes count places in the input, not in the result: DevelopmentLogList[3] is named
    // although only two entries were kept.
    for (const char* expected : {
             "bitbucket.json: settings.templateWikiVersionURL should be text",
             "bitbucket.json: FontAssetList[2].License is not a known licence: \"Mystery\"",
             "bitbucket.json: FontAssetList[3].LicenseName is empty, but the licence is Other",
             "bitbucket.json: FontAssetList[4] should be an object",
             "bitbucket.json: SoundEffectsAssetList should be a list",
             "bitbucket.json: DevelopmentLogList[0].LogList holds something other than text",
             "bitbucket.json: DevelopmentLogList[2].Month",
             "bitbucket.json: DevelopmentLogList[3].Day",
         })
        EXPECT_TRUE(HasProblem(problems, expected)) << expected;
}

TEST(BitbucketAssetReaderTest, AFileThatIsNotAnObjectGivesNoAsset) {
    // Empty text, valid JSON of another kind and broken JSON all end in the same message.
    for (const char* text : {"", "[1, 2]", "{ broken"}) {
        std::vector<std::string> problems;
        EXPECT_FALSE(BitbucketAssetReader::Parse(text, "bitbucket.json", problems)) << text;
        EXPECT_TRUE(HasProblem(problems, "bitbucket.json: not a JSON object")) << text;
    }
    std::vector<std::string> problems;
    // A missing file also gives no asset and a problem that names it.
    EXPECT_FALSE(BitbucketAssetReader::Read("/nonexistent/bitbucket.json", problems));
    EXPECT_TRUE(HasProblem(problems, "bitbucket.json")) << problems.front();
}

}  // namespace
}  // namespace floe
