/*
 * Keeps a padded frame image fitted round the control that holds the shown focus. In each late
 * update it asks the navigator for that control, measures it in the parent's space, then moves,
 * resizes and tints its own image. When a needed piece is absent it hides instead, which also
 * drops the stored target.
 */
#include "engine/ui/FocusMark.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace engine {

void FocusMark::Awake() {
    _ring = GetComponent<Image>();
    if (_ring) _ringColor = _ring->color();
    if (_ring) _ring->SetRaycastTarget(false);
    Hide();
}

void FocusMark::Hide() {
    _target = nullptr;
    if (_ring && _ring->enabled()) _ring->SetEnabled(false);
}

void FocusMark::LateUpdate() {
    const EventSystem* events = EventSystem::current();
    SceneObject* target = events ? events->navigator().markTarget(*events) : nullptr;
    SceneObject* parent = sceneObject()->parent();
    RectTransform* rt = rectTransform();
    if (!target || !_ring || !parent || !parent->rectTransform() || !rt || !target->rectTransform()) {
        Hide();
        return;
    }
    // The control's corners, in the parent's own units.
    Vector3 corners[4];
    target->rectTransform()->GetWorldCorners(corners);
    const RectTransform& into = *parent->rectTransform();
    // Both extremes start from a real corner, so a control far from the origin does not stretch
    // the box to zero.
    Vector2 lo = into.InverseTransformPoint(corners[0]).xy(), hi = lo;
    for (const Vector3& c : corners) {
        Vector2 p = into.InverseTransformPoint(c).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Rect box = into.rect();
    Vector2 size = hi - lo + Vector2{2 * _padding, 2 * _padding};
    // With both anchors at zero, positions count from the parent's lower-left corner. If the
    // parent's box starts at (-960, -540), a control centred on (0, 0) is placed at (960, 540).
    Vector2 place = (lo + hi) * 0.5f - box.min();
    if (rt->anchorMin() != Vector2{0, 0} || rt->anchorMax() != Vector2{0, 0}) rt->SetAnchors({0, 0}, {0, 0});
    if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    if (rt->anchoredPosition() != place) rt->SetAnchoredPosition(place);
    if (parent->children().back() != sceneObject()) sceneObject()->SetAsLastSibling();
    _target = target;
    const InputField* field = target->GetComponent<InputField>();
    Color tint = field && field->isPadEditing() ? _editingTint : _ringColor;
    if (_ring->color() != tint) _ring->SetColor(tint);
    if (!_ring->enabled()) _ring->SetEnabled(true);
}

}  // namespace engine
