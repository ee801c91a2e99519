#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

namespace {

template <class Get>
float Property(const RectTransform& rect, Get get, float fallback) {
    float value = fallback;
    int best = INT_MIN;
    for (const auto& c : rect.sceneObject()->components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !c->isActiveAndEnabled() || c->isDestroyed()) continue;
        int priority = e->layoutPriority();
        if (priority < best) continue;
        float v = get(*e);
        if (v < 0) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float pref = axis == 0 ? Property(
                                 rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                           : Property(
                                 rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.sceneObject()->components()) {
        auto* i = dynamic_cast<const ILayoutIgnorer*>(c.get());
        if (i && c->isActiveAndEnabled() && !c->isDestroyed() && i->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace engine
