#pragma once
// Makes its toggles choose one: turning one on turns the others off. Unless switching off is allowed,
// the one that is on cannot be turned off by tapping it.

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
  public:
    struct Def {
        bool allowSwitchOff = false;
    };
    ToggleGroup() : ToggleGroup(Def{}) {}
    explicit ToggleGroup(const Def& def) : _allowSwitchOff(def.allowSwitchOff) {}
    ~ToggleGroup() override;

    bool allowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    bool AnyTogglesOn() const { return ActiveCount() > 0; }
    int ActiveCount() const;
    const std::vector<Toggle*>& toggles() const { return _toggles; }

    // Used by Toggle.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify);

  private:
    bool _allowSwitchOff;
    std::vector<Toggle*> _toggles;
};

}  // namespace engine
