#pragma once
// The developer overlays' host. On creation it builds six panels under the debug root (one per corner
// and one per edge centre), each a column that sizes itself to what is in it, on a translucent black
// background; the frame-rate overlay and the on-screen log place their labels into them. A panel shows
// only while something visible sits in it.
//
// The debug scene object carries this controller, DebugFPS, DebugScreen, DebugFile and DebugException;
// its child holds the debug canvas, and under the canvas `debugGO` is the root the panels hang from.
// F3 (desktop debug and QA builds) shows and hides the whole overlay. A second controller destroys its
// own scene object.

#include <SDL_scancode.h>

#include <array>
#include <cstdint>

#include "engine/core/Singleton.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace floe {

class DebugFPS;
class DebugScreen;

class DebugController final : public engine::Singleton<DebugController> {
  public:
    enum class AnchorType : int32_t {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        BottomLeft = 3,
        BottomCenter = 4,
        BottomRight = 5,
    };
    static constexpr std::array<AnchorType, 6> kAnchors = {
        AnchorType::TopLeft,    AnchorType::TopCenter,    AnchorType::TopRight,
        AnchorType::BottomLeft, AnchorType::BottomCenter, AnchorType::BottomRight,
    };

    struct Def {
        bool displayBackgrounds = true;
        float backgroundAlpha = 0.35f;  // the panels' black background
        // The root under the debug canvas; made to fill it. Without one the panels hang from the canvas.
        engine::SceneObject* debugGO = nullptr;
        float panelPadding = 2;  // canvas units inside every edge of a panel
        float panelSpacing = 1;  // canvas units between the labels of one panel
        // Whether the toggle key shows and hides the overlay (desktop debug and QA builds).
        bool toggleKeyEnabled = false;
        SDL_Scancode toggleKey = SDL_SCANCODE_F3;
    };

    DebugController() : DebugController(Def{}) {}
    explicit DebugController(const Def& def);

    // Moves `rect` into the panel of `aPosition` (keeping its local values) and shows that panel; the
    // three-argument form first aligns `text` as the panel's side asks. Afterwards every panel with
    // nothing visible in it is hidden. A value outside the six only hides the empty panels.
    void SetAnchorPosition(AnchorType aPosition, engine::RectTransform& rect);
    void SetAnchorPosition(AnchorType aPosition, engine::RectTransform& rect, engine::Text& text);
    // Hides every panel without a visible child and shows the others (after a label hid itself).
    void RefreshPanels();

    // Shows or hides the whole overlay (what the toggle key does).
    void SetOverlayVisible(bool visible);
    bool overlayVisible() const;

    bool displayBackgrounds() const { return _displayBackgrounds; }
    float backgroundAlpha() const { return _backgroundAlpha; }
    bool toggleKeyEnabled() const { return _toggleKeyEnabled; }
    engine::SceneObject* debugGO() const { return _debugGO; }
    engine::RectTransform* debugRectTransform() const { return _debugRectTransform; }
    engine::Canvas* debugCanvas() const { return _debugCanvas; }
    DebugScreen* debugScreen() const { return _debugScreen; }
    DebugFPS* debugFPS() const { return _debugFPS; }
    // The panel of an anchor (nullptr before creation or for a value outside the six).
    engine::SceneObject* PanelObject(AnchorType anchor) const;
    engine::RectTransform* PanelRectTransform(AnchorType anchor) const;
    engine::Image* PanelImage(AnchorType anchor) const;

    // "Top Left", "Top Center", ...; "" outside the six.
    static const char* PanelName(AnchorType anchor);
    static bool IsBottom(AnchorType anchor);
    static bool IsValid(AnchorType anchor);

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct PanelSlot {
        engine::SceneObject* DebugController::*go;
        engine::RectTransform* DebugController::*rect;
        engine::Image* DebugController::*image;
    };
    static const PanelSlot* Slot(AnchorType anchor);
    void BuildPanels();
    static bool HasVisibleChild(const engine::SceneObject& panel);

    bool _displayBackgrounds;
    float _backgroundAlpha;
    engine::SceneObject* _debugGO;
    float _panelPadding;
    float _panelSpacing;
    bool _toggleKeyEnabled;
    SDL_Scancode _toggleKey;
    bool _panelsBuilt = false;

    engine::SceneObject* _topLeftGO = nullptr;
    engine::SceneObject* _topCenterGO = nullptr;
    engine::SceneObject* _topRightGO = nullptr;
    engine::SceneObject* _bottomLeftGO = nullptr;
    engine::SceneObject* _bottomCenterGO = nullptr;
    engine::SceneObject* _bottomRightGO = nullptr;
    engine::RectTransform* _topLeftRectTransform = nullptr;
    engine::RectTransform* _topCenterRectTransform = nullptr;
    engine::RectTransform* _topRightRectTransform = nullptr;
    engine::RectTransform* _bottomLeftRectTransform = nullptr;
    engine::RectTransform* _bottomCenterRectTransform = nullptr;
    engine::RectTransform* _bottomRightRectTransform = nullptr;
    engine::Image* _topLeftImage = nullptr;
    engine::Image* _topCenterImage = nullptr;
    engine::Image* _topRightImage = nullptr;
    engine::Image* _bottomLeftImage = nullptr;
    engine::Image* _bottomCenterImage = nullptr;
    engine::Image* _bottomRightImage = nullptr;
    engine::RectTransform* _debugRectTransform = nullptr;
    engine::Canvas* _debugCanvas = nullptr;
    DebugScreen* _debugScreen = nullptr;
    DebugFPS* _debugFPS = nullptr;
};

}  // namespace floe
