#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

VerticalLayoutGroup::VerticalLayoutGroup(const Def& def) : HorizontalOrVerticalLayoutGroup(def, true) {}

}  // namespace engine
