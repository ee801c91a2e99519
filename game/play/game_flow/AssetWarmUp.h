#pragma once
// The slow part of reading the data assets, done ahead while the loader's logo shows: the sound
// effects decoded and the pictures' files read, a few at a time each frame. The asset controller's
// creation at the switch to the game scene then finds every clip and sprite already loaded (both are
// shared by path), so that switch frame stays short. Clips are held here, as nothing else holds them
// before the controller does.

#include <chrono>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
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
    };
    explicit AssetWarmUp(Def def);

    // One frame's share; true once every file is loaded. A file that cannot be read is left to the
    // asset controller, which reports it.
    bool Step();

    size_t filesToLoad() const { return _clipPaths.size() + _spritePaths.size(); }
    size_t filesLoaded() const { return _clips.size() + _sprites.size(); }
    const std::vector<engine::AudioClipPtr>& clips() const { return _clips; }
    const std::vector<engine::SpritePtr>& sprites() const { return _sprites; }

  private:
    void ListFiles();

    Def _def;
    bool _listed = false;
    std::vector<std::string> _clipPaths;
    std::vector<std::string> _spritePaths;
    std::vector<engine::AudioClipPtr> _clips;
    std::vector<engine::SpritePtr> _sprites;
};

}  // namespace floe
