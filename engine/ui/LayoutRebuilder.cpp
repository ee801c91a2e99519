#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Component.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

namespace {

bool Live(const Component* c) {
    return c->isActiveAndEnabled() && !c->isDestroyed();
}

// Whether anything below (or at) the object takes part in layout; most of a canvas does not.
bool HasLayout(const SceneObject* o) {
    for (const auto& c : o->components())
        if (ComponentKinds::Is(*c, ComponentKinds::kLayoutController) && Live(c.get())) return true;
    for (const SceneObject* child : o->children())
        if (child->activeInHierarchy() && HasLayout(child)) return true;
    return false;
}

void Calculate(SceneObject* o, bool horizontal) {
    if (!o->activeInHierarchy() || !o->rectTransform()) return;
    for (SceneObject* child : o->children())
        Calculate(child, horizontal);
    for (const auto& c : o->components()) {
        if (!ComponentKinds::Is(*c, ComponentKinds::kLayoutElement) || !Live(c.get())) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        if (horizontal) {
            e->CalculateLayoutInputHorizontal();
        } else {
            e->CalculateLayoutInputVertical();
        }
    }
}

void Control(SceneObject* o, bool horizontal) {
    if (!o->activeInHierarchy() || !o->rectTransform()) return;
    auto run = [&](bool selfControllers) {
        for (const auto& c : o->components()) {
            uint16_t kinds = ComponentKinds::Of(*c);
            if (!(kinds & ComponentKinds::kLayoutController) || !Live(c.get())) continue;
            if (((kinds & ComponentKinds::kLayoutSelfController) != 0) != selfControllers) continue;
            auto* ctl = dynamic_cast<ILayoutController*>(c.get());
            if (!ctl) continue;
            if (horizontal) {
                ctl->SetLayoutHorizontal();
            } else {
                ctl->SetLayoutVertical();
            }
        }
    };
    run(true);
    run(false);
    for (SceneObject* child : o->children())
        Control(child, horizontal);
}

}  // namespace

void LayoutRebuilder::RebuildTree(RectTransform& root) {
    SceneObject* o = root.sceneObject();
    if (!HasLayout(o)) return;
    Calculate(o, true);
    Control(o, true);
    Calculate(o, false);
    Control(o, false);
}

}  // namespace engine
