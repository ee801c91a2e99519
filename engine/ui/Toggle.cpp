#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

Toggle::Toggle(const Def& def) : Selectable(def), _isOn(def.isOn), _graphic(def.graphic) {
    SetGroup(def.group);
}

Toggle::~Toggle() {
    if (_group) _group->UnregisterToggle(this);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == _group) return;
    if (_group) _group->UnregisterToggle(this);
    _group = group;
    if (_group) {
        _group->RegisterToggle(this);
        if (_isOn) _group->NotifyToggleOn(this, false);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    // In a group that needs one on, the one that is on stays on.
    if (!on && _group && !_group->allowSwitchOff() && _group->ActiveCount() <= 1) return;
    _isOn = on;
    ShowGraphic();
    if (_isOn && _group) _group->NotifyToggleOn(this, notify);
    if (notify) _onValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic() {
    if (_graphic) _graphic->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace engine
