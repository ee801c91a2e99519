#include "engine/ui/ComponentKinds.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

uint16_t ComponentKinds::Find(const Component& c) {
    uint16_t k = kKnown;
    if (dynamic_cast<const Graphic*>(&c)) k |= kGraphic;
    if (dynamic_cast<const RectMask2D*>(&c)) k |= kMask;
    if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
    if (dynamic_cast<const ILayoutElement*>(&c)) k |= kLayoutElement;
    if (dynamic_cast<const ILayoutController*>(&c)) k |= kLayoutController;
    if (dynamic_cast<const ILayoutSelfController*>(&c)) k |= kLayoutSelfController;
    c.SetCachedKinds(k);
    return k;
}

}  // namespace engine
