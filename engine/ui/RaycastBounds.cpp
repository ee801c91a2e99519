#include "engine/ui/RaycastBounds.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Graphic.h"

namespace engine::RaycastBounds {

namespace {

struct Box {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    bool unbounded = false;  // a corner was not a number: never pass the subtree over

    void Add(Vector3 p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            unbounded = true;
            return;
        }
        minX = std::fmin(minX, p.x), maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y), maxY = std::fmax(maxY, p.y);
    }
    void Add(const Rect& r) {
        if (r.width < 0) return;  // empty
        if (std::isinf(r.width)) {
            unbounded = true;
            return;
        }
        Add(Vector3{r.x, r.y});
        Add(Vector3{r.x + r.width, r.y + r.height});
    }
    Rect ToRect() const {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        if (unbounded) return {-FLT_MAX, -FLT_MAX, kInf, kInf};
        if (minX > maxX) return {0, 0, -1, -1};
        // The corners are mapped forward and the hit test maps the point back; the two roundings may
        // disagree by a few units in the last place on an edge.
        float far = std::fmax(std::fmax(std::fabs(minX), std::fabs(maxX)),
                              std::fmax(std::fabs(minY), std::fabs(maxY)));
        float slack = 1e-3f + 1e-4f * far;
        return {minX - slack, minY - slack, (maxX - minX) + 2 * slack, (maxY - minY) + 2 * slack};
    }
};

Rect BoundsOf(const SceneObject& o) {
    const Transform& t = o.transform();
    if (t.hitBoundsValid()) return t.hitBounds();
    // Kept bounds rely on every transform below being worked out (a marked one stops the marking walk).
    (void)t.position();
    Box box;
    if (const RectTransform* rt = o.rectTransform()) {
        for (const auto& c : o.components()) {
            if (!ComponentKinds::Is(*c, ComponentKinds::kGraphic) || c->isDestroyed()) continue;
            if (!static_cast<const Graphic*>(c.get())->raycastTarget()) continue;
            Vector3 corners[4];
            rt->GetWorldCorners(corners);
            for (const Vector3& p : corners)
                box.Add(p);
            break;  // one rectangle, however many graphics share it
        }
    }
    for (const SceneObject* child : o.children())
        box.Add(BoundsOf(*child));
    Rect r = box.ToRect();
    t.SetHitBounds(r);
    return r;
}

}  // namespace

bool MayHit(const SceneObject& object, Vector2 worldPoint) {
    Rect r = BoundsOf(object);
    return r.width >= 0 && r.Contains(worldPoint);
}

}  // namespace engine::RaycastBounds
