#pragma once
// Textures kept at the size and tint they are drawn with. Sprites are rasterised at powers of 1.25 and
// drawn a little smaller, HUD art is tinted, and SDL's software renderer scales and tints such a copy
// pixel by pixel through its slowest routines, every frame. A copy drawn the same way frame after frame
// is worth preparing once: scaled and tinted into a texture of its drawn size by SDL's own routines
// (nearest-texel scaling, the same tint arithmetic), so the texels are the ones the copy would have
// blended, and then copied plainly from there on.
//
// This class only keeps the books: which copies have settled, and the textures prepared for them. The
// RenderDevice makes the textures.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

// A source rectangle of one version of a texture, scaled to `width` x `height` texels and tinted by
// `tint` (0xRRGGBBAA; white and opaque leaves it as it is).
struct PreparedCopyKey {
    uint64_t serial = 0, version = 0;
    int x = 0, y = 0, sourceWidth = 0, sourceHeight = 0;
    int width = 0, height = 0;
    uint32_t tint = 0xFFFFFFFF;
    bool operator==(const PreparedCopyKey&) const = default;
};

class PreparedCopies {
  public:
    // Frames in a row a copy must be drawn at one size and tint before it is prepared: a tweened size
    // or a fade changes every frame and would only make textures that are never drawn again.
    static constexpr int kSettleFrames = 8;
    // Frames a prepared texture is kept without being drawn: art off the view for a while (a penguin
    // that walked out, a screen closed and opened again) finds its copy still there. Within the budget a
    // new copy takes the room of the longest undrawn ones first.
    static constexpr int64_t kForgetFrames = 600;
    // Textures prepared in one frame at most, so a new screen full of art spreads the work.
    static constexpr int kMadePerFrame = 2;
    // Slots of the table of copies not prepared yet; a collision only restarts a copy's count.
    static constexpr size_t kCandidateSlots = 256;

    // The texture made for `key`, or nullptr; notes that it was drawn in `frame`.
    const Texture* Find(const PreparedCopyKey& key, int64_t frame);
    // Counts a draw of `key` (not prepared yet) in `frame`; true when it has settled and a texture for
    // it may be made now (within this frame's share and `maxBytes` in all, letting go of textures not
    // drawn in this frame, the longest undrawn first, to make room).
    bool Settled(const PreparedCopyKey& key, int64_t frame, size_t maxBytes);
    void Add(const PreparedCopyKey& key, TexturePtr texture, int64_t frame);
    // Lets go of the textures not drawn for kForgetFrames, and of the ones whose device is gone.
    void Forget(int64_t frame);
    void Clear();

    size_t bytes() const { return _bytes; }
    size_t count() const { return _made.size(); }
    // Textures made so far, for tests and benchmarks.
    size_t made() const { return _madeTotal; }

  private:
    // Lets go of textures not drawn in `frame`, the longest undrawn first, until `bytes` more fit.
    bool MakeRoom(size_t bytes, size_t maxBytes, int64_t frame);
    struct KeyHash {
        size_t operator()(const PreparedCopyKey& k) const;
    };
    struct Made {
        TexturePtr texture;
        int64_t lastUsed = 0;
        size_t bytes = 0;
    };
    struct Candidate {
        PreparedCopyKey key;
        int64_t lastFrame = -1;
        int streak = 0;
    };

    std::unordered_map<PreparedCopyKey, Made, KeyHash> _made;
    std::array<Candidate, kCandidateSlots> _candidates{};
    size_t _bytes = 0;
    size_t _madeTotal = 0;
    int64_t _madeFrame = -1;
    int _madeThisFrame = 0;
    int64_t _forgotAt = 0;
};

}  // namespace engine
