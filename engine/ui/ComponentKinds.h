#pragma once
// Which UI roles a component plays (a graphic, a mask, a canvas, a part of layout), found with one type
// check per component and kept on it: canvases walk their whole tree for layout, pointers and drawing,
// and most components there play none of the roles a given walk looks for.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class ComponentKinds {
  public:
    enum : uint16_t {
        kKnown = 1 << 0,
        kGraphic = 1 << 1,
        kMask = 1 << 2,  // RectMask2D
        kCanvas = 1 << 3,
        kLayoutElement = 1 << 4,
        kLayoutController = 1 << 5,
        kLayoutSelfController = 1 << 6,
    };
    static uint16_t Of(const Component& c) {
        uint16_t k = c.cachedKinds();
        return k ? k : Find(c);
    }
    static bool Is(const Component& c, uint16_t kind) { return (Of(c) & kind) != 0; }

  private:
    static uint16_t Find(const Component& c);
};

}  // namespace engine
