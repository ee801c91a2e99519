#pragma once
// The main loop of the game: data folder, random seed, window (or headless surface), engine with its
// platform and render modules, the first scene, frames until the command line's limit or quit, then
// the screenshot and the report.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <memory>
#include <string>
#include <vector>
#include "engine/core/Engine.h"

#include "app/CommandLine.h"

namespace engine {
class Engine;
class SceneManager;
}  // namespace engine

namespace floe {

struct HostSetup {
    // Registers the scenes (the game's, or a test's own).
    std::function<void(engine::SceneManager&)> registerScenes;
    std::string firstScene;
    // Makes the other subsystems' engine modules (physics, audio, HTTP) once the engine exists; the host
    // keeps them and destroys them, newest first, just before the engine.
    std::function<std::vector<std::unique_ptr<engine::EngineModule>>(engine::Engine&)> installModules;
    // Heap allocations so far (main() counts every malloc of the process), and whether the frame
    // just run is one the report's per-frame allocation figure measures.
    std::function<uint64_t()> allocationCount;
    std::function<bool()> measuredFrame;
    // What allocationCount counts ("malloc", "operator new"), for the report.
    std::string allocationLevel;
    // The name of the screen on top of the screen stack ("" while there is none), and how long a screen
    // stays on top before --screenshot-on takes it: past its show animation, before the bot taps on.
    std::function<std::string()> topScreen;
    double screenSettleSeconds = 0;
};

// The game as main() runs it: the game's scenes, first the loader.
// `allocationCount` may be empty (no counting).
HostSetup GameHostSetup(std::function<uint64_t()> allocationCount = {});

// Runs a whole session; returns the process exit status (2 for a bad value found before anything ran).
int RunHost(const CommandLineOptions& options, const HostSetup& setup);

}  // namespace floe
