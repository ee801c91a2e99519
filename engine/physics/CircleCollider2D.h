#pragma once
// A circle collider: the walkers, snowballs and drops of the arena.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  public:
    struct Def {
        // Units, before the object's scale (the larger of its x and y scale applies).
        float radius = 0.5f;
        Vector2 offset{};
        bool isTrigger = false;
        // Mass per square unit, for bodies that take their mass from their colliders.
        float density = 1.0f;
        float friction = 0.4f;
        float bounciness = 0.0f;
    };

    CircleCollider2D();
    explicit CircleCollider2D(const Def& def);

    float radius() const { return _radius; }

  protected:
    ShapeDesc shapeDesc() const override { return {ShapeKind::Circle, {_radius, _radius}}; }

  private:
    float _radius;
};

}  // namespace engine
