#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/kit/diagnostics/DebugFile.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/play/game_flow/SaveGameData.h"
#include "tests/integration/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

// The real game with the bot for five minutes of game time from an empty data folder. With this seed the
// bot passes the gate, plays the tutorial, plays a few runs, goes home through the
// options and the credits, shops, and plays on; the tests below read what the session left behind.
constexpr double kSessionSeconds = 300;
constexpr uint64_t kSeed = 10;

class BotSession : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        _dir = new TempDir;
        _session = new GameSession(RunGameSession(_dir->path(), kSessionSeconds, kSeed, {"--autoplay"}));
    }
    static void TearDownTestSuite() {
        delete _session;
        delete _dir;
    }
    void SetUp() override {
        ASSERT_EQ(_session->process.status, 0) << _session->process.output;
        ASSERT_TRUE(_session->report.is_object()) << "no report was written";
    }
    static SaveGameData Saved() {
        std::optional<SaveGameData> data = SaveGameData::FromJson(_session->SaveText(), nullptr);
        return data.value_or(SaveGameData{});
    }

    static TempDir* _dir;
    static GameSession* _session;
};
TempDir* BotSession::_dir = nullptr;
GameSession* BotSession::_session = nullptr;

TEST_F(BotSession, EndsCleanlyWithEveryRunScored) {
    const nlohmann::json& report = _session->report;
    EXPECT_EQ(report["errors"], 0);
    EXPECT_EQ(report["frames"].get<int64_t>(), static_cast<int64_t>(kSessionSeconds * 60 + 0.5));
    for (const std::string& line : _session->LogLines())
        EXPECT_FALSE(IsErrorLine(line)) << line;

    ASSERT_GE(report["runs"].get<int>(), 1);
    const auto scores = report["scores"].get<std::vector<int>>();
    EXPECT_EQ(scores.size(), report["runs"].get<size_t>()) << "one score per ended run";
    EXPECT_GT(*std::max_element(scores.begin(), scores.end()), 0) << "the bot hits penguins";
    // Each ended run's length: live play can never be longer than the session, and a run lasts a while.
    const auto seconds = report["runSeconds"].get<std::vector<double>>();
    ASSERT_EQ(seconds.size(), scores.size()) << "one length per ended run";
    double total = 0;
    for (double s : seconds) {
        EXPECT_GT(s, 1.0);
        total += s;
    }
    EXPECT_LE(total, report["gameSeconds"].get<double>());
    EXPECT_TRUE(report["heapAllocsPerFrame"].is_number()) << "live play was measured";
}

TEST_F(BotSession, LeavesASaveFileThatAgreesWithTheReport) {
    const std::string text = _session->SaveText();
    std::vector<std::string> mends;
    std::optional<SaveGameData> data = SaveGameData::FromJson(text, &mends);
    ASSERT_TRUE(data) << text;
    EXPECT_TRUE(mends.empty()) << mends.front();
    EXPECT_EQ(data->HashOfContents, SaveGameController::ContentDigest(text)) << "the digest covers the file";

    // Every ended run's score, newest first (the list keeps ten), and the best of them.
    const auto scores = _session->report["scores"].get<std::vector<int>>();
    ASSERT_FALSE(scores.empty());
    std::vector<int> newestFirst(scores.rbegin(), scores.rend());
    newestFirst.resize(std::min<size_t>(newestFirst.size(), 10));
    EXPECT_EQ(std::vector<int>(data->GameOverScoreList.begin(), data->GameOverScoreList.end()), newestFirst);
    EXPECT_EQ(data->HighScore, *std::max_element(scores.begin(), scores.end()));
    EXPECT_EQ(data->Coin, _session->report["coins"].get<int>());
}

TEST_F(BotSession, PassesTheGateAsAnAdultAndPlaysTheTutorialThrough) {
    const SaveGameData data = Saved();
    EXPECT_EQ(data.AgeRangeType, AgeRangeType::EighteenAndOlder);
    EXPECT_FALSE(data.TutorialEnabled);
}

TEST_F(BotSession, BuysTheFirstScarfItCanAffordAndWearsWhatItBought) {
    const SaveGameData data = Saved();
    EXPECT_TRUE(data.OwnShopItemArray[1]) << "the cheapest scarf for sale";
    EXPECT_NE(data.CurrentEquippedShopItem, 0) << "still in the scarf every player starts with";
    EXPECT_TRUE(data.OwnShopItemArray[static_cast<size_t>(data.CurrentEquippedShopItem)]);
}

TEST_F(BotSession, NoScreenChangeIsRefused) {
    const std::vector<std::string> lines = _session->LogLines();
    // The log keeps its last lines only; this check sees the whole session while it has not rolled over.
    EXPECT_LT(lines.size(), static_cast<size_t>(DebugFile::Def{}.maxMessages))
        << "the log rolled over: the check below no longer sees every line";
    for (const std::string& line : lines)
        for (const char* refused : kRefusedTransitions)
            EXPECT_EQ(line.find(refused), std::string::npos) << line;
}

}  // namespace
}  // namespace floe::test
