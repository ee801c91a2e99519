#include "engine/physics/CircleCollider2D.h"

namespace engine {

CircleCollider2D::CircleCollider2D() : CircleCollider2D(Def{}) {}

CircleCollider2D::CircleCollider2D(const Def& def)
    : Collider2D({def.offset, def.isTrigger, def.density, def.friction, def.bounciness}),
      _radius(def.radius) {}

void CircleCollider2D::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    RefreshShape();
}

}  // namespace engine
