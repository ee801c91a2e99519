#pragma once
// The part all controls share: whether the player can use it, and the colour transition of its target
// graphic between normal, highlighted (pointer over it), pressed and disabled. The tint fades in real
// time, so controls respond the same while the game is paused.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct Def {
        bool interactable = true;
        Transition transition = Transition::ColorTint;
        ColorBlock colors;
        // The graphic the transition tints; the graphic on the same object when not set.
        Graphic* targetGraphic = nullptr;
        // Off: keys and pads never bring the focus here (a full-screen catcher of stray taps).
        bool navigable = true;
    };

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable and enabled on an active object: the player can use it now.
    bool IsInteractable() const { return _interactable && isActiveAndEnabled(); }
    bool navigable() const { return _navigable; }
    Transition transition() const { return _transition; }
    const ColorBlock& colors() const { return _colors; }
    Graphic* targetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Graphic* graphic);
    State currentState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

  protected:
    explicit Selectable(const Def& def);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Moves the tint to the colour of the current state, at once or by fading.
    void ApplyState(bool instant);

  private:
    bool _interactable;
    bool _navigable;
    Transition _transition;
    ColorBlock _colors;
    Graphic* _targetGraphic;
    bool _pointerInside = false;
    bool _pointerDown = false;
    Color _fadeFrom, _fadeTo;
    float _fadeTime = 0, _fadeLength = 0;
    bool _fading = false;
};

}  // namespace engine
