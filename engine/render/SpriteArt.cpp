/*
 * One State, set up on first use by Current(), holds the active art source, and the other
 * functions read or change it. Switching source raises the generation, which Sprite::Load puts
 * into its keys, so later loads build new sprites while existing ones keep the BakedArt they
 * share. The raster observer lives in the same state and is unaffected by a switch.
 */
#include "engine/render/SpriteArt.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/BakedArt.h"

namespace engine {

namespace {

#ifdef FLOE_BAKED_ART
constexpr bool kBakedByDefault = true;
#else
constexpr bool kBakedByDefault = false;
#endif

struct State {
    bool chosen = false;
    std::shared_ptr<const BakedArt> baked;
    uint64_t generation = 0;
    SpriteArt::RasterObserver observer;
};

State& Current() {
    static State state;
    if (!state.chosen) {
        // Set before opening, so a failed open is not repeated on later calls.
        state.chosen = true;
        if (kBakedByDefault) {
            const std::string folder = Application::assetsPath() + "/art-baked";
            std::string why;
            state.baked = BakedArt::Open(folder, &why);
            // With no SVG renderer to fall back on, every sprite shows as the placeholder; say why once.
            if (!state.baked) {
                Log::Error("Sprites: " + why);
                // An art object without sprites is used here because null would mean drawing from
                // SVG files.
                state.baked = BakedArt::Parse(folder, R"({"format": 1, "sprites": {}})", nullptr);
            }
        }
    }
    return state;
}

}  // namespace

bool SpriteArt::UseBaked(const std::string& folder) {
    std::string why;
    std::shared_ptr<const BakedArt> art = BakedArt::Open(folder, &why);
    if (!art) {
        Log::Error("Sprites: " + why);
        return false;
    }
    State& s = Current();
    s.baked = std::move(art);
    ++s.generation;
    return true;
}

void SpriteArt::UseSvg() {
    State& s = Current();
    // Already on SVG: the generation stays, so sprites loaded so far are still found.
    if (!s.baked) return;
    s.baked.reset();
    ++s.generation;
}

std::shared_ptr<const BakedArt> SpriteArt::baked() {
    return Current().baked;
}

uint64_t SpriteArt::generation() {
    return Current().generation;
}

void SpriteArt::SetRasterObserver(RasterObserver observer) {
    Current().observer = std::move(observer);
}

void SpriteArt::NoteRaster(const Sprite& sprite, int width, int height) {
    const State& s = Current();
    if (s.observer) s.observer(sprite, width, height);
}

}  // namespace engine
