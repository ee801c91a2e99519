#pragma once
// Something the camera draws in the world (sprite renderers, particle systems). Drawables are shown
// while their component is enabled on an active object; the renderer draws them by sorting layer, then
// order in layer, then creation order.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class RenderDevice;
struct WorldView;

class WorldDrawable {
  public:
    virtual ~WorldDrawable();
    virtual int sortingLayerIndex() const = 0;
    virtual int sortingOrder() const = 0;
    virtual void DrawWorld(RenderDevice& device, const WorldView& view) = 0;
    // A static drawable promises that its object never moves; the renderer may draw it once into a
    // picture of the camera's area (see StaticWorldCache) as long as its look stays the same.
    virtual bool isStatic() const { return false; }
    // What it shows (picture, tint, mirroring), as a number that changes when that does.
    virtual uint64_t staticLook() const { return 0; }
    uint64_t creationIndex() const { return _creationIndex; }

    // The shown drawables, sorted for drawing (into `out`, which is cleared first).
    static void Sorted(std::vector<WorldDrawable*>& out);
    static size_t shownCount();

  protected:
    WorldDrawable();
    void ShowDrawable();
    void HideDrawable();

  private:
    uint64_t _creationIndex;
    bool _shown = false;
};

}  // namespace engine
