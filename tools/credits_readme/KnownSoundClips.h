#pragma once
// The library sound clips the README credits automatically when the game's audio asset uses them: the
// button clicks, mission-complete and mission-claim sounds of the sound pack, each with its licence.
// Their source pages are settings (see BitbucketAsset::Settings), not part of this list.

#include <string>
#include <string_view>
#include <vector>

#include "tools/credits_readme/BitbucketAssetData.h"

namespace floe {

class KnownSoundClips {
  public:
    struct Clip {
        std::string name;    // e.g. "Corvane_Audio_SoundEffect_ButtonClick10"
        std::string family;  // the name without its number, e.g. "Corvane_Audio_SoundEffect_ButtonClick"
        BitbucketAssetData::LicenseType license;
    };

    // In the order clips are tested: button clicks 1-25, mission complete 0-9, mission claim 0-9.
    static const std::vector<Clip>& All();

    // The first known clip whose name occurs in `clipName` as a whole word (not inside a longer run of
    // letters, digits or underscores), or nullptr. So "..._ButtonClick10" is the tenth click, not the first.
    static const Clip* Match(std::string_view clipName);

    // Whether `word` occurs in `text` with no word character right before or after it.
    static bool ContainsWholeWord(std::string_view text, std::string_view word);
};

}  // namespace floe
