#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"

namespace engine {

void Graphic::SetColor(Color color) {
    if (color == _color) return;
    _color = color;
    OnColorChanged();
}

void Graphic::SetAlpha(float alpha) {
    Color c = _color;
    c.a = alpha;
    SetColor(c);
}

Canvas* Graphic::canvas() const {
    // GetComponent<Canvas> up the parents, without a type check on every component on the way (labels
    // ask this each time they measure).
    Canvas* root = nullptr;
    for (SceneObject* o = sceneObject(); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (!c->isDestroyed() && ComponentKinds::Is(*c, ComponentKinds::kCanvas)) {
                root = static_cast<Canvas*>(c.get());
                break;
            }
        }
    }
    return root;
}

bool Graphic::HitTest(Vector2 worldPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(worldPoint);
}

}  // namespace engine
