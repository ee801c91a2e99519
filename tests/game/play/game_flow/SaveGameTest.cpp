/*
 * Drives SaveGameController against real files: a test launches a controller, changes its record,
 * saves, often alters the file on disk, and launches again to see what comes back. A digest stored
 * under the record's last key tells an edited file from an untouched one; on a mismatch Hacked()
 * is true, the values are still used, and SaveGame returns false without touching the file. Text
 * that cannot be read as a record is moved to another name and a default record takes its place.
 * The later tests turn to failed writes, a process killed in the middle of saving, and background
 * saves, which must land in order.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Sha256.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/play/game_flow/SaveGameController.h"
#include "tests/support/TestSupport.h"

namespace {

using floe::SaveGameController;
using floe::test::ReadFile;
using floe::test::WriteFile;

// Points the persistent data path at a temporary folder, so that the controller's file is the one
// at _path. SetUp launches nothing, which lets a test put its own file in place before the first
// Launch.
class SaveGameTest : public floe::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // This has to come before any Launch, because the controller loads and saves under this
        // path.
        engine::Application::SetPersistentDataPath(_dir.str());
        _path = _dir.path() / "GameData.dat";
    }
    // A new controller, as at launch.
    SaveGameController* Launch() {
        // The old controller is destroyed and flushed before the new one is made, so the two never
        // work on the file together. A pointer from an earlier Launch must not be used after this.
        if (_controller) {
            engine::SceneObject::Destroy(_controller->sceneObject());
            _engine->FlushDestroyed();
        }
        // Loading, and writing the defaults when there is no file, is done by the time
        // AddComponent returns: callers read the record at once, with no frame in between.
        _controller = engine::SceneObject::Create("Save")->AddComponent<SaveGameController>();
        return _controller;
    }
    std::string Text() const { return ReadFile(_path); }
    // Replaces `from` with `to` in the file, leaving the digest as it was.
    void Edit(const std::string& from, const std::string& to) {
        std::string t = Text();
        size_t at = t.find(from);
        // A fatal assertion in a helper returns from the helper alone: the file stays unedited and
        // the calling test runs on, already marked as failed.
        ASSERT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
        WriteFile(_path, t);
    }

    floe::test::TempDir _dir;
    std::filesystem::path _path;
    SaveGameController* _controller = nullptr;
};

TEST_F(SaveGameTest, FirstLaunchWritesDefaultsThatPassTheirOwnCheck) {
    Launch();
    ASSERT_TRUE(std::filesystem::exists(_path));
    const std::string text = Text();
    // FromJson gives an empty optional for text it cannot read. The second argument is a list for
    // the values it had to mend, and null means the list is not wanted.
    auto data = floe::SaveGameData::FromJson(text, nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Version, engine::Application::version());
    // A new player owns item 0 and nothing else.
    EXPECT_TRUE(data->OwnShopItemArray[0]);
    for (int i = 1; i < floe::kShopItemCount; ++i)
        EXPECT_FALSE(data->OwnShopItemArray[i]);
    // SHA-256 gives 32 bytes, hence 64 hex digits; the next check also rejects capitals.
    EXPECT_EQ(data->HashOfContents.size(), 64u);
    EXPECT_EQ(data->HashOfContents.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Keys in the record's order, HashOfContents last.
    EXPECT_LT(text.find("\"Version\""), text.find("\"Score\""));
    EXPECT_LT(text.find("\"OwnShopItemArray\""), text.find("\"AdAction\""));
    // Searching from both ends finds the same place only if the key occurs once.
    EXPECT_EQ(text.rfind("\"HashOfContents\""), text.find("\"HashOfContents\""));
    EXPECT_GT(text.find("\"HashOfContents\""), text.find("\"AdAction\""));

    // The second launch reads what the first one wrote, so the digest in the file must match the
    // text around it.
    Launch();
    EXPECT_FALSE(_controller->Hacked());
}

TEST_F(SaveGameTest, ValuesSurviveARelaunch) {
    Launch()->SaveGameData().Coin = 42;
    _controller->SaveGameData().GameOverScoreList = {5, 3};
    _controller->SaveGameData().OwnShopItemArray[7] = true;
    ASSERT_TRUE(_controller->SaveGame());
    // The first controller is gone by now, so these values have to come back through the file.
    auto& d = Launch()->SaveGameData();
    EXPECT_FALSE(_controller->Hacked());
    EXPECT_EQ(d.Coin, 42);
    EXPECT_EQ(d.GameOverScoreList, (std::vector<int32_t>{5, 3}));
    EXPECT_TRUE(d.OwnShopItemArray[7]);
}

TEST_F(SaveGameTest, DigestCoversTextUpToTheLastKey) {
    // An ad action that itself says HashOfContents does not move the cut.
    Launch()->SaveGameData().AdAction = "HashOfContents";
    _controller->SaveGame();
    std::string text = Text();
    // The key's name is 14 letters long, so the hashed part ends just before its closing quote.
    // The digest's own value is left out, which is what allows it to be filled in after hashing.
    // rfind skips the same word in the AdAction value, which stands earlier in the text.
    size_t cut = text.rfind("HashOfContents") + 14;
    EXPECT_EQ(SaveGameController::ContentDigest(text),
              engine::Sha256::HexDigest(std::string_view(text).substr(0, cut)));
    Launch();
    EXPECT_FALSE(_controller->Hacked());
    // Without the key there is nowhere to cut, and the whole text is hashed.
    EXPECT_EQ(SaveGameController::ContentDigest("no key here"), engine::Sha256::HexDigest("no key here"));
}

TEST_F(SaveGameTest, TamperedFilesAreUsedButNeverWrittenAgain) {
    // The three edits break the match in different ways: new content under the old digest, a new
    // digest over the old content, and no digest at all.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"coin edited", [this] { Edit("\"Coin\": 10", "\"Coin\": 99999"); }},
        {"digest edited",
         [this] {
             std::string t = Text();
             // The searched text is 19 characters long, so `at` lands on the first hex digit of
             // the digest.
             size_t at = t.rfind("\"HashOfContents\": \"") + 19;
             // Choosing 'b' when the digit is already 'a' makes sure that it really changes.
             t[at] = t[at] == 'a' ? 'b' : 'a';
             WriteFile(_path, t);
         }},
        {"digest removed",
         [this] {
             std::string t = Text();
             // HashOfContents is the last key, so the last comma is the one in front of it.
             // Cutting there and closing the brace leaves valid JSON that merely lacks the digest.
             size_t comma = t.rfind(',');
             WriteFile(_path, t.substr(0, comma) + "\n}\n");
         }},
    };
    for (const auto& [name, edit] : cases) {
        SCOPED_TRACE(name);
        // Each case starts without a file; the tampered one from the case before would make the
        // new controller refuse to save.
        std::filesystem::remove(_path);
        Launch()->SaveGameData().Coin = 10;
        _controller->SaveGame();
        edit();
        const std::string tampered = Text();
        Launch();
        EXPECT_TRUE(_controller->Hacked());
        // Only this edit changes a game value, and the edited value is expected to be loaded as it
        // stands.
        if (name == "coin edited") {
            EXPECT_EQ(_controller->SaveGameData().Coin, 99999);
        }
        _controller->SaveGameData().Coin = 1;
        EXPECT_FALSE(_controller->SaveGame());
        EXPECT_EQ(Text(), tampered);
    }
}

TEST_F(SaveGameTest, HandWrittenFileWithCorrectDigestLoadsUnmodified) {
    // The two-space indents and one-line lists differ from the layout ToJson writes. The digest is
    // taken over the text as it is found, so another layout passes as long as its digest fits.
    std::string text =
        "{\n  \"Version\": \"" + engine::Application::version() +
        "\",\n  \"Score\": 3,\n  \"HighScore\": 12,\n  \"GamePlayCounter\": 4,\n  \"GameOverScoreList\": [3, "
        "12],\n"
        "  \"AlphaModifier\": 0,\n  \"BackgroundMusicEnabled\": true,\n  \"SoundEffectsEnabled\": false,\n"
        "  \"BackgroundMusicVolume\": 0.5,\n  \"SoundEffectsVolume\": 1,\n  \"VibrateEnabled\": true,\n"
        "  \"TutorialEnabled\": false,\n  \"CrossPromotionUsedPidList\": [],\n  \"AgeRangeType\": 3,\n"
        "  \"CCPAComplianceEnabled\": false,\n  \"UIRateGameEnabled\": true,\n  \"UIRateGameNextShowTime\": "
        "0,\n"
        "  \"Coin\": 77,\n  \"CurrentEquippedShopItem\": 2,\n  \"OwnShopItemArray\": [true, false, true";
    // The text so far holds the first three items; the loop adds 47 more to make 50.
    for (int i = 3; i < 50; ++i)
        text += ", false";
    text += "],\n  \"AdAction\": \"\",\n  \"HashOfContents";
    // The text stops right after the letters of the last key, exactly the range ContentDigest
    // hashes. The quote, the colon and the digest are added only afterwards.
    std::string digest = engine::Sha256::HexDigest(text);
    WriteFile(_path, text + "\": \"" + digest + "\"\n}\n");
    auto& d = Launch()->SaveGameData();
    EXPECT_FALSE(_controller->Hacked());
    EXPECT_EQ(d.Coin, 77);
    EXPECT_EQ(d.HighScore, 12);
    EXPECT_FALSE(d.SoundEffectsEnabled);
    EXPECT_FLOAT_EQ(d.BackgroundMusicVolume, 0.5f);
    EXPECT_EQ(d.AgeRangeType, floe::AgeRangeType::EighteenAndOlder);
    EXPECT_EQ(d.CurrentEquippedShopItem, 2);
}

TEST_F(SaveGameTest, OlderVersionKeepsProgressAndAsksThePrivacyQuestionsAgain) {
    auto& first = Launch()->SaveGameData();
    first.Coin = 30;
    first.HighScore = 8;
    first.OwnShopItemArray[4] = true;
    first.AgeRangeType = floe::AgeRangeType::EighteenAndOlder;
    first.CCPAComplianceEnabled = true;
    first.UIRateGameEnabled = false;
    _controller->SaveGame();
    // Rewrite as an older version with a correct digest.
    auto old = floe::SaveGameData::FromJson(Text(), nullptr);
    old->Version = "0.9.0";
    // The text hashed here still carries the previous digest, which does no harm because the
    // digest's value lies beyond the cut. The version lies before it, so it must be changed first.
    old->HashOfContents = SaveGameController::ContentDigest(old->ToJson());
    WriteFile(_path, old->ToJson());

    auto& d = Launch()->SaveGameData();
    // An older version with a matching digest is not taken for tampering.
    EXPECT_FALSE(_controller->Hacked());
    EXPECT_EQ(d.Coin, 30);
    EXPECT_EQ(d.HighScore, 8);
    EXPECT_TRUE(d.OwnShopItemArray[4]);
    // These three go back to their starting values, while the coins, high score and items above
    // are carried over.
    EXPECT_EQ(d.AgeRangeType, floe::AgeRangeType::None);
    EXPECT_FALSE(d.CCPAComplianceEnabled);
    EXPECT_TRUE(d.UIRateGameEnabled);
}

TEST_F(SaveGameTest, DamagedFileIsSetAsideAndReplacedByAFreshSave) {
    // The four texts are no JSON, JSON that is not an object, nothing at all, and an object cut
    // short.
    for (const std::string damaged : {"not json at all", "[1, 2, 3]", "", "{\"Coin\": "}) {
        SCOPED_TRACE(damaged);
        WriteFile(_path, damaged);
        // This frees the name used in the round before, so each round finds its damaged text under
        // the same name.
        std::filesystem::remove(_dir.path() / "GameData.dat.damaged");
        // The launch is expected to log the damage, so the echo is off just for that call.
        engine::Log::SetEchoToStderr(false);
        auto& d = Launch()->SaveGameData();
        engine::Log::SetEchoToStderr(true);
        EXPECT_FALSE(_controller->Hacked());
        EXPECT_EQ(d.Coin, 0);
        EXPECT_EQ(ReadFile(_dir.path() / "GameData.dat.damaged"), damaged);
        EXPECT_TRUE(floe::SaveGameData::FromJson(Text(), nullptr));
    }
}

// Damaged saves in a row are each kept for recovery, never one over another; once every kept name is
// taken the damaged file stays where it is and nothing is written over it.
TEST_F(SaveGameTest, DamagedSavesInARowAreEachKept) {
    const int kept = SaveGameController::kKeptDamagedSaves;
    auto damagedText = [](int i) { return "damaged save number " + std::to_string(i); };
    // This component puts the log into Debug.dat in the data folder, where the test reads what
    // each launch said.
    engine::SceneObject::Create("Log")->AddComponent<floe::DebugFile>(floe::DebugFile::Def{200});
    engine::Log::SetEchoToStderr(false);
    // There is one round more than there are names: rounds 0 to kept - 1 each take a name, and
    // round kept finds them all in use.
    for (int i = 0; i <= kept; ++i) {
        SCOPED_TRACE(i);
        WriteFile(_path, damagedText(i));
        // The log's size before the launch marks where the messages of this launch begin.
        const size_t logged = ReadFile(_dir.path() / "Debug.dat").size();
        Launch();
        const std::string said = ReadFile(_dir.path() / "Debug.dat").substr(logged);
        // Every earlier damaged save is read again in each round, to show that none was replaced.
        // In the last round i equals kept, so the limit stops at kept - 1, the last name there is.
        for (int j = 0; j <= std::min(i, kept - 1); ++j) {
            EXPECT_EQ(ReadFile(SaveGameController::DamagedPath(_path.string(), j)), damagedText(j))
                << "damaged save " << j;
        }
        if (i < kept) {
            const std::string aside = SaveGameController::DamagedPath(_path.string(), i);
            EXPECT_NE(said.find("kept as " + aside), std::string::npos) << said;
            EXPECT_FALSE(_controller->FileKept());
            EXPECT_TRUE(floe::SaveGameData::FromJson(Text(), nullptr)) << "a fresh save in its place";
        } else {
            // FileKept() tells that the damaged file stayed at its own path. While that holds,
            // SaveGame returns false, since writing would destroy the only copy.
            EXPECT_TRUE(_controller->FileKept());
            EXPECT_NE(said.find("already " + std::to_string(kept) + " damaged saves"), std::string::npos)
                << said;
            _controller->SaveGameData().Coin = 3;
            EXPECT_FALSE(_controller->SaveGame());
            EXPECT_EQ(Text(), damagedText(i)) << "the newest damaged save was written over";
            EXPECT_FALSE(std::filesystem::exists(SaveGameController::DamagedPath(_path.string(), kept)));
        }
    }
    engine::Log::SetEchoToStderr(true);
}

// A save cut short by a crash leaves its temporary file; the next launch clears it, and only it.
TEST_F(SaveGameTest, TheTemporaryFileOfACrashedSaveIsClearedAtLaunch) {
    Launch()->SaveGame();
    const std::string before = Text();
    WriteFile(_dir.path() / "GameData.dat.tmp.Q7xk2a", "half a save");
    WriteFile(_dir.path() / "elsewhere.txt", "keep");
    // Both names carry the prefix of a temporary file, but this one is a symbolic link. Only the
    // regular file may be removed; the link and the file it points to must stay.
    std::filesystem::create_symlink(_dir.path() / "elsewhere.txt", _dir.path() / "GameData.dat.tmp.L1nk00");
    Launch();
    EXPECT_FALSE(std::filesystem::exists(_dir.path() / "GameData.dat.tmp.Q7xk2a"));
    EXPECT_TRUE(std::filesystem::is_symlink(_dir.path() / "GameData.dat.tmp.L1nk00"));
    EXPECT_EQ(ReadFile(_dir.path() / "elsewhere.txt"), "keep");
    EXPECT_EQ(Text(), before);
}

TEST_F(SaveGameTest, ValuesThatWouldBreakTheGameAreMendedInMemory) {
    Launch()->SaveGame();
    std::string t = Text();
    auto swap = [&](const std::string& from, const std::string& to) {
        // If `from` is not in the text, replace throws std::out_of_range, so the texts below must
        // match the defaults the game writes.
        t.replace(t.find(from), from.size(), to);
    };
    // All three values are valid JSON that the game cannot use: an index beyond the 50 items, a
    // text where a number belongs, and an age range that does not exist.
    swap("\"CurrentEquippedShopItem\": 0", "\"CurrentEquippedShopItem\": 73");
    swap("\"Coin\": 0", "\"Coin\": \"lots\"");
    swap("\"AgeRangeType\": 0", "\"AgeRangeType\": 9");
    WriteFile(_path, t);
    engine::Log::SetEchoToStderr(false);
    auto& d = Launch()->SaveGameData();
    engine::Log::SetEchoToStderr(true);
    EXPECT_TRUE(_controller->Hacked());  // an edited file is still an edited file
    EXPECT_EQ(d.CurrentEquippedShopItem, 0);
    EXPECT_EQ(d.Coin, 0);
    EXPECT_EQ(d.AgeRangeType, floe::AgeRangeType::None);

    std::vector<std::string> mends;
    // A list that is too short keeps the items it has, counts the others as not owned, and is
    // reported as mended.
    auto shortList = floe::SaveGameData::FromJson("{\"OwnShopItemArray\": [true, true]}", &mends);
    ASSERT_TRUE(shortList);
    EXPECT_TRUE(shortList->OwnShopItemArray[1]);
    EXPECT_FALSE(shortList->OwnShopItemArray[49]);
    EXPECT_FALSE(mends.empty());
}

TEST_F(SaveGameTest, FailedWriteKeepsTheOldFileAndTheGameGoesOn) {
    Launch()->SaveGameData().Coin = 5;
    _controller->SaveGame();
    const std::string before = Text();
    // The data folder moved away and a regular file put in its place: the write fails even for root,
    // like a read-only or full disk does, and the game must not take the file for a folder to remake.
    const std::filesystem::path away = _dir.path().string() + ".away";
    std::filesystem::rename(_dir.path(), away);
    WriteFile(_dir.path(), "not a folder");
    _controller->SaveGameData().Coin = 6;
    EXPECT_FALSE(_controller->SaveGame());
    EXPECT_EQ(ReadFile(_dir.path()), "not a folder");
    std::filesystem::remove(_dir.path());
    // The regular file had to be removed first, because a folder cannot be renamed onto something
    // that is not a folder.
    std::filesystem::rename(away, _dir.path());
    EXPECT_EQ(Text(), before);
    // The same controller saves again once the folder is back: a failed write, unlike a failed
    // digest check, does not stop later saves.
    EXPECT_TRUE(_controller->SaveGame());
    EXPECT_EQ(floe::SaveGameData::FromJson(Text(), nullptr)->Coin, 6);
}

TEST_F(SaveGameTest, MissingFileInUnwritableFolderStaysInMemoryWithoutLooping) {
    // A folder under a regular file can never be made, not even by root (the tests run as root, which
    // a read-only mode bit would not stop).
    WriteFile(_dir.path() / "not-a-folder", "x");
    const std::filesystem::path folder = _dir.path() / "not-a-folder" / "data";
    // This replaces the path from SetUp and has to come before Launch, which then can neither find
    // a file nor write one.
    engine::Application::SetPersistentDataPath(folder.string());
    engine::Log::SetEchoToStderr(false);
    auto& d = Launch()->SaveGameData();
    EXPECT_EQ(d.Coin, 0);
    EXPECT_FALSE(_controller->Hacked());
    d.Coin = 12;
    EXPECT_FALSE(_controller->SaveGame()) << "a save that reached no disk is not reported as done";
    engine::Log::SetEchoToStderr(true);
    EXPECT_EQ(_controller->SaveGameData().Coin, 12) << "the progress stays in memory";
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// A process killed at any moment of a save leaves the previous record or the new one, never a damaged or
// missing file.
TEST_F(SaveGameTest, KilledDuringSavesTheFileIsAlwaysWhole) {
    Launch()->SaveGame();
    // The fixed seed repeats the same delays on each run, though where in a save the kill falls
    // still depends on scheduling.
    std::mt19937 rng(7);
    for (int round = 0; round < 12; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop and ends only by the signal. It therefore never reaches
        // the fixture's teardown, which would act on the folder it shares with the parent.
        if (child == 0) {
            for (int32_t i = 1;; ++i) {
                _controller->SaveGameData().Coin = i;
                _controller->SaveGame();
            }
        }
        // The wait is between 500 and 20499 microseconds, so the kill falls at varied points of
        // the saving.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 20000));
        ::kill(child, SIGKILL);
        // Once waitpid returns the child is gone, so nothing is writing while the file is read
        // below.
        int status = 0;
        ::waitpid(child, &status, 0);

        const std::string text = Text();
        auto data = floe::SaveGameData::FromJson(text, nullptr);
        ASSERT_TRUE(data) << "round " << round << " left: " << text.substr(0, 80);
        // A mixture of two records might still parse; the digest shows that the text comes from
        // one save.
        EXPECT_EQ(SaveGameController::ContentDigest(text), data->HashOfContents) << "round " << round;
        // Zero is possible when the child is killed before its first save lands. Which count was
        // reached is left open, as each child starts again from 1 in its own copy of the record.
        EXPECT_GE(data->Coin, 0);
    }
}

}  // namespace

// A save in the background writes the very file a save on the spot writes: the same text, the same
// digest, which the next launch accepts.
TEST_F(SaveGameTest, ABackgroundSaveWritesTheSameFileAndDigest) {
    Launch();
    _controller->SaveGameData().Coin = 321;
    _controller->SaveGameData().HighScore = 77;
    ASSERT_TRUE(_controller->SaveGame());
    const std::string onTheSpot = Text();
    // With the first file removed, the text compared below can only come from the background save.
    std::filesystem::remove(_path);
    // A true result does not mean the file is written yet, hence the wait before reading it.
    ASSERT_TRUE(_controller->SaveGameInBackground());
    _controller->WaitForBackgroundSave();
    const std::string inTheBackground = Text();
    EXPECT_EQ(inTheBackground, onTheSpot);
    auto data = floe::SaveGameData::FromJson(inTheBackground, nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(SaveGameController::ContentDigest(inTheBackground), data->HashOfContents);
    Launch();
    EXPECT_FALSE(_controller->Hacked());
    EXPECT_EQ(_controller->SaveGameData().Coin, 321);
}

// Saves in a row land in the order they were made, whichever way each was written; the last record
// reaches the disk even when the game ends at once.
TEST_F(SaveGameTest, BackgroundSavesLandInOrderAndBeforeTheGameEnds) {
    struct Case {
        const char* what;
        std::function<void(SaveGameController&)> saves;
        // The Coin value of the last save in the case, which must be the one left on disk.
        int32_t coins;
    };
    const Case cases[] = {
        {"background saves one after another",
         [](SaveGameController& s) {
             for (int32_t c = 1; c <= 40; ++c) {
                 s.SaveGameData().Coin = c;
                 s.SaveGameInBackground();
             }
         },
         40},
        {"a save on the spot after background ones",
         [](SaveGameController& s) {
             for (int32_t c = 1; c <= 40; ++c) {
                 s.SaveGameData().Coin = c;
                 s.SaveGameInBackground();
             }
             s.SaveGameData().Coin = 500;
             s.SaveGame();
         },
         500},
        {"a background save after one on the spot",
         [](SaveGameController& s) {
             s.SaveGameData().Coin = 500;
             s.SaveGame();
             s.SaveGameData().Coin = 501;
             s.SaveGameInBackground();
         },
         501},
    };
    // A write overtaken by a later one is a race: each case is run often enough to meet it.
    for (int round = 0; round < 10; ++round)
        for (const Case& k : cases) {
            // The file from the case before is still there. As 40, 500 and 501 differ, a last save
            // that never landed would show as a wrong count.
            Launch();
            k.saves(*_controller);
            // The game ends: the controller goes with its scene.
            engine::SceneObject::Destroy(_controller->sceneObject());
            // No WaitForBackgroundSave is called on purpose here: destroying the controller must
            // itself see the pending saves through, or the file read below could hold an older
            // count.
            _engine->FlushDestroyed();
            // Cleared so that the next Launch does not destroy an object that is already gone.
            _controller = nullptr;
            auto data = floe::SaveGameData::FromJson(Text(), nullptr);
            ASSERT_TRUE(data) << k.what;
            EXPECT_EQ(data->Coin, k.coins) << k.what;
            EXPECT_EQ(SaveGameController::ContentDigest(Text()), data->HashOfContents) << k.what;
        }
}
