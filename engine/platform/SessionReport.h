#pragma once
// The summary written at exit with --report FILE.json. The host writes the frame figures; other
// subsystems add their own keys (runs, scores, coins, allocation counts) through a contributor that is
// called when the report is written.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class SessionReport {
  public:
    using Contributor = std::function<void(nlohmann::ordered_json& report)>;

    // Returns an id for RemoveContributor. Contributors run in the order they were added.
    static int AddContributor(Contributor contributor);
    static void RemoveContributor(int id);
    // Lets every contributor add to `report`; one that throws is logged and skipped.
    static void Contribute(nlohmann::ordered_json& report);
    // Writes the report through a temporary file; false (and a logged error) when it cannot.
    static bool Write(const std::string& path, const nlohmann::ordered_json& report);
};

}  // namespace engine
