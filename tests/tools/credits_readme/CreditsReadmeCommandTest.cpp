/*
 * Runs the credits README command from input files to finished README and checks its exit code,
 * its messages and what is left on disk. The fixture builds a small project in a temporary folder
 * and calls Run with string streams in place of the console. The last test uses no fixture: it
 * loads the real data through DefaultPaths and compares the text built in memory with the README
 * in the source tree, without writing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/platform/BuildInfo.h"
#include "tests/support/TestSupport.h"
#include "tools/credits_readme/CreditsReadmeCommand.h"

namespace floe {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A repository-like folder: the data files, and a content project "snow-fight" with its README.
class CreditsReadmeCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(_dir.path() / "data");
        std::filesystem::create_directories(_dir.path() / "snow-fight" / "data");
        WriteFile(readme(), "old\n");
        WriteFile(_dir.path() / "data" / "bitbucket.json", R"({
            "settings": {"templateName": "T", "templateWikiVersionURL": "https://w.invalid/{version}"},
            "DeveloperFullName": "Ada",
            "FontAssetList": [{"Name": "Quicksand", "URL": "q", "License": "SIL_OpenFontLicense"}]
        })");
        WriteFile(
            _dir.path() / "data" / "settings.json",
            R"({"androidStoreBaseURL": "https://play.invalid", "iosStoreBaseURL": "https://ios.invalid"})");
        // The order is asset file, settings file, data path; the README is looked for in the
        // folder above the last.
        _paths = {(_dir.path() / "data" / "bitbucket.json").string(),
                  (_dir.path() / "data" / "settings.json").string(),
                  (_dir.path() / "snow-fight" / "data").string()};
    }
    std::filesystem::path readme() const { return _dir.path() / "snow-fight" / "README.md"; }
    int Run() { return CreditsReadmeCommand::Run(_paths, _out, _err); }

    TempDir _dir;
    CreditsReadmeCommand::Paths _paths;
    // The streams are not cleared between runs, so after a second Run they still hold the first
    // one's text.
    std::ostringstream _out, _err;
};

TEST_F(CreditsReadmeCommandTest, WritesTheContentReadmeWithTheStorePages) {
    ASSERT_EQ(Run(), 0) << _err.str();
    EXPECT_EQ(_err.str(), "");
    EXPECT_NE(_out.str().find(readme().string()), std::string::npos) << _out.str();
    const std::string text = ReadFile(readme());
    // The Android line starts with the base from settings.json. An iOS base is given too, yet that
    // line stays N/A.
    EXPECT_EQ(text.rfind("# T [v2.2.0](https://w.invalid/v2.2.0)\n\n# Snow Fight\nDeveloper: Ada\n\n"
                         "Android: https://play.invalid/store/apps/details?id=com.corvane.snowfight\n\n"
                         "iOS: N/A\n\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("| Quicksand | q | SIL Open Font License (OFL) | \n"), std::string::npos);
}

TEST_F(CreditsReadmeCommandTest, FailsWithoutTouchingAnythingWhenTheReadmeOrAssetIsMissing) {
    std::filesystem::remove(readme());
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(_err.str().find("no README.md"), std::string::npos) << _err.str();
    EXPECT_FALSE(std::filesystem::exists(readme()));

    // The README is put back so that the second failure can come only from the broken asset.
    WriteFile(readme(), "old\n");
    WriteFile(_paths.assetFile, "{ broken");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(_err.str().find("bitbucket.json: not a JSON object"), std::string::npos) << _err.str();
    EXPECT_EQ(ReadFile(readme()), "old\n");
}

TEST_F(CreditsReadmeCommandTest, ABadSettingsFileIsAWarningAndTheBuiltInStoresServe) {
    // A list is valid JSON but not the object expected, so the command warns and still returns 0.
    WriteFile(_paths.settingsFile, "[]");
    ASSERT_EQ(Run(), 0);
    EXPECT_NE(_err.str().find("warning"), std::string::npos) << _err.str();
    EXPECT_NE(ReadFile(readme()).find(
                  "Android: https://play.google.com/store/apps/details?id=com.corvane.snowfight"),
              std::string::npos);
}

// The tool works on content/floe-fight/, whose README is committed; the repository's own README (the
// set-up commands) is never its target. A stale committed README means bitbucket.json changed without
// running `floefight --write-credits-readme`.
TEST(CreditsReadmeRepositoryTest, TheCommittedContentReadmeIsCurrent) {
    const CreditsReadmeCommand::Paths paths = CreditsReadmeCommand::DefaultPaths();
    const std::filesystem::path root =
        std::filesystem::path(engine::build::kSourceDir) / "content" / "floe-fight";
    // ProjectRoot ends in a slash, hence the one added here.
    EXPECT_EQ(BitbucketAsset::ProjectRoot(paths.dataPath), root.string() + "/");

    std::vector<std::string> problems;
    BitbucketAsset::Sources sources;
    // Load returns the asset and fills both sources and problems, which BuildREADME and the checks
    // below rely on.
    std::optional<BitbucketAsset> asset = CreditsReadmeCommand::Load(paths, sources, problems);
    ASSERT_TRUE(asset);
    EXPECT_TRUE(problems.empty()) << problems.front();
    const std::string expected = asset->BuildREADME(sources);
    EXPECT_NE(expected.find("# Floe Fight\n"), std::string::npos);
    EXPECT_EQ(ReadFile(root / "README.md"), expected)
        << "run `floefight --write-credits-readme` and commit content/floe-fight/README.md";
}

}  // namespace
}  // namespace floe
