#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
const std::vector<std::string> kDefault = {"Background", "Ice",     "Default",
                                           "Characters", "Effects", "WorldUI"};
// The layers of one Engine: a new Engine starts with the game's default layers.
struct LayerList final : EngineModule {
    std::vector<std::string> names = kDefault;
};

std::vector<std::string>& List() {
    if (Engine* engine = Engine::Current()) return engine->Own<LayerList>().names;
    // No engine, nothing drawn: the default layers, whatever was set on them last.
    static std::vector<std::string> idle;
    idle = kDefault;
    return idle;
}
}  // namespace

const std::vector<std::string>& SortingLayers::names() {
    return List();
}

void SortingLayers::Set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.push_back("Default");
    List() = std::move(names);
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& l = List();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    // Process-wide: each unknown name is worth one warning per run, not one per engine.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        Log::Warning("Unknown sorting layer '" + std::string(name) + "'; drawing it as Default");
    return static_cast<int>(std::find(l.begin(), l.end(), "Default") - l.begin());
}

void SortingLayers::ResetToDefault() {
    List() = kDefault;
}

}  // namespace engine
