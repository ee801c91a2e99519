#pragma once
// The world's static sprites (water, the floe), drawn once into an opaque picture of the camera's static
// area at the view's scale and copied into each frame with one unblended copy. A software renderer
// otherwise blends the whole floe and copies the water under it every frame. The picture is composed
// again when the view's scale or size (a resized window), the background or a static sprite's look
// changes; a view reaching outside the area draws the sprites as usual.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class Camera;
class RenderDevice;
class WorldDrawable;
struct WorldView;

class StaticWorldCache {
  public:
    // Largest picture kept, in bytes of texels; a larger area is drawn as usual.
    static constexpr size_t kMaxBytes = 48u << 20;

    // Between frames: how many of the sorted drawables (the static ones at the front) the picture
    // stands for this frame, composing it first when needed; 0 draws them all as usual.
    size_t Prepare(RenderDevice& device, const Camera& camera, const WorldView& view,
                   const std::vector<WorldDrawable*>& sorted);
    // Inside the frame: copies the part of the picture under the view.
    void Draw(RenderDevice& device, const WorldView& view) const;

    // Off draws the static sprites as usual (the picture is kept for when it is on again).
    void SetEnabled(bool enabled);
    bool enabled() const { return _enabled; }
    // Times the picture was composed, for tests and benchmarks.
    int64_t compositions() const { return _compositions; }

    // Pictures of views of other sizes kept, up to `bytes` of texels together, the newest first: a view
    // that steps back to a size it had (the browser's resolution steps) shows its picture at once
    // instead of composing it again, which reads the floe's art anew. 0 (the default) keeps none.
    void SetKeptBytes(size_t bytes);
    size_t keptPictures() const { return _kept.size(); }

  private:
    struct Kept {
        TexturePtr picture;
        uint64_t key = 0;
    };
    void Keep(TexturePtr picture, uint64_t key);
    void TrimKept();

    bool _enabled = true;
    TexturePtr _picture;
    bool _pictureOpaque = false;  // made for an opaque background (see RenderDevice::CreateTargetTexture)
    uint64_t _key = 0;  // scale, size, background and the static sprites' looks it was composed with
    int _sourceX = 0, _sourceY = 0;  // the view's bottom-left corner in the picture's texels
    int64_t _compositions = 0;
    size_t _keptBytes = 0;
    std::vector<Kept> _kept;  // newest first
};

}  // namespace engine
