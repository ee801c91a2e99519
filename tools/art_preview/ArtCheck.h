#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace floe::art {

// Checks the art set the way the game will use it: every file the scenes name is there, renders with
// librsvg, keeps to self-contained SVG, parts that stack share one canvas, art tinted at run time is
// grey, and the water tile has no seam.
class ArtCheck {
  public:
    static std::vector<std::string> Run(const std::filesystem::path& artDir);
};

}  // namespace floe::art
