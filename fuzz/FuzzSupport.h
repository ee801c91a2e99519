#pragma once
// What every fuzz target shares: a quiet engine, a private data folder that lives as long as the process,
// and a check that stops the run with a readable reason (libFuzzer keeps the input that caused it).

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace floe::fuzz {

class FuzzSupport {
  public:
    // An engine made once per process, with the engine's stderr echo off so a long run is not drowned in
    // the warnings that bad inputs are meant to cause.
    static engine::Engine& Engine();
    // A fresh folder under the temporary folder, removed when the process exits normally.
    static const std::string& DataFolder();
    // Aborts with `what` (and the first bytes of `input`) when `ok` is false.
    static void Check(bool ok, std::string_view what, std::string_view input = {});
    // Writes `text` to `path` whole, or aborts: a harness that cannot write its own input is broken.
    static void WriteFile(const std::string& path, std::string_view text);
    static std::string ReadFile(const std::string& path);
};

}  // namespace floe::fuzz
