/*
 * Checks DebugFile: the form of a line, how the file is kept to its limit, and what happens when
 * it cannot be written. Tests add the component through the fixture, log messages and read the
 * file back, either as whole lines through Lines or without the prefix through Messages. The limit
 * is applied as a new message comes in, and it counts lines, not messages. The failure tests point
 * the data folder at an unusable place or limit the file size, and expect a complaint on stderr
 * followed by the message itself.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/kit/diagnostics/DiagnosticsFixture.h"

namespace floe {
namespace {

namespace fs = std::filesystem;
using test::DiagnosticsFixture;
using test::ReadFile;

// Both ends are included: Numbered(6, 20) gives fifteen messages.
std::vector<std::string> Numbered(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back("message " + std::to_string(i));
    return out;
}

using DebugFileTest = DiagnosticsFixture;

// Splits "12/17/2024 5:12:03 PM - Log: text" into the local time it names and the rest; false when the
// prefix is not a date and time in that exact form.
bool SplitDated(const std::string& line, std::time_t& when, std::string& rest) {
    int month, day, year, hour, minute, second, consumed = 0;
    char half[3] = {};
    // %n does not count in the result of sscanf, so a line that lacks the final "M" still returns
    // 7; consumed staying 0 is what reveals it.
    if (std::sscanf(line.c_str(), "%d/%d/%d %d:%d:%d %2[AP]M%n", &month, &day, &year, &hour, &minute, &second,
                    half, &consumed) != 7 ||
        consumed == 0)
        return false;
    // A twelve-hour clock has no hour 0 and nothing above 12.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 1 || hour > 12 || minute > 59 || second > 59)
        return false;
    std::tm t{};
    // tm counts years from 1900 and months from 0.
    t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
    // The remainder turns 12 into 0, so 12 AM becomes 0 and 12 PM becomes 12, while 5 PM becomes 5
    // + 12 = 17.
    t.tm_hour = hour % 12 + (half[0] == 'P' ? 12 : 0), t.tm_min = minute, t.tm_sec = second;
    // Formatting the parsed time again and comparing it with the text just read catches forms that
    // sscanf accepts but DebugFile does not write, such as "05:12:03".
    if (line.compare(0, static_cast<size_t>(consumed), DebugFile::DateTimeText(t)) != 0)
        return false;  // no padding
    // Minus one lets mktime work out whether daylight saving applies.
    t.tm_isdst = -1;
    when = std::mktime(&t);
    rest = line.substr(static_cast<size_t>(consumed));
    return true;
}

TEST_F(DebugFileTest, EachLineIsTheLocalDateTimeThenTheLevelMarkerThenTheMessage) {
    DebugFile* file = AddDebugFile();
    const std::pair<DebugFile::LogType, const char*> levels[] = {
        {DebugFile::LogType::Log, " - Log: "},
        {DebugFile::LogType::LogWarning, " - LogWarning: "},
        {DebugFile::LogType::LogError, " - LogError: "},
        {DebugFile::LogType::LogException, " - LogException: "},
    };
    for (const auto& [level, marker] : levels)
        file->Log("AdController Error - Must enable admob banner ad.", level);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // Read after the writes, and the file holds whole seconds only, so the times are compared with
    // a margin of two minutes.
    const std::time_t now = std::time(nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::time_t when;
        std::string rest;
        ASSERT_TRUE(SplitDated(lines[i], when, rest)) << lines[i];
        EXPECT_LE(std::abs(std::difftime(now, when)), 120.0) << lines[i];
        EXPECT_EQ(rest, std::string(levels[i].second) + "AdController Error - Must enable admob banner ad.");
    }
    // The last line is closed too, so the next entry starts on a line of its own.
    EXPECT_EQ(ReadFile(LogPath()).back(), '\n');
}

TEST_F(DebugFileTest, DateTimeTextUsesMonthDayYearAndATwelveHourClock) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* expected;
    };
    // Month, day and hour are not padded, but minutes and seconds are. Midnight and noon both read
    // 12 and differ only in AM or PM.
    const Case cases[] = {
        {2024, 12, 17, 17, 12, 3, "12/17/2024 5:12:03 PM"}, {2025, 1, 2, 0, 5, 9, "1/2/2025 12:05:09 AM"},
        {2025, 7, 4, 12, 0, 0, "7/4/2025 12:00:00 PM"},     {2025, 7, 4, 11, 59, 59, "7/4/2025 11:59:59 AM"},
        {2025, 7, 4, 23, 1, 0, "7/4/2025 11:01:00 PM"},
    };
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_year = c.year - 1900, t.tm_mon = c.month - 1, t.tm_mday = c.day;
        t.tm_hour = c.hour, t.tm_min = c.minute, t.tm_sec = c.second;
        EXPECT_EQ(DebugFile::DateTimeText(t), c.expected);
    }
}

TEST_F(DebugFileTest, KeepsTheLastMaxMessagesLinesOldestFirst) {
    DebugFile* file = AddDebugFile(15);
    for (const std::string& message : Numbered(1, 20))
        file->Log(message, DebugFile::LogType::Log);
    // Twenty messages with room for fifteen: 1 to 5 are dropped.
    EXPECT_EQ(Messages(), Numbered(6, 20));
    // Rolling must leave no temporary file beside the log.
    EXPECT_EQ(floe::test::TemporariesOf(_dir.path() / "Debug.dat"), std::vector<std::string>{});
}

TEST_F(DebugFileTest, AMultiLineMessageCountsAsSeveralLinesWhenTheFileRolls) {
    DebugFile* file = AddDebugFile(15);
    for (const std::string& message : Numbered(1, 15))
        file->Log(message, DebugFile::LogType::Log);

    // Full: the oldest line goes and both lines of the message come in.
    file->Log("first half\nsecond half", DebugFile::LogType::LogError);
    // Fourteen old lines and two new ones make 16, one over the limit of 15, because room is made
    // for one line per message.
    std::vector<std::string> expected = Numbered(2, 15);
    expected.push_back("first half");
    expected.push_back("second half");
    EXPECT_EQ(Messages(), expected);

    // Sixteen lines: positions 1..15 stay, so again only the oldest goes.
    file->Log("next", DebugFile::LogType::Log);
    expected.erase(expected.begin());
    expected.push_back("next");
    EXPECT_EQ(Messages(), expected);
    // Fifteen kept lines plus the new one: the file stays one line over its limit.
    EXPECT_EQ(Lines().size(), 16u);
}

TEST_F(DebugFileTest, AnOvergrownFileIsCutBackToPositionsOneToMax) {
    // A file left by a build with a larger limit, with Windows line breaks.
    std::string old;
    for (int i = 0; i < 20; ++i)
        old += "old " + std::to_string(i) + "\r\n";
    test::WriteFile(LogPath(), old);
    AddDebugFile(5)->Log("new", DebugFile::LogType::Log);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(Messages().back(), "new");
    // The new line carries a date, so it is checked through Messages and removed before the plain
    // old lines are compared.
    lines.pop_back();
    EXPECT_EQ(lines, (std::vector<std::string>{"old 1", "old 2", "old 3", "old 4", "old 5"}));
}

TEST_F(DebugFileTest, ADisabledComponentWritesNothing) {
    DebugFile* file = AddDebugFile();
    file->SetEnabled(false);
    file->Log("hidden", DebugFile::LogType::LogError);
    EXPECT_FALSE(fs::exists(LogPath()));
    // The error counter is left alone as well, not just the file.
    EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(DebugFileTest, AFolderThatCannotHoldTheFileCostsOneStderrLineAndTheMessage) {
    // The data folder path names a file, so nothing can be created under it, whoever runs the test.
    const fs::path notAFolder = _dir.path() / "plain-file";
    test::WriteFile(notAFolder, "x");
    engine::Application::SetPersistentDataPath(notAFolder.string());
    DebugFile* file = AddDebugFile();
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(file->Log("lost", DebugFile::LogType::Log));
    const std::string error = ::testing::internal::GetCapturedStderr();
    // Says why, not only that the file is missing.
    EXPECT_EQ(error.rfind("DebugFile - File does not exist! Cannot create " +
                              (notAFolder / "Debug.dat").string() + ": Not a directory\n",
                          0),
              0u)
        << error;
    EXPECT_NE(error.find(" - Log: lost\n"), std::string::npos) << "the message itself reaches the console";
}

TEST_F(DebugFileTest, AReadOnlyFolderCostsOneStderrLineAndTheMessage) {
    const fs::path folder = _dir.path() / "read-only";
    fs::create_directory(folder);
    // Read and execute still allow the folder to be listed and entered; only creating files in it
    // is refused.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Root is not held back by the permission bits, so the failure could not be produced there.
    if (::access(folder.c_str(), W_OK) == 0) GTEST_SKIP() << "this user can write to read-only folders";
    engine::Application::SetPersistentDataPath(folder.string());
    DebugFile* file = AddDebugFile();
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(file->Log("lost", DebugFile::LogType::Log));
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(error.rfind("DebugFile - File does not exist! Cannot create " +
                              (folder / "Debug.dat").string() + ": Permission denied\n",
                          0),
              0u)
        << error;
    EXPECT_NE(error.find(" - Log: lost\n"), std::string::npos) << "the message itself reaches the console";
    EXPECT_FALSE(fs::exists(folder / "Debug.dat"));
}

TEST_F(DebugFileTest, AFullDiskKeepsTheOldLinesAndDropsTheMessage) {
    DebugFile* file = AddDebugFile(10);
    // Eighty extra characters on each of ten lines put the file above 800 bytes, well past the
    // limit of 400 set below.
    const std::string padding(80, '-');
    for (const std::string& message : Numbered(1, 10))
        file->Log(message + padding, DebugFile::LogType::Log);
    const std::string before = ReadFile(LogPath());

    // A file size limit makes every write past a few hundred bytes fail, as a full disk would. The captured
    // stderr is a file too, so the limit leaves room for the one line expected there.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process; ignored, it lets the write fail with an error that
    // the code can handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so the old value can be restored without special rights.
    rlimit limited = saved;
    limited.rlim_cur = 400;
    ASSERT_LT(limited.rlim_cur, before.size());
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    file->Log("rolls over", DebugFile::LogType::Log);
    // Lifted before the results are checked, so that the test's own output is not cut off.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    const std::string error = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(error.rfind("DebugFile - Could not write " + LogPath().string() + "; message dropped\n", 0), 0u)
        << error;
    EXPECT_NE(error.find(" - Log: rolls over\n"), std::string::npos)
        << "the message itself reaches the console";
    // Byte for byte the same: even the oldest line, which the new message would have pushed out,
    // is still there.
    EXPECT_EQ(ReadFile(LogPath()), before);
    EXPECT_EQ(floe::test::TemporariesOf(_dir.path() / "Debug.dat"), std::vector<std::string>{});
}

}  // namespace
}  // namespace floe
