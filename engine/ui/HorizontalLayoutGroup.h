#pragma once
// Lays its children out in one row, left to right (see HorizontalOrVerticalLayoutGroup).

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalLayoutGroup(Def{}) {}
    explicit HorizontalLayoutGroup(const Def& def);
};

}  // namespace engine
