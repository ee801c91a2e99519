/*
 * Finds the library clip that a clip name refers to. All holds a fixed table of 45 clips, filled
 * by AddFamily one numbered family at a time, and Match walks it in order with ContainsWholeWord
 * as the test.
 */
#include "tools/credits_readme/KnownSoundClips.h"

#include <cctype>

namespace floe {

namespace {

using License = BitbucketAssetData::LicenseType;

// Letters, digits and the underscore; bytes of multi-byte UTF-8 count as letters.
bool IsWordByte(char c) {
    // char may be signed, and isalnum is undefined for negative values other than EOF, hence the
    // cast.
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || std::isalnum(b) || b == '_';
}

// Both ends of the range are included. MissionClaim 5 is in its list and gets CC0, while 4 is not
// and gets Attribution v3.
void AddFamily(std::vector<KnownSoundClips::Clip>& out, const std::string& family, int first, int last,
               std::initializer_list<int> cc0Numbers) {
    for (int n = first; n <= last; ++n) {
        bool cc0 = false;
        for (int k : cc0Numbers)
            cc0 = cc0 || k == n;
        out.push_back({family + std::to_string(n), family,
                       cc0 ? License::CreativeCommonsCC0V1UniversalLicense
                           : License::CreativeCommonsAttributionV3UnportedLicense});
    }
}

}  // namespace

const std::vector<KnownSoundClips::Clip>& KnownSoundClips::All() {
    // Built once, on first use. Match returns pointers into this vector, so it must stay unchanged
    // afterwards.
    static const std::vector<Clip> clips = [] {
        std::vector<Clip> list;
        AddFamily(list, "Corvane_Audio_SoundEffect_ButtonClick", 1, 25, {});
        AddFamily(list, "Corvane_Audio_SoundEffect_MissionComplete", 0, 9, {2, 3, 5, 6, 7});
        AddFamily(list, "Corvane_Audio_SoundEffect_MissionClaim", 0, 9, {3, 5, 9});
        return list;
    }();
    return clips;
}

const KnownSoundClips::Clip* KnownSoundClips::Match(std::string_view clipName) {
    for (const Clip& clip : All())
        if (ContainsWholeWord(clipName, clip.name)) return &clip;
    return nullptr;
}

bool KnownSoundClips::ContainsWholeWord(std::string_view text, std::string_view word) {
    if (word.empty()) return false;
    // After a rejected hit the search resumes one byte further on, so a later occurrence can still
    // count.
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordByte(text[at - 1]);
        const size_t end = at + word.size();
        const bool endsWord = end == text.size() || !IsWordByte(text[end]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace floe
