#pragma once

#include <filesystem>
#include <string>

namespace floe::art {

// Renders every SVG of one art folder into a labelled grid, world art at a chosen pixels-per-unit so
// the sizes compare as they will on a phone.
class ContactSheet {
  public:
    struct Def {
        double scale = 0.6;      // SVG px to sheet px (world art: px per unit / 100)
        double maxCell = 320.0;  // larger art is shrunk to fit and marked
        unsigned background = 0xEAF6FF;
        int columns = 8;
    };

    // Returns the number of files drawn, or -1 when the folder has no SVG or the sheet cannot be written.
    static int Render(const std::filesystem::path& folder, const std::filesystem::path& outPng,
                      const Def& def);
};

}  // namespace floe::art
