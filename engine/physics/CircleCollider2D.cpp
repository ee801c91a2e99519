#include "engine/physics/CircleCollider2D.h"

namespace engine {

CircleCollider2D::CircleCollider2D() : CircleCollider2D(Def{}) {}

CircleCollider2D::CircleCollider2D(const Def& def)
    : Collider2D({def.offset, def.isTrigger, def.density, def.friction, def.bounciness}),
      _radius(def.radius) {}

}  // namespace engine
