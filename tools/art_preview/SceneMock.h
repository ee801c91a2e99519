#pragma once

#include <filesystem>

namespace floe::art {

// Puts the art together as a phone screen of live play (9 x 16 units at 60 px per unit, the HUD on
// top) so one can judge whether the player, the three penguin kinds and the pickups read at a glance.
class SceneMock {
  public:
    // Missing files are reported on stderr and left out; returns false if nothing could be drawn.
    static bool Render(const std::filesystem::path& artDir, const std::filesystem::path& outPng);
    // The menus side by side: main menu, options dialog and a shop card, to judge the UI set together.
    static bool RenderMenus(const std::filesystem::path& artDir, const std::filesystem::path& outPng);
};

}  // namespace floe::art
