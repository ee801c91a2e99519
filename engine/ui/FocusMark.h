#pragma once
// The ring around the control that keys and pads have focused. It sits on an object with an Image (the
// ring's picture) under a screen canvas, shows only while the focus shows (FocusNavigator: a key or pad
// button was used since the last pointer), and follows the control each frame after the tweens, so it
// stays round a button that pulses or a panel that slides. It is kept the canvas's last child, drawn over
// everything on it, opened lists too.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Image;

class FocusMark final : public Component {
  public:
    struct Def {
        float padding = 12;  // canvas units between the control's edge and the ring's
        // The ring's tint round a number field being stepped by pad, so the player sees up and down
        // now change the number rather than the focus.
        Color editingTint = Color::FromRgb(0xFFC53D);
    };
    FocusMark() : FocusMark(Def{}) {}
    explicit FocusMark(const Def& def) : _padding(def.padding), _editingTint(def.editingTint) {}

    float padding() const { return _padding; }
    // The control the ring is round now; nullptr while it is hidden.
    SceneObject* target() const { return _target; }

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    void Hide();

    float _padding;
    Color _editingTint;
    Color _ringColor;
    Image* _ring = nullptr;
    SceneObject* _target = nullptr;
};

}  // namespace engine
