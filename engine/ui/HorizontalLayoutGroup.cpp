#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {

HorizontalLayoutGroup::HorizontalLayoutGroup(const Def& def) : HorizontalOrVerticalLayoutGroup(def, false) {}

}  // namespace engine
