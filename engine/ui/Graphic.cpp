#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"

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
    Canvas* root = nullptr;
    for (SceneObject* o = sceneObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

bool Graphic::HitTest(Vector2 worldPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(worldPoint);
}

}  // namespace engine
