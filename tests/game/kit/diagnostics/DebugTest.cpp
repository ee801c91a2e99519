/*
 * Exercises the static logging facade, which passes messages of various types to a debug file
 * component in the scene and counts errors. The facade looks that component up and stays bound to
 * it, so the tests cover the cases where the binding is absent, destroyed in mid-run, or left over
 * from an earlier engine. Results are read back from the log file in the temporary data folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/kit/diagnostics/DiagnosticsFixture.h"

namespace floe {
namespace {

namespace fs = std::filesystem;
using test::DiagnosticsFixture;

using DebugTest = DiagnosticsFixture;

// Has no stream operator, so the facade must log its underlying number, 3.
enum class Shade { Light = 3 };

TEST_F(DebugTest, EveryLevelWithOrWithoutContextWritesThroughTheScenesDebugFile) {
    AddDebugFile();
    // The context may be a value, a pointer or a string; none of them shows up in the written
    // line.
    const int context = 7;
    Debug::Log("plain");
    Debug::Log(std::string("plain with context"), context);
    Debug::LogWarning(42);
    Debug::LogWarning(2.5f, &context);
    Debug::LogError("error");
    Debug::LogError(true, "context");
    Debug::Log(static_cast<const char*>(nullptr));
    Debug::Log(Shade::Light);
    const std::vector<std::string> expected = {
        " - Log: plain",      " - Log: plain with context", " - LogWarning: 42", " - LogWarning: 2.5",
        " - LogError: error", " - LogError: true",          " - Log: ",          " - Log: 3",
    };
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the end of each line is compared, since text of varying content may precede the
        // level marker. The length check comes first because the unsigned subtraction below would
        // wrap on a shorter line.
        ASSERT_GE(lines[i].size(), expected[i].size());
        EXPECT_EQ(lines[i].substr(lines[i].size() - expected[i].size()), expected[i]) << lines[i];
    }
    EXPECT_EQ(Debug::ErrorCount(), 2);
}

TEST_F(DebugTest, MessagesWithoutADebugFileOrOutsidePlayAreDropped) {
    // With no component to write to, the error is not counted either.
    Debug::LogError("nobody listens");
    EXPECT_FALSE(fs::exists(LogPath()));
    EXPECT_EQ(Debug::ErrorCount(), 0);

    AddDebugFile();
    engine::Application::SetPlaying(false);
    Debug::Log("editor tooling");
    engine::Application::SetPlaying(true);
    // The file appears with the first written message, so adding the component alone leaves no
    // file behind.
    EXPECT_FALSE(fs::exists(LogPath()));

    Debug::Log("playing");  // the DebugFile made after the first search is found now
    EXPECT_EQ(Messages(), std::vector<std::string>{"playing"});
}

TEST_F(DebugTest, TheFacadeFindsTheNextDebugFileOnceTheBoundOneIsDestroyed) {
    DebugFile* first = AddDebugFile(15, "First");
    Debug::Log("one");
    engine::SceneObject::Destroy(first->sceneObject());
    Debug::Log("queued");  // objects go away at the end of the frame, so this one is still written
    Tick();                // the component is freed now; the facade must not touch it
    Debug::Log("after");
    AddDebugFile(15, "Second");
    Debug::Log("two");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"one", "queued", "two"}));
}

TEST_F(DebugTest, AFreshEngineDoesNotInheritTheOldBinding) {
    AddDebugFile();
    Debug::Log("old engine");
    // Destroys the old engine first; assigning the new one directly would construct it while the
    // old one was still alive. Both engines use the same path, and the first line must survive the
    // second component.
    _engine.reset();
    _engine = std::make_unique<engine::Engine>();
    Debug::Log("no file yet");
    AddDebugFile();
    Debug::Log("new engine");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"old engine", "new engine"}));
}

}  // namespace
}  // namespace floe
