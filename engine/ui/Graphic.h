#pragma once
// Something a canvas draws (an image, a label) and that pointers can hit. Its colour is the designer's;
// the tint is the buttons' colour transition on top, multiplied in when drawn, so a pressed button
// darkens without losing its own colour.

#include "engine/core/Component.h"
#include "engine/ui/CanvasDrawContext.h"

namespace engine {

class Canvas;

class Graphic : public Component {
  public:
    struct Def {
        Color color = Color::White();
        // Whether pointers hit it. An invisible image with this set still catches taps.
        bool raycastTarget = true;
    };

    Color color() const { return _color; }
    void SetColor(Color color);
    // Changes only the alpha of the colour (fades).
    void SetAlpha(float alpha);
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) {
        if (target != _raycastTarget) {
            SceneObject::NoteUiChange();
            if (sceneObject()) sceneObject()->transform().InvalidateHitBounds();
        }
        _raycastTarget = target;
    }
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    // The colour it is drawn in: colour times tint.
    Color drawColor() const { return _color * _tint; }

    // The root canvas this graphic is drawn by (nullptr outside any canvas).
    Canvas* canvas() const;

    // Draws into the context; called by the canvas in hierarchy order.
    virtual void Draw(CanvasDrawContext& context) = 0;
    // Whether a point of the canvas's world space lies on the graphic (its rectangle).
    virtual bool HitTest(Vector2 worldPoint) const;

  protected:
    explicit Graphic(const Def& def) : _color(def.color), _raycastTarget(def.raycastTarget) {}
    virtual void OnColorChanged() {}

  private:
    Color _color;
    bool _raycastTarget;
    Color _tint = Color::White();
};

}  // namespace engine
