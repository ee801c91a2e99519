#pragma once
// The slow part of reading the data assets, done ahead while the loader's logo shows: the sound
// effects decoded and the pictures' files read, a few at a time each frame. The asset controller's
// creation at the switch to the game scene then finds every clip and sprite already loaded (both are
// shared by path), so that switch frame stays short. Clips are held here, as nothing else holds them
// before the controller does. Then, where sprites come from the baked art, the pictures the game
// scene's first frame draws are decoded ahead, one a step, and held until that frame reads them, so
// the menu is not a long frame late after the logo (the floe's picture alone takes over 100 ms).

#include <chrono>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace floe {

class AssetWarmUp {
  public:
    struct Def {
        // Data files under the game's data folder whose sound (.ogg) and picture (.svg) file names are
        // loaded; the clips' names are relative to the assets folder, the pictures' to the art folder.
        std::vector<std::string> dataFiles;
        // Work per frame: files are loaded until this much time went by (at least one a frame).
        std::chrono::microseconds budgetPerStep{4000};
        // Drawings (relative to the art folder) the game scene's first frame draws, largest first.
        std::vector<std::string> firstFrameArt;
        // The view that the baked art's largest levels are drawn at; the levels warmed are those for
        // the view in use scaled from it.
        engine::Vector2 largestLevelView{1080, 1920};
    };
    explicit AssetWarmUp(Def def);

    // One frame's share; true once every file is loaded and the first frame's art decoded. A file that
    // cannot be read is left to the asset controller or the raster, which report it.
    bool Step();

    size_t filesToLoad() const { return _clipPaths.size() + _spritePaths.size(); }
    size_t filesLoaded() const { return _clips.size() + _sprites.size(); }
    const std::vector<engine::AudioClipPtr>& clips() const { return _clips; }
    const std::vector<engine::SpritePtr>& sprites() const { return _sprites; }
    // Drawings of the first frame decoded ahead so far (none while sprites come from SVG files).
    size_t artWarmed() const { return _artWarmed; }
    // No more of the first frame's art is decoded ahead (the logo may go now).
    void SkipArt() { _artTried = _def.firstFrameArt.size(); }
    // Lets go of the pictures decoded ahead that the first frame did not read.
    void ReleaseArt();

  private:
    void ListFiles();
    bool ArtDone() const;
    void WarmNextArt();

    Def _def;
    bool _listed = false;
    std::vector<std::string> _clipPaths;
    std::vector<std::string> _spritePaths;
    std::vector<engine::AudioClipPtr> _clips;
    std::vector<engine::SpritePtr> _sprites;
    size_t _artTried = 0;
    size_t _artWarmed = 0;
};

}  // namespace floe
