#include "engine/ui/RectMask2D.h"

#include "engine/core/RectTransform.h"

namespace engine {

bool RectMask2D::ContainsWorldPoint(Vector2 worldPoint) const {
    const RectTransform* rt = rectTransform();
    return !rt || rt->ContainsWorldPoint(worldPoint);
}

}  // namespace engine
