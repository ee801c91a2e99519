#pragma once
// An on/off switch: a tap flips isOn, shows its graphic (the check mark) only while on, and tells its
// onValueChanged listeners. In a ToggleGroup, turning one on turns the others off.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    struct Def : Selectable::Def {
        bool isOn = true;
        Graphic* graphic = nullptr;  // shown while on
        ToggleGroup* group = nullptr;
    };
    Toggle() : Toggle(Def{}) {}
    explicit Toggle(const Def& def);
    ~Toggle() override;

    bool isOn() const { return _isOn; }
    // Tells the listeners when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return _graphic; }
    ToggleGroup* group() const { return _group; }
    void SetGroup(ToggleGroup* group);
    UIEvent<bool>& onValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;

  protected:
    void Awake() override;

  private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn;
    Graphic* _graphic;
    ToggleGroup* _group = nullptr;
    UIEvent<bool> _onValueChanged;
};

}  // namespace engine
