#include "engine/platform/RendererProbeCache.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace engine {

std::optional<bool> RendererProbeCache::RecallSoftwareGl(const std::string& path,
                                                         const std::string& videoDriver, int64_t now) {
    if (path.empty() || !FileIO::Exists(path)) return std::nullopt;
    std::string error;
    std::optional<std::string> text = FileIO::ReadText(path, &error);
    if (!text) {
        Log::Warning("Renderer probe file " + path + " could not be read (" + error + "); probing again");
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("videoDriver") || !j["videoDriver"].is_string() ||
        !j.contains("softwareGl") || !j["softwareGl"].is_boolean() || !j.contains("probedAt") ||
        !j["probedAt"].is_number_integer()) {
        Log::Warning("Renderer probe file " + path + " is damaged; probing again");
        return std::nullopt;
    }
    int64_t probedAt = j["probedAt"].get<int64_t>();
    // A clock set back counts as old: probe rather than trust a date from the future.
    bool fresh = probedAt <= now && now - probedAt <= kMaxAgeSeconds;
    if (!fresh || j["videoDriver"].get<std::string>() != videoDriver) return std::nullopt;
    return j["softwareGl"].get<bool>();
}

bool RendererProbeCache::Remember(const std::string& path, const std::string& videoDriver, bool softwareGl,
                                  int64_t now) {
    if (path.empty()) return false;
    nlohmann::json j = {{"videoDriver", videoDriver}, {"softwareGl", softwareGl}, {"probedAt", now}};
    FileResult r = FileIO::WriteTextAtomically(path, j.dump(2) + "\n");
    if (!r.ok) Log::Warning("Renderer probe file " + path + " could not be written: " + r.error);
    return r.ok;
}

}  // namespace engine
