#pragma once
// Designer overrides of the sizes an object asks of its layout group, or a request to be left out of it.
// Negative values leave the size to the object's other components.

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class LayoutElement final : public Component, public ILayoutElement, public ILayoutIgnorer {
  public:
    struct Def {
        bool ignoreLayout = false;
        float minWidth = -1, minHeight = -1;
        float preferredWidth = -1, preferredHeight = -1;
        float flexibleWidth = -1, flexibleHeight = -1;
        int layoutPriority = 1;
    };
    LayoutElement() : LayoutElement(Def{}) {}
    explicit LayoutElement(const Def& def) : _def(def) {}

    bool ignoreLayout() const override { return _def.ignoreLayout; }
    void SetIgnoreLayout(bool ignore) {
        _def.ignoreLayout = ignore;
        MarkLayoutDirty();
    }
    float minWidth() const override { return _def.minWidth; }
    float minHeight() const override { return _def.minHeight; }
    float preferredWidth() const override { return _def.preferredWidth; }
    float preferredHeight() const override { return _def.preferredHeight; }
    float flexibleWidth() const override { return _def.flexibleWidth; }
    float flexibleHeight() const override { return _def.flexibleHeight; }
    int layoutPriority() const override { return _def.layoutPriority; }
    void SetPreferredSize(float width, float height) {
        _def.preferredWidth = width, _def.preferredHeight = height;
        MarkLayoutDirty();
    }

  private:
    Def _def;
};

}  // namespace engine
