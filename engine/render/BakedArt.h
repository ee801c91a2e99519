#pragma once
// The game's SVG art drawn ahead at build time (tools/art_bake) into PNGs, for builds that have no SVG
// renderer (the browser). A folder holds manifest.json and the pictures; the manifest names, per SVG
// file under assets/art, the drawing's size and its levels: whole-drawing pictures at the pixel sizes
// the game draws that file at. A picture is cut from the level of exactly the asked-for size, or scaled
// down smoothly from the nearest larger level; only past the largest level is it scaled up.

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

class BakedArt {
  public:
    struct Level {
        int width = 0;
        int height = 0;
        std::string file;  // relative to the folder
    };
    struct Entry {
        Vector2 documentSize{1, 1};  // SVG pixels
        std::vector<Level> levels;   // smallest first
    };

    // Reads `folder`/manifest.json; nullptr, with the reason in `why`, when it is missing or malformed.
    static std::shared_ptr<const BakedArt> Open(const std::string& folder, std::string* why);
    // The manifest's text read into a set whose pictures are under `folder`; nullptr with `why` when
    // the text is not a manifest.
    static std::shared_ptr<const BakedArt> Parse(const std::string& folder, const std::string& manifest,
                                                 std::string* why);

    const std::string& folder() const { return _folder; }
    // `artPath` is relative to the art folder, as the manifest names it ("world/floe.svg").
    const Entry* Find(const std::string& artPath) const;
    const std::map<std::string, Entry>& entries() const { return _entries; }

    // `region` of the drawing at `width` x `height` as a new ARGB8888 surface with straight alpha.
    // A level whose file is missing or damaged is logged once and not read again; the next best level
    // stands in. nullptr, with the reason in `why`, when no level can be read.
    SDL_Surface* Render(const std::string& artPath, const Rect& region, int width, int height,
                        std::string* why) const;

    // Decodes ahead the level of `artPath` that a raster of the whole drawing at `width` x `height`
    // reads, as a picture of the level's own size, and keeps it until ReleaseWarm (one larger than the
    // recent budget only until a raster reads it). A raster of the whole drawing at the level's size is
    // handed that picture as it is (no PNG decode, scaling or conversion); any other reads its pixels without
    // a decode. False when the drawing is not in the set or none of its levels can be read.
    bool Warm(const std::string& artPath, int width, int height) const;
    // Frees the pictures made ahead that no raster has taken yet.
    void ReleaseWarm() const;
    // Bytes of pictures made ahead and not taken yet.
    size_t warmBytes() const { return _warmBytes; }
    // Rasters handed a picture made ahead as it was (the view drew it at its level's size).
    int picturesTakenAsMade() const { return _takenAsMade; }
    // PNG decodes made so far of `artPath`'s levels.
    int TimesDecoded(const std::string& artPath) const;

    ~BakedArt();
    BakedArt(const BakedArt&) = delete;
    BakedArt& operator=(const BakedArt&) = delete;

  private:
    BakedArt() = default;
    using Pixels = std::shared_ptr<const std::vector<unsigned char>>;
    // The level's pixels as `width` x `height` x RGBA bytes; nullptr (logged once) when unreadable.
    Pixels ReadLevel(const Level& level) const;
    Pixels Decode(const std::string& path, const Level& level) const;
    void Remember(const std::string& path, const Pixels& rgba) const;
    // The entry's levels, best first, for `region` drawn at `width` x `height`.
    static SDL_Surface* MakeSurface(const Entry& entry, const Level& level,
                                    const std::vector<unsigned char>& rgba, const Rect& region, int width,
                                    int height, std::string* why);
    static std::vector<const Level*> LevelOrder(const Entry& entry, const Rect& region, int width,
                                                int height);

    std::string _folder;
    std::map<std::string, Entry> _entries;
    mutable std::set<std::string> _broken;  // level files that could not be read
    // Levels read lately, newest first, within a budget: a tweened size asks for a new raster of the
    // same level frame after frame, and reading a large PNG again each time would stall those frames.
    mutable std::list<std::pair<std::string, Pixels>> _recent;
    mutable size_t _recentBytes = 0;
    // Levels decoded ahead as pictures, by file path, each until a raster reads it; outside the recent
    // budget, as the largest alone is larger than it.
    mutable std::map<std::string, SDL_Surface*> _prepared;
    mutable size_t _warmBytes = 0;
    mutable int _takenAsMade = 0;
    mutable std::map<std::string, int> _decodes;  // by file path
};

}  // namespace engine
