/*
 * Checks how DebugException turns an exception reported through engine::Log into two entries, the
 * message and the first frame of its trace. MakeLogger puts the logger on one object with a
 * DebugFile and, on request, a RecordingScreen, and the tests read back what these received.
 * Exceptions come in either directly through Log::Exception or from a component that throws during
 * a tick. The later tests cover when the logger listens: this is settled as it wakes and ends when
 * it is destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/kit/diagnostics/DebugException.h"
#include "tests/game/kit/diagnostics/DiagnosticsFixture.h"

namespace floe {
namespace {

namespace fs = std::filesystem;
using test::DiagnosticsFixture;

// Stands where the on-screen log goes, to see what the exception logger hands it.
class RecordingScreen final : public engine::Component, public DebugScreenSink {
  public:
    // Copies the text, because a view may point at memory that lives only for the call.
    void LogException(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

class Thrower final : public engine::Component {
  protected:
    // The engine is expected to catch this and report it as an exception, with what() as the
    // message.
    void Update() override { throw std::runtime_error("snowball hit nothing"); }
};

class DebugExceptionTest : public DiagnosticsFixture {
  protected:
    // The one debug scene object: file log first, then the optional screen, then the exception logger.
    DebugException* MakeLogger(bool withScreen = false, bool enabled = true) {
        _object = engine::SceneObject::Create("Debug");
        _file = _object->AddComponent<DebugFile>(DebugFile::Def{});
        if (withScreen) _screen = _object->AddComponent<RecordingScreen>();
        // The scope ends when MakeLogger returns, so SetEnabled has already run when the logger
        // wakes. The companions are added before it opens.
        engine::Engine::ConstructionScope scope;  // lets the test disable it before it wakes
        DebugException* logger = _object->AddComponent<DebugException>();
        logger->SetEnabled(enabled);
        return logger;
    }

    // Set by MakeLogger; _screen stays null unless a screen was asked for, so only tests that did
    // so may read it.
    engine::SceneObject* _object = nullptr;
    DebugFile* _file = nullptr;
    RecordingScreen* _screen = nullptr;
};

TEST_F(DebugExceptionTest, WritesTheMessageAndTheFirstFrameOfTheTrace) {
    struct Case {
        const char* trace;
        const char* written;
    };
    // The trace is cut just after its first ")". In the first row that is position 10, so 11
    // characters remain, without the location and the second frame.
    const Case cases[] = {
        {"Game.Foo () (at Game:10)\nGame.Bar ()", "Game.Foo ()"},
        {"no parenthesis at all", "no parenthesis at all"},
        {") first", ") first"},  // a ")" at position 0 cuts nothing
        {"", ""},
    };
    MakeLogger();
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        engine::Log::Exception("boom", c.trace);
        expected.push_back("boom");
        expected.push_back(c.written);
    }
    EXPECT_EQ(Messages(), expected);
    for (const std::string& line : Lines())
        EXPECT_NE(line.find(" - LogException: "), std::string::npos) << line;
    // Four exceptions with two entries each: the trace line counts as an error of its own.
    EXPECT_EQ(Debug::ErrorCount(), 8);
}

TEST_F(DebugExceptionTest, OtherLogKindsDoNotReachTheFile) {
    MakeLogger();
    engine::Log::Info("info");
    engine::Log::Warning("warning");
    engine::Log::Error("error");
    // The file is created by its first entry, so its absence shows that nothing was written.
    EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(DebugExceptionTest, AnExceptionInAComponentHookIsLogged) {
    MakeLogger();
    engine::SceneObject::Create("Penguin")->AddComponent<Thrower>();
    Tick();
    const auto messages = Messages();
    // One tick runs Update once, which gives one exception and so exactly two entries.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "snowball hit nothing");
    EXPECT_NE(messages[1].find("Update ()"), std::string::npos) << messages[1];
    // The frame ends in ")" because of the same cut.
    EXPECT_EQ(messages[1].back(), ')') << messages[1];
}

TEST_F(DebugExceptionTest, TheOnScreenLogGetsTheSameTwoLines) {
    MakeLogger(true);
    engine::Log::Exception("boom", "Game.Foo () (at Game:10)");
    EXPECT_EQ(_screen->lines, (std::vector<std::string>{"boom", "Game.Foo ()"}));
}

TEST_F(DebugExceptionTest, ALoggerDisabledAtCreationNeverListens) {
    DebugException* logger = MakeLogger(true, false);
    EXPECT_FALSE(logger->subscribed());
    // Enabling it later does not make up for the missed subscription, so neither companion
    // receives anything.
    logger->SetEnabled(true);
    engine::Log::Exception("boom", "Game.Foo ()");
    EXPECT_FALSE(fs::exists(LogPath()));
    EXPECT_TRUE(_screen->lines.empty());
}

TEST_F(DebugExceptionTest, ADestroyedLoggerStopsListening) {
    DebugException* logger = MakeLogger();
    engine::Component::Destroy(logger);
    // The tick lets the destruction finish, so the exception must come after it.
    Tick();
    engine::Log::Exception("boom", "Game.Foo ()");  // must not reach a freed component
    EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(DebugExceptionTest, ACompanionDestroyedOnItsOwnIsNoLongerUsed) {
    MakeLogger(true);
    engine::Component::Destroy(_file);
    engine::Component::Destroy(_screen);
    Tick();
    // The logger itself is still alive here, so it must notice that both companions are gone
    // before it hands anything on.
    EXPECT_NO_THROW(engine::Log::Exception("boom", "Game.Foo ()"));
    EXPECT_FALSE(fs::exists(LogPath()));
}

}  // namespace
}  // namespace floe
