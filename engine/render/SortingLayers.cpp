#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
const std::vector<std::string> kDefault = {"Background", "Ice",     "Default",
                                           "Characters", "Effects", "WorldUI"};
std::vector<std::string>& List() {
    static std::vector<std::string> list = kDefault;
    return list;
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
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        Log::Warning("Unknown sorting layer '" + std::string(name) + "'; drawing it as Default");
    return static_cast<int>(std::find(l.begin(), l.end(), "Default") - l.begin());
}

void SortingLayers::ResetToDefault() {
    List() = kDefault;
}

}  // namespace engine
