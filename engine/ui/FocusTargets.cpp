#include "engine/ui/FocusTargets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SelectionScope.h"

namespace engine {

namespace {

// Centres this close in height read as one row, left to right, for Tab.
constexpr float kReadingRow = 8;
constexpr int kMaxDepth = 48;

Vector2 DirectionVector(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Up:
            return {0, 1};
        case MoveDirection::Down:
            return {0, -1};
    }
    return {};
}

}  // namespace

// The root canvas the object is drawn by, or nullptr.
Canvas* FocusTargets::RootCanvas(const SceneObject* object) {
    Canvas* root = nullptr;
    for (const SceneObject* o = object; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    return root;
}

// Whether `a` is drawn after (over) `b` on one canvas: later in hierarchy order.
bool FocusTargets::DrawnAfter(const SceneObject* a, const SceneObject* b) {
    const SceneObject* pathA[kMaxDepth];
    const SceneObject* pathB[kMaxDepth];
    int na = 0, nb = 0;
    for (const SceneObject* o = a; o && na < kMaxDepth; o = o->parent())
        pathA[na++] = o;
    for (const SceneObject* o = b; o && nb < kMaxDepth; o = o->parent())
        pathB[nb++] = o;
    // Walk down from the roots while the paths agree.
    int i = na - 1, j = nb - 1;
    while (i >= 0 && j >= 0 && pathA[i] == pathB[j])
        --i, --j;
    if (i < 0) return false;  // a is b or above it: b, its child, is drawn after
    if (j < 0) return true;
    return pathA[i]->GetSiblingIndex() > pathB[j]->GetSiblingIndex();
}

// Reading order: rows from the top, then left to right.
bool FocusTargets::ReadsBefore(const Rect& a, const Rect& b) {
    long rowA = std::lround(-a.center().y / kReadingRow), rowB = std::lround(-b.center().y / kReadingRow);
    if (rowA != rowB) return rowA < rowB;
    return a.center().x < b.center().x;
}

// ---- what keys can reach ---------------------------------------------------------------------------------

Rect FocusTargets::ViewBox(const SceneObject& object) {
    const RectTransform* rt = object.rectTransform();
    if (!rt) return {};
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool FocusTargets::Navigable(const Selectable& selectable) {
    if (!selectable.navigable() || !selectable.IsInteractable()) return false;
    const SceneObject* object = selectable.sceneObject();
    if (object->isDestroyed() || !object->activeInHierarchy()) return false;
    // A panel scaled down to nothing is hidden as surely as one moved off screen (and an easing that
    // overshoots turns it inside out on its way there).
    Vector3 scale = object->transform().lossyScale();
    if (scale.x <= 0 || scale.y <= 0) return false;
    Rect box = ViewBox(*object);
    if (box.width < 1 || box.height < 1) return false;
    Vector2 centre = box.center();
    if (!Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))
             .Contains(centre))
        return false;
    Canvas* canvas = RootCanvas(object);
    if (!canvas || canvas->renderMode() != Canvas::RenderMode::ScreenSpaceOverlay) return false;
    for (const SceneObject* o = object->parent(); o; o = o->parent())
        if (const RectMask2D* mask = o->GetComponent<RectMask2D>();
            mask && mask->isActiveAndEnabled() && !mask->ContainsWorldPoint(centre))
            return false;
    return true;
}

void FocusTargets::Controls(const SelectionScope& scope, std::vector<Selectable*>& out, bool ownOnly,
                            bool firstOnly) {
    out.clear();
    // Depth first without recursion; the stack is small and on the C++ stack.
    const SceneObject* stack[256];
    int top = 0;
    auto walk = [&](const SceneObject* root) {
        stack[top++] = root;
        while (top > 0) {
            const SceneObject* o = stack[--top];
            if (!o->activeInHierarchy() || o->isDestroyed()) continue;
            // Nothing below a panel scaled down to nothing shows (a hidden screen).
            if (Vector3 k = o->transform().localScale(); k.x == 0 || k.y == 0) continue;
            if (o != root)
                if (const SelectionScope* inner = o->GetComponent<SelectionScope>();
                    inner && inner->isActiveAndEnabled())
                    continue;  // a scope of its own
            if (Selectable* s = o->GetComponent<Selectable>(); s && Navigable(*s)) {
                out.push_back(s);
                if (firstOnly) return;
            }
            const auto& children = o->children();
            for (size_t i = children.size(); i-- > 0;)
                if (top < 256) stack[top++] = children[i];
        }
    };
    walk(scope.sceneObject());
    if (firstOnly && !out.empty()) return;
    if (!ownOnly)
        for (const SceneObject* shared : scope.sharedControls())
            walk(shared);
}

Selectable* FocusTargets::FindInDirection(const SelectionScope& scope, const SceneObject& from,
                                          MoveDirection d) {
    std::vector<Selectable*> controls;
    Controls(scope, controls);
    Rect box = ViewBox(from);
    Vector2 dir = DirectionVector(d);
    // From the edge the move leaves by, so that a wide control's neighbours on either side count.
    Vector2 origin = box.center() + Vector2{dir.x * box.width * 0.5f, dir.y * box.height * 0.5f};
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : controls) {
        if (s->sceneObject() == &from) continue;
        Rect target = ViewBox(*s->sceneObject());
        Vector2 v = target.center() - origin;
        float along = v.x * dir.x + v.y * dir.y;
        if (along <= 0) continue;
        // Straighter ahead and nearer wins; near by the control's closest edge, so that a wide button
        // right below a small switch at its side is not passed over for one further down.
        Vector2 closest{std::clamp(origin.x, target.x, target.x + target.width),
                        std::clamp(origin.y, target.y, target.y + target.height)};
        float gap = std::sqrt((closest - origin).SqrMagnitude()) + 1;
        float score = along / (std::sqrt(v.SqrMagnitude()) * gap);
        if (score > bestScore) bestScore = score, best = s;
    }
    return best;
}

}  // namespace engine
