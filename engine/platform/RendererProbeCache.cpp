#include "engine/platform/RendererProbeCache.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace engine {

bool RendererProbeCache::RemembersSoftwareGl(const std::string& path, const std::string& videoDriver,
                                             int64_t now) {
    if (path.empty() || !FileIO::Exists(path)) return false;
    std::string error;
    std::optional<std::string> text = FileIO::ReadText(path, &error);
    if (!text) {
        Log::Warning("Renderer probe file " + path + " could not be read (" + error + "); probing again");
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("videoDriver") || !j["videoDriver"].is_string() ||
        !j.contains("softwareGl") || !j["softwareGl"].is_boolean() || !j.contains("probedAt") ||
        !j["probedAt"].is_number_integer()) {
        Log::Warning("Renderer probe file " + path + " is damaged; probing again");
        return false;
    }
    int64_t probedAt = j["probedAt"].get<int64_t>();
    // A clock set back counts as old: probe rather than trust a date from the future.
    bool fresh = probedAt <= now && now - probedAt <= kMaxAgeSeconds;
    return fresh && j["softwareGl"].get<bool>() && j["videoDriver"].get<std::string>() == videoDriver;
}

bool RendererProbeCache::RememberSoftwareGl(const std::string& path, const std::string& videoDriver,
                                            int64_t now) {
    if (path.empty()) return false;
    nlohmann::json j = {{"videoDriver", videoDriver}, {"softwareGl", true}, {"probedAt", now}};
    FileResult r = FileIO::WriteTextAtomically(path, j.dump(2) + "\n");
    if (!r.ok) Log::Warning("Renderer probe file " + path + " could not be written: " + r.error);
    return r.ok;
}

}  // namespace engine
