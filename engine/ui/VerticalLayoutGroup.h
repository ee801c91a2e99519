#pragma once
// Lays its children out in one column, top to bottom (see HorizontalOrVerticalLayoutGroup).

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : VerticalLayoutGroup(Def{}) {}
    explicit VerticalLayoutGroup(const Def& def);
};

}  // namespace engine
