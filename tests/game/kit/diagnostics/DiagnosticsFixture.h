#pragma once
// A fresh engine whose persistent data folder is a temporary folder, with helpers to read Debug.dat.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/kit/diagnostics/DebugFile.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

class DiagnosticsFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _previousDataPath = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(_dir.str());
        engine::Log::SetEchoToStderr(false);  // the exceptions these tests raise on purpose
        Debug::ResetErrorCount();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Log::SetEchoToStderr(true);
        engine::Application::SetPersistentDataPath(_previousDataPath);
    }

    std::filesystem::path LogPath() const { return _dir.path() / "Debug.dat"; }

    // The file's lines without their line breaks.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile(LogPath()));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The text after the level marker of each line.
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const std::string& line : Lines()) {
            const size_t marker = line.find(" - Log");
            const size_t colon = line.find(": ", marker == std::string::npos ? 0 : marker);
            messages.push_back(
                marker == std::string::npos || colon == std::string::npos ? line : line.substr(colon + 2));
        }
        return messages;
    }

    DebugFile* AddDebugFile(int maxMessages = 15, const char* name = "Debug") {
        return engine::SceneObject::Create(name)->AddComponent<DebugFile>(DebugFile::Def{maxMessages});
    }

    TempDir _dir;

  private:
    std::string _previousDataPath;
};

}  // namespace floe::test
