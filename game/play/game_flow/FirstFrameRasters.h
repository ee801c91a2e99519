#pragma once
// The rasters the game scene's first frame draws, made while the loader's logo stands still. Which
// sprites at which sizes is only known once that frame has laid itself out, so each launch remembers
// what its first frame drew, per view size, in a file of the data folder; the next launch at that view
// makes those rasters (and so their textures) a few a frame behind the logo, keeps them in the device's
// raster cache until the first frame has drawn them, and then lets them go. A first launch, or one at a
// view not seen yet, has nothing to make and leaves the rasters to the first frame as before.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/OverlayDrawer.h"
#include "engine/render/Sprite.h"

namespace engine {
class RenderDevice;
}

namespace floe {

class FirstFrameRasters final : public engine::OverlayDrawer {
  public:
    struct Def {
        // The file in the persistent data folder that holds what first frames drew.
        std::string fileName = "FirstFrameRasters.json";
        // Work per drawn frame: rasters are made until this much time went by (at least one a frame).
        std::chrono::microseconds budgetPerFrame{4000};
        // No raster is begun this long after the loader's scene began (the logo goes soon after).
        float lastStartSeconds = 3.6f;
        // Views remembered (the newest kept): a window resized or a browser's render scale stepping
        // gives a new view size.
        size_t viewsKept = 4;
        // Rasters remembered per view, at most: a damaged file never makes the logo wait long.
        size_t rastersPerView = 256;
        // Sizes remembered per sprite: a tweened one is drawn a step larger or smaller in the first
        // frame from one launch to the next, as that frame comes a little earlier or later.
        size_t sizesPerSprite = 3;
    };
    explicit FirstFrameRasters(Def def);
    ~FirstFrameRasters() override;
    FirstFrameRasters(const FirstFrameRasters&) = delete;
    FirstFrameRasters& operator=(const FirstFrameRasters&) = delete;

    // Reads what the first frame drew last time at the view in use and starts making it in the frames
    // drawn from now on. True when there is something to make.
    bool Begin();
    // Nothing left to make (or nothing to make at all).
    bool Done() const;
    // No more rasters are made ahead (the logo goes soon); those made stay for the first frame.
    void Stop();
    // The game scene has been built: the next drawn frame is its first, and what it draws is noted.
    void SceneBuilt();
    // Once the first frame is drawn: remembers what it drew for the next launch and lets go of what was
    // made ahead for it.
    void FirstFrameDrawn();

    size_t rastersToMake() const { return _wanted.size(); }
    size_t rastersMade() const { return _made; }
    // Textures held for the first frame (none once it has been drawn).
    size_t texturesHeld() const { return _held.size(); }

    void DrawOverlay(engine::RenderDevice& device) override;

  private:
    struct Raster {
        std::string art;  // relative to the art folder
        engine::Sprite::Def def;
        float scale = 1;  // screen pixels per SVG pixel, as the frame asked
    };
    struct Held {
        engine::SpritePtr sprite;
        float scale = 1;
    };
    struct Noted;
    // The device's raster of `sprite` at `scale`, made or found; false when it cannot be drawn.
    static bool Ask(engine::RenderDevice& device, const engine::Sprite& sprite, float scale);
    std::string FilePath() const;
    std::string ViewKey() const;
    std::vector<Raster> Read(const std::string& viewKey) const;
    // `drawn` and the sizes the last first frame at this view drew of the same sprites.
    std::vector<Raster> WithSizesSeenBefore(std::vector<Raster> drawn) const;
    void Write(const std::vector<Raster>& drawn) const;

    Def _def;
    std::string _viewKey;  // the view _wanted was drawn at
    std::vector<Raster> _wanted;
    size_t _next = 0;
    size_t _made = 0;
    bool _begun = false;
    bool _stopped = false;
    bool _finished = false;
    bool _decoded = false;  // the next raster's picture was decoded in a step of its own
    // Sprites whose rasters were made ahead, held so the game scene loads these very sprites.
    std::vector<Held> _held;
    // Shared with the device's observer, which may outlive this (the device is the renderer's).
    std::shared_ptr<Noted> _noted;
    engine::RenderDevice* _device = nullptr;
};

}  // namespace floe
