#pragma once
// Where sprites' pixels come from: librsvg drawing the SVG files at the size they are shown (the
// desktop's way), or the art baked ahead into PNGs (BakedArt; the browser build, which has no SVG
// renderer, and a desktop build configured with FLOE_BAKED_ART). The choice holds for sprites loaded
// after it; a sprite keeps the source it was loaded from.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class BakedArt;
class Sprite;

class SpriteArt {
  public:
    // Sprites loaded from now on come from the baked art in `folder`. False, with the reason logged,
    // when its manifest cannot be read; the source stays as it was.
    static bool UseBaked(const std::string& folder);
    // Sprites loaded from now on are drawn from their SVG files.
    static void UseSvg();
    // The baked art in use; nullptr while sprites are drawn from SVG files. A build baked by default
    // reads assets/art-baked on first asking.
    static std::shared_ptr<const BakedArt> baked();
    // Counts changes of source, so a sprite of one source is never handed out for the other.
    static uint64_t generation();

    // Called with every raster made from a sprite (tools/art_bake records the sizes the game draws).
    using RasterObserver = std::function<void(const Sprite& sprite, int width, int height)>;
    static void SetRasterObserver(RasterObserver observer);
    static void NoteRaster(const Sprite& sprite, int width, int height);
};

}  // namespace engine
