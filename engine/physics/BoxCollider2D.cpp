#include "engine/physics/BoxCollider2D.h"

namespace engine {

BoxCollider2D::BoxCollider2D() : BoxCollider2D(Def{}) {}

BoxCollider2D::BoxCollider2D(const Def& def)
    : Collider2D({def.offset, def.isTrigger, def.density, def.friction, def.bounciness}), _size(def.size) {}

void BoxCollider2D::SetSize(Vector2 size) {
    if (size == _size) return;
    _size = size;
    RefreshShape();
}

}  // namespace engine
