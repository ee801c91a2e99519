#pragma once
// The browser's dynamic resolution: the canvas's drawing buffer follows RenderScale, judged on the page's
// animation frames, while the canvas keeps its CSS size and the browser scales the picture up to the
// screen. SDL takes the new size as a change of the screen's pixel ratio (a resize), so the letterbox,
// the banner's frame and touches (in CSS pixels) follow it. A page may pin the share
// (`Module.floeRenderScalePin`, from the address's render-scale).

#include <functional>

#include "engine/platform/RenderScale.h"

namespace floe {

class CanvasResolution {
  public:
    // The view keeps at least `referenceWidth` x `referenceHeight` pixels. While `inRun` answers true, a
    // step up waits (see RenderScale::HoldStepUp).
    CanvasResolution(const engine::RenderScale::Def& def, int referenceWidth, int referenceHeight,
                     std::function<bool()> inRun);

    // Around the game's frame in each animation frame; a new size is taken before the frame reads its
    // events, so the frame lays out and draws at it.
    void BeginFrame();
    void EndFrame();

  private:
    // The page's size or pixel ratio changed: a new floor.
    bool WatchPage();
    void Apply();

    engine::RenderScale _scale;
    int _referenceWidth;
    int _referenceHeight;
    std::function<bool()> _inRun;
    double _pageWidth = 0, _pageHeight = 0, _pageRatio = 0;
    double _frameStartMs = -1;
    double _lastWorkSeconds = 0;
    // When a new size was decided and not yet taken (-1: none waits).
    double _pendingSinceMs = -1;
};

}  // namespace floe
