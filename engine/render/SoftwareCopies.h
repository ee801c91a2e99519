#pragma once
// Turned, mirrored and edge-crossing scaled copies on SDL's software renderer, drawn through textures
// kept from frame to frame.
//
// SDL 2's software renderer makes such a copy through temporary surfaces: a turned or mirrored copy is
// scaled into one and turned into another (about nine allocations and two extra passes over the pixels),
// a scaled copy reaching past the output's edge is scaled whole into one first (four). Here the picture
// SDL would blend is sampled the way SDL samples it (nearest texel, its fixed-point steps) straight into a
// kept streaming texture, only where it can be seen, and blended with a plain unscaled copy, so the
// output is pixel for pixel what SDL draws. A tinted or faded copy has its tint applied as SDL applies
// it, into the kept picture: SDL's plain blend then rounds a level or two differently from its
// modulating one, which blends pixel by pixel in C at a fraction of the speed. A copy that repeats (same
// texels, size, angle, mirroring and visible part; it may move) reuses the kept picture without sampling it
// again; one that changes every frame is sampled into a texture shared by such copies, which stays in the
// processor's cache.
//
// Only for the software renderer: an accelerated renderer turns copies itself without allocating.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SoftwareCopies {
  public:
    // One copy as SDL_RenderCopyExF would be asked for it.
    struct Copy {
        SDL_Texture* texture = nullptr;
        uint64_t serial = 0, version = 0;  // who the texture is and which texels it holds
        SDL_Rect source{};                 // texels
        SDL_FRect dest{};                  // output pixels, top-left origin
        double angle = 0;                  // degrees, clockwise on screen
        SDL_FPoint center{};               // inside `dest`
        int flip = 0;                      // SDL_RendererFlip bits
        SDL_Color color{255, 255, 255, 255};
        // The texture is drawn scaled elsewhere: SDL maps a texture anew (an allocation) whenever it
        // switches between a scaled and an unscaled copy, so its unscaled copies come from a kept one.
        bool alsoScaled = false;
    };

    explicit SoftwareCopies(SDL_Renderer* renderer);
    ~SoftwareCopies();
    SoftwareCopies(const SoftwareCopies&) = delete;
    SoftwareCopies& operator=(const SoftwareCopies&) = delete;

    // Whether SDL's own copy would go through temporary surfaces (turned or mirrored, or scaled and
    // reaching past the edge of what is drawn into, `outputW` x `outputH`) or map the texture anew (an
    // unscaled copy of a texture also drawn scaled).
    static bool Needed(const Copy& copy, int outputW, int outputH);
    // Draws a copy that Needed() as SDL would, through a kept texture. False, with nothing drawn, when
    // it cannot: a texture that is not ARGB8888 and streaming, or a picture larger than is kept.
    bool Draw(const Copy& copy);

    // The renderer starts drawing a new frame.
    void StartFrame();
    // Lets go of kept textures no copy used for a while.
    void Trim();

    size_t keptBytes() const { return _keptBytes; }
    // Pictures sampled anew, copies drawn from a kept one as it was, and kept textures made (a copy met
    // at a size no free kept texture holds).
    size_t fills() const { return _fills; }
    size_t reuses() const { return _reuses; }
    size_t made() const { return _made; }

    // Largest kept texture side, and all kept textures together in bytes of texels.
    static constexpr int kMaxSide = 2048;
    static constexpr size_t kMaxKeptBytes = 48u << 20;
    // Frames a kept texture stays unused before it is let go.
    static constexpr int64_t kIdleFrames = 600;

  private:
    enum class Kind : uint8_t { Turned, Straight };
    // What a kept picture shows; two copies with equal keys draw the same texels.
    struct Key {
        Kind kind = Kind::Turned;
        uint64_t serial = 0, version = 0;
        SDL_Rect source{};
        int width = 0, height = 0;  // the copy's size in whole pixels
        double angle = 0;
        float centerX = 0, centerY = 0;
        int flip = 0;
        SDL_Rect part{};              // the visible part, from the top-left of the turned or scaled picture
        uint32_t tint = 0xFFFFFFFFu;  // ARGB of the modulation applied to the texels
        bool operator==(const Key& o) const;
    };
    struct Slot {
        SDL_Texture* texture = nullptr;
        int capacityW = 0, capacityH = 0;
        Key key;              // what it shows, or last showed through a shared texture
        bool filled = false;  // it holds the picture of `key`
        int64_t lastUsed = -1, filledAt = -1;
    };
    // The turn SDL works out for a copy of `width` x `height` pixels about `center`.
    struct Turn {
        SDL_Rect box{};  // the turned picture, from the copy's top-left corner
        int isin = 0, icos = 0;
        int quarter = -1;  // 0-3 for a multiple of 90 degrees: SDL's exact path
    };
    static Turn TurnOf(int width, int height, double angle, SDL_FPoint center);

    Slot* Find(const Key& key);
    // The texture the same copy (texture, source and size) drew from last frame, if no copy took it yet.
    Slot* FindOwn(const Key& key);
    // A texture shared by copies that change every frame, grown as needed.
    Slot* Shared(int w, int h);
    // A texture with room for the visible part of `key` that no copy drew this frame, made anew with
    // `capacityW` x `capacityH` texels when none is free.
    Slot* Acquire(const Key& key, int capacityW, int capacityH);
    bool Fill(Slot& slot, const Copy& copy, const Key& key, const Turn& turn);
    void Blit(Slot& slot, const SDL_Rect& part, int x, int y);
    // Source columns and rows of the copy's pixels, as SDL's nearest-texel stretch picks them.
    void Stretch(int sourceW, int sourceH, int width, int height);

    SDL_Renderer* _renderer;
    std::vector<Slot> _slots;
    Slot _shared;
    std::vector<int> _columns, _rows, _flippedColumns;
    std::vector<const Uint32*> _rowStarts;
    int64_t _frame = 0;
    size_t _keptBytes = 0;
    size_t _fills = 0, _reuses = 0, _made = 0;
};

}  // namespace engine
