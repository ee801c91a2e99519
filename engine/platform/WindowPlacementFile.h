#pragma once
// The window's size and place as the player left them, kept in Window.json in the data folder:
// { "x": 100, "y": 40, "width": 450, "height": 800 } in points.

#include <optional>
#include <string>

#include "engine/platform/WindowPlacement.h"

namespace engine {

class WindowPlacementFile {
  public:
    // The remembered placement; nullopt when there is none or it cannot be used (logged, naming the
    // file and what is wrong; the game then opens at its own choice).
    static std::optional<WindowRect> Load(const std::string& path);
    // Written to a temporary file and renamed over the old one; false (logged) when that fails.
    static bool Save(const std::string& path, const WindowRect& rect);
};

}  // namespace engine
