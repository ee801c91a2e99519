#pragma once
// The ordered list of named sorting layers world renderers draw in: everything on an earlier layer is
// drawn before (under) everything on a later one, whatever its order in layer.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
  public:
    // Background, Ice, Default, Characters, Effects, WorldUI.
    static const std::vector<std::string>& names();
    // Replaces the list (a scene with its own layers); it must hold "Default".
    static void Set(std::vector<std::string> names);
    // Position of the layer in the list; an unknown name is logged once and sorts as "Default".
    static int IndexOf(std::string_view name);
    static void ResetToDefault();
};

}  // namespace engine
