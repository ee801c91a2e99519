#pragma once
// Anything drawn over the world after the camera (UI canvases, debug overlays). Drawers register while
// they are shown; the renderer calls them each drawn frame in ascending sortOrder, and in order of
// registration where the orders are equal.

#include <vector>

namespace engine {

class RenderDevice;

class OverlayDrawer {
  public:
    virtual ~OverlayDrawer();
    virtual int overlaySortOrder() const { return 0; }
    virtual void DrawOverlay(RenderDevice& device) = 0;

    // Registering twice is harmless; a drawer unregisters itself when destroyed.
    static void Register(OverlayDrawer* drawer);
    static void Unregister(OverlayDrawer* drawer);
    // The registered drawers, sorted for drawing (into `out`, which is cleared first).
    static void Sorted(std::vector<OverlayDrawer*>& out);
};

}  // namespace engine
