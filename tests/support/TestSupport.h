#pragma once
// Shared pieces of the tests: a fresh engine per test ticking at a fixed step, a temporary data folder
// that is removed afterwards, and a random source that plays back chosen rolls.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace floe::test {

inline constexpr float kStep = 1.0f / 60.0f;

// Owns an Engine for the lifetime of a test and ticks it at a fixed step.
class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    void Tick(int frames = 1, float dt = kStep);
    // Ticks until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = kStep);

    std::unique_ptr<engine::Engine> _engine;
};

// A folder under the system temp folder, unique to the test, removed on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }
    std::string str() const { return _path.string(); }

  private:
    std::filesystem::path _path;
};

// Plays back the given rolls in order; past the end it returns 0 (float) and 0 (int), and counts draws.
class ScriptedRandom final : public engine::RandomSource {
  public:
    ScriptedRandom(std::deque<float> floats, std::deque<int> ints = {})
        : _floats(std::move(floats)), _ints(std::move(ints)) {}
    float FloatRoll() override;
    int IntRoll(int n) override;
    int floatDraws() const { return _floatDraws; }
    int intDraws() const { return _intDraws; }

  private:
    std::deque<float> _floats;
    std::deque<int> _ints;
    int _floatDraws = 0;
    int _intDraws = 0;
};

// Installs a ScriptedRandom for the scope and returns a pointer to it for draw counts.
class ScopedScriptedRandom {
  public:
    ScopedScriptedRandom(std::deque<float> floats, std::deque<int> ints = {});
    ~ScopedScriptedRandom();
    ScriptedRandom* operator->() const { return _source; }

  private:
    ScriptedRandom* _source;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);
// The names beside `target` that a write to it uses for its temporary file (`NAME.tmp...`).
std::vector<std::string> TemporariesOf(const std::filesystem::path& target);

}  // namespace floe::test
