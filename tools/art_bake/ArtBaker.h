#pragma once
// Bakes every SVG file under an art folder into PNG levels and writes the manifest the game's BakedArt
// reads (manifest.json: per file its drawing size and levels). The new set is made beside the output
// folder and put in its place only when whole, so a failed bake leaves the last good set.

#include <cstdint>
#include <string>

#include "BakePlan.h"

namespace floe::art {

struct BakeResult {
    int files = 0;
    int pictures = 0;
    uint64_t bytes = 0;
};

class ArtBaker {
  public:
    // `jobs` files are drawn at a time.
    static bool Bake(const std::string& artDir, BakePlan plan, const std::string& outDir, int jobs,
                     BakeResult* result, std::string* why);
};

}  // namespace floe::art
