#pragma once
// An axis-aligned (in the object's frame) box collider: the water around the floe, holes, igloos.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  public:
    struct Def {
        // Width and height in units, before the object's scale.
        Vector2 size{1, 1};
        Vector2 offset{};
        bool isTrigger = false;
        // Mass per square unit, for bodies that take their mass from their colliders.
        float density = 1.0f;
        float friction = 0.4f;
        float bounciness = 0.0f;
    };

    BoxCollider2D();
    explicit BoxCollider2D(const Def& def);

    Vector2 size() const { return _size; }
    void SetSize(Vector2 size);

  protected:
    ShapeDesc shapeDesc() const override { return {ShapeKind::Box, _size}; }

  private:
    Vector2 _size;
};

}  // namespace engine
