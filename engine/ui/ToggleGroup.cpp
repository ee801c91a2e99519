#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

ToggleGroup::~ToggleGroup() {
    std::vector<Toggle*> toggles = _toggles;
    for (Toggle* t : toggles)
        t->SetGroup(nullptr);
}

int ToggleGroup::ActiveCount() const {
    return static_cast<int>(
        std::count_if(_toggles.begin(), _toggles.end(), [](Toggle* t) { return t->isOn(); }));
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end()) _toggles.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase(_toggles, toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Turned off one by one with the group's rule lifted, so the last one can go too.
    bool allow = _allowSwitchOff;
    _allowSwitchOff = true;
    std::vector<Toggle*> others = _toggles;
    for (Toggle* t : others) {
        if (t == toggle || !t->isOn()) continue;
        if (notify) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
    _allowSwitchOff = allow;
}

}  // namespace engine
