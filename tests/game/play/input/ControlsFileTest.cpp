// Controls.json: what the player rebound comes back at the next launch, and every damaged entry falls
// back to its action's default, with a log line saying what was wrong, while the good entries stay.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "game/play/input/ControlBindings.h"
#include "game/play/input/ControlsFile.h"
#include "tests/support/TestSupport.h"

namespace floe::test {
namespace {

namespace fs = std::filesystem;
using Action = ControlBindings::Action;
using Binding = ControlBindings::Binding;

// A player's own controls: J throws, K slides, P and pad Y pause, the second steering set emptied for
// up, and pad X steers left.
ControlBindings PlayersControls() {
    ControlBindings b;
    // A binding lists the key, the alternate key and the pad button. SDL_SCANCODE_UNKNOWN marks an
    // empty slot, which the file stores as an empty string.
    b.Set(Action::Throw, {{SDL_SCANCODE_J, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_A});
    // Both key slots are filled, so a row further down can write K into the second one and get the
    // same key twice.
    b.Set(Action::Slide, {{SDL_SCANCODE_K, SDL_SCANCODE_RSHIFT}, SDL_CONTROLLER_BUTTON_B});
    b.Set(Action::Pause, {{SDL_SCANCODE_P, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_Y});
    b.Set(Action::SteerUp, {{SDL_SCANCODE_W, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_DPAD_UP});
    b.Set(Action::SteerLeft, {{SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, SDL_CONTROLLER_BUTTON_X});
    return b;
}

class ControlsFileTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _previous = engine::Application::persistentDataPath();
        // The data folder is redirected before DebugFile is added, so the component finds this
        // test's folder from the start. Log() reads Debug.dat from there.
        engine::Application::SetPersistentDataPath(_dir.str());
        engine::SceneObject::Create("Debug")->AddComponent<DebugFile>();
    }
    // The base teardown runs first, while the path still leads to the temporary folder. The former
    // path is put back last, so later tests in the same process do not inherit this one's.
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Application::SetPersistentDataPath(_previous);
    }
    fs::path File() const { return _dir.path() / "Controls.json"; }
    // No Debug.dat counts as an empty log: a check that something was not logged then passes, and
    // a check for a line fails with an empty printout.
    std::string Log() const {
        return fs::exists(_dir.path() / "Debug.dat") ? ReadFile(_dir.path() / "Debug.dat") : "";
    }

    TempDir _dir;
    std::string _previous;
};

TEST_F(ControlsFileTest, WhatIsSavedComesBackAtTheNextLaunch) {
    EXPECT_EQ(ControlsFile::PathInDataFolder(), File().string());
    ASSERT_TRUE(ControlsFile::Save(File().string(), PlayersControls()));
    EXPECT_EQ(ControlsFile::Load(File().string()), PlayersControls());
    // A finished save leaves no temporary file beside its target.
    EXPECT_EQ(TemporariesOf(File()), std::vector<std::string>{});

    // The file reads as a player or a support person would look at it.
    const nlohmann::json json = nlohmann::json::parse(ReadFile(File()));
    // JSON objects compare field by field whatever their order, so this also fails if an entry
    // gains a fourth field. The names are SDL's own: "Left" is the left arrow key.
    EXPECT_EQ(json["Throw"], (nlohmann::json{{"key", "J"}, {"altKey", ""}, {"padButton", "a"}}));
    EXPECT_EQ(json["SteerLeft"], (nlohmann::json{{"key", "A"}, {"altKey", "Left"}, {"padButton", "x"}}));
    EXPECT_EQ(json["Slide"]["altKey"], "Right Shift");
    // The colon right after the file name matters: the phrases "no Controls.json yet" and
    // "Controls.json not saved", looked for in other tests, do not contain this text.
    EXPECT_EQ(Log().find("Controls.json:"), std::string::npos) << "a good file logs nothing:\n" << Log();
}

TEST_F(ControlsFileTest, TheDefaultsAreTheGamesOwnKeys) {
    const ControlBindings& d = ControlBindings::Defaults();
    const struct {
        Action action;
        Binding binding;
    } rows[] = {
        {Action::SteerUp, {{SDL_SCANCODE_W, SDL_SCANCODE_UP}, SDL_CONTROLLER_BUTTON_DPAD_UP}},
        {Action::SteerDown, {{SDL_SCANCODE_S, SDL_SCANCODE_DOWN}, SDL_CONTROLLER_BUTTON_DPAD_DOWN}},
        {Action::SteerLeft, {{SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, SDL_CONTROLLER_BUTTON_DPAD_LEFT}},
        {Action::SteerRight, {{SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}},
        {Action::Throw, {{SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_A}},
        {Action::Slide, {{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_B}},
        {Action::Pause, {{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_START}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(d.Of(row.action), row.binding) << ControlBindings::ActionName(row.action);
    // A missing file (the first launch) is the defaults, said in one plain line.
    EXPECT_EQ(ControlsFile::Load(File().string()), d);
    EXPECT_NE(Log().find("no Controls.json yet"), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(File())) << "reading writes nothing";
}

// Each damaged file: which actions fall back to their default, what the rest keep, and what the log says.
TEST_F(ControlsFileTest, EachBadEntryFallsBackToItsDefaultAndTheRestStay) {
    using Edit = std::function<void(nlohmann::json&)>;
    struct Row {
        const char* name;
        // Damages a good file in place, after it has been parsed.
        Edit edit;
        // Empty when each action keeps the player's binding, as with an entry that belongs to no
        // action.
        std::vector<Action> fallBack;
        const char* logSays;
    };
    const Row rows[] = {
        {"unknown key name",
         [](auto& j) { j["Throw"]["key"] = "Spacebar"; },
         {Action::Throw},
         "names no key"},
        {"key of the wrong type", [](auto& j) { j["Throw"]["key"] = 44; }, {Action::Throw}, "not a key name"},
        {"entry of the wrong type", [](auto& j) { j["Slide"] = "K"; }, {Action::Slide}, "not an object"},
        {"missing field",
         [](auto& j) { j["Slide"].erase("padButton"); },
         {Action::Slide},
         "not a pad button"},
        {"unknown pad button",
         [](auto& j) { j["Pause"]["padButton"] = "z"; },
         {Action::Pause},
         "names no pad"},
        {"a key kept for the game",
         [](auto& j) { j["Throw"]["key"] = "F11"; },
         {Action::Throw},
         "fullscreen"},
        {"Escape on another action",
         [](auto& j) { j["Slide"]["key"] = "Escape"; },
         {Action::Slide},
         "kept for going back"},
        {"a pad button kept for cancelling",
         [](auto& j) { j["Slide"]["padButton"] = "back"; },
         {Action::Slide},
         "cancelling"},
        {"the same key twice",
         [](auto& j) { j["Slide"]["altKey"] = "K"; },
         {Action::Slide},
         "same key twice"},
        {"a key another action holds",
         [](auto& j) { j["Slide"]["key"] = "J"; },
         {Action::Slide},
         "J is already Throw"},
        {"a pad button another action holds",
         [](auto& j) { j["Pause"]["padButton"] = "a"; },
         {Action::Pause},
         "pad A is already Throw"},
        {"a missing action", [](auto& j) { j.erase("Pause"); }, {Action::Pause}, "Pause is missing"},
        {"an unknown action",
         [](auto& j) {
             // The loop below finds each action unchanged here; the stray entry shows up only in
             // the list of problems.
             j["Jump"] = {{"key", "X"}};
         },
         {},
         "no action is called \"Jump\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a fresh, undamaged file, so no row's damage reaches the next.
        nlohmann::json json = nlohmann::json::parse(ControlsFile::Serialise(PlayersControls()));
        row.edit(json);
        std::vector<std::string> problems;
        // nlohmann::json writes an object's keys in alphabetical order, so Pause and Slide stand
        // before Throw in this text. Throw still keeps J and pad A when they claim them: the place
        // in the file does not decide who wins a clash.
        const ControlBindings read = ControlsFile::Parse(json.dump(2), &problems);
        for (Action action : ControlBindings::kActions) {
            const bool falls =
                std::find(row.fallBack.begin(), row.fallBack.end(), action) != row.fallBack.end();
            // The defaults that come back here are free to take, because the player's controls
            // leave Space, Left Shift, Escape and the pad's Start button unused. A default that is
            // already taken is the subject of the next test.
            EXPECT_EQ(read.Of(action),
                      falls ? ControlBindings::DefaultBinding(action) : PlayersControls().Of(action))
                << ControlBindings::ActionName(action);
        }
        // An assertion that stops the test, because the next line reads problems[0].
        ASSERT_EQ(problems.size(), 1u) << "one line per bad entry";
        EXPECT_NE(problems[0].find(row.logSays), std::string::npos) << problems[0];
    }
}

// A file that moved another action's default key: the action that falls back cannot have it twice, so
// that slot stays empty, and nothing is bound to two actions.
TEST_F(ControlsFileTest, ADefaultAnotherActionTookStaysUnbound) {
    nlohmann::json json = nlohmann::json::parse(ControlsFile::Serialise(ControlBindings::Defaults()));
    // Left Shift is Slide's default key. Once Throw has it, Slide's own claim is a clash, and the
    // default that Slide falls back to is the very same key, so the slot ends as
    // SDL_SCANCODE_UNKNOWN.
    json["Throw"]["key"] = "Left Shift";
    json["Slide"]["key"] = "Left Shift";
    std::vector<std::string> problems;
    const ControlBindings read = ControlsFile::Parse(json.dump(), &problems);
    EXPECT_EQ(read.Of(Action::Throw).keys[0], SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(read.Of(Action::Slide).keys[0], SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(read.Of(Action::Slide).padButton, SDL_CONTROLLER_BUTTON_B) << "the rest of its default stays";
    // The clash and the slot left empty are told in a single line.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("stays unbound"), std::string::npos) << problems[0];
}

// Files that are not controls at all: every action has its default and the game plays on.
TEST_F(ControlsFileTest, ADamagedFileGivesTheDefaultsAndALogLine) {
    const struct {
        const char* name;
        // Puts the damaged thing at the given path. The noise is built with an explicit length of
        // 10, since a plain literal would end at its first zero byte. The oversized file is one
        // byte past the limit, and its message shows that size is judged before content: spaces
        // alone are not a JSON object either.
        std::function<void(const fs::path&)> place;
        const char* logSays;
    } rows[] = {
        {"cut short", [](const fs::path& p) { WriteFile(p, "{ \"Throw\": { \"key\": \"J\", "); },
         "not a JSON object"},
        {"a JSON array", [](const fs::path& p) { WriteFile(p, "[1, 2, 3]"); }, "not a JSON object"},
        {"binary noise", [](const fs::path& p) { WriteFile(p, std::string("\x89PNG\r\n\x1a\n\0\0", 10)); },
         "not a JSON object"},
        {"empty", [](const fs::path& p) { WriteFile(p, ""); }, "not a JSON object"},
        {"larger than any controls file",
         [](const fs::path& p) { WriteFile(p, std::string(ControlsFile::kMaxFileBytes + 1, ' ')); },
         "larger than any controls file"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "not a regular file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The path may hold a file or a folder from another row, or nothing yet; remove_all copes
        // with all three.
        fs::remove_all(File());
        row.place(File());
        EXPECT_EQ(ControlsFile::Load(File().string()), ControlBindings::Defaults());
        EXPECT_NE(Log().find(row.logSays), std::string::npos) << Log();
    }
}

// The disk faults themselves (full, read-only) are in tests/faults; here, the line the player's log gets.
TEST_F(ControlsFileTest, ARefusedWriteIsLoggedAndReportedAsFailed) {
    // The folder itself is named Controls.json, so the save has a target it cannot replace with a
    // file, while Debug.dat, outside it, can still be written.
    const fs::path blocked = _dir.path() / "blocked" / "Controls.json";
    fs::create_directories(blocked);  // a folder where the file goes
    EXPECT_FALSE(ControlsFile::Save(blocked.string(), PlayersControls()));
    EXPECT_NE(Log().find("Controls.json not saved"), std::string::npos) << Log();
    // The failed save must not clear away what stood in its path.
    EXPECT_TRUE(fs::is_directory(blocked));
}

}  // namespace
}  // namespace floe::test
