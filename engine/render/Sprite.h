#pragma once
// A picture the game shows: an SVG file under assets/art/ (or an absolute path), optionally a region of
// it, with a pivot and a world size. The SVG is parsed once; the RenderDevice rasterises it at the pixel
// size it is drawn at. A file that is missing or broken still gives a Sprite: it is drawn as a magenta
// placeholder of its world size, and its path is logged once as an error.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class BakedArt;
class Sprite;
class SvgDocument;
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprite {
  public:
    struct Def {
        // SVG pixels per world unit; a 100 px wide drawing is one unit wide by default.
        float pixelsPerUnit = 100;
        // Where the sprite sits on its transform: (0,0) bottom-left, (1,1) top-right of the region.
        Vector2 pivot{0.5f, 0.5f};
        // Part of the drawing to show, in SVG pixels from the top-left; the whole drawing when unset.
        std::optional<Rect> region{};
        // Overrides the size that follows from the SVG size and pixelsPerUnit (world units).
        std::optional<Vector2> worldSize{};
    };

    // Loads (once per path and def) a sprite; `path` is relative to Application::assetsPath()/art unless
    // it is absolute. Never returns nullptr.
    static SpritePtr Load(const std::string& path);
    static SpritePtr Load(const std::string& path, const Def& def);
    // Forgets loaded sprites that nothing else holds (scene changes, tests that rewrite files).
    static void ReleaseUnused();

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& path() const { return _path; }
    // What it was loaded with: Load(path, def()) gives this very sprite while it is held.
    const Def& def() const { return _def; }
    bool loaded() const { return _readable; }
    // Size of the whole drawing in SVG pixels (1x1 when it could not be read).
    Vector2 documentSize() const { return _documentSize; }
    // The shown part in SVG pixels from the top-left of the drawing.
    Rect region() const { return _region; }
    Vector2 pivot() const { return _def.pivot; }
    float pixelsPerUnit() const { return _def.pixelsPerUnit; }
    // World units the region covers at scale 1.
    Vector2 worldSize() const { return _worldSize; }
    // Unique for the life of the process; keys the device's raster cache.
    uint64_t id() const { return _id; }

    // The parsed document, for the RenderDevice; nullptr when the file cannot be read
    // any more. Loading reads only the size: the document is parsed when first drawn (or by Prepare) and
    // kept from then on, so that pictures never drawn (every frame of a headless run) hold no parsed SVG
    // in memory.
    const SvgDocument* document() const;
    // Parses the document now (what document() would do when first drawn): for art that first shows in
    // the middle of play, where librsvg's parsing would cost that frame hundreds of allocations.
    void Prepare() const { (void)document(); }
    // Whether the document is parsed and held now.
    bool parsed() const { return _document != nullptr; }
    // The baked art this sprite is drawn from (SpriteArt), and its name there; nullptr when it is drawn
    // from its SVG file.
    const BakedArt* baked() const { return _baked.get(); }
    const std::string& bakedName() const { return _bakedName; }

  private:
    Sprite(std::string path, const Def& def, std::shared_ptr<const BakedArt> baked);
    void ReadBakedSize();

    std::string _path;
    Def _def;
    mutable std::unique_ptr<SvgDocument> _document;
    std::shared_ptr<const BakedArt> _baked;
    std::string _bakedName;
    bool _readable = false;
    Vector2 _documentSize{1, 1};
    Rect _region{0, 0, 1, 1};
    Vector2 _worldSize{1, 1};
    uint64_t _id = 0;
};

}  // namespace engine
