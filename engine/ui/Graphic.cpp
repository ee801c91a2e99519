#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace engine {

Affine2 CanvasDrawContext::LocalToDevice(const RectTransform& rect) const {
    Affine2 m;
    m.origin = ToDevice(rect.TransformPoint({0, 0, 0}));
    m.ax = ToDevice(rect.TransformPoint({1, 0, 0})) - m.origin;
    m.ay = ToDevice(rect.TransformPoint({0, 1, 0})) - m.origin;
    return m;
}

bool CanvasDrawContext::Visible(Rect b) const {
    if (clips.empty()) return true;
    const Rect& c = clips.back();
    return b.x <= c.x + c.width && b.x + b.width >= c.x && b.y <= c.y + c.height && b.y + b.height >= c.y;
}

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
