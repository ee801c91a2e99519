#pragma once
// A control that does something when tapped: its onClick listeners run on a press and release over it
// (not when the press turned into a drag, and not while it is not interactable or is disabled).

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
  public:
    struct Def : Selectable::Def {};
    Button() : Button(Def{}) {}
    explicit Button(const Def& def) : Selectable(def) {}

    UIEvent<>& onClick() { return _onClick; }
    // Clicks it from code (the bot, a keyboard shortcut): the same rules as a tap.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;

  private:
    UIEvent<> _onClick;
};

}  // namespace engine
