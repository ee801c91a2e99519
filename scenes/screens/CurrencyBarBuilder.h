#pragma once
// The coin counter at the top right, over every full screen, and the rewarded-video button under it,
// which offers coins for watching a video whenever the HUD is not showing.

namespace engine {
class SceneObject;
}

namespace floe {

struct ScreensReferences;

class CurrencyBarBuilder {
  public:
    static void Build(engine::SceneObject* canvas, ScreensReferences& refs);
};

}  // namespace floe
