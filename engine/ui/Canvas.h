#pragma once
// The root of a UI: every graphic below it is drawn by it, in hierarchy order (later children on top).
//
// Screen-space overlay canvases cover the game view: the canvas's own rectangle is the view measured in
// canvas units (view pixels / scale factor) and is scaled by the scale factor, so a child's world position
// is its place in view pixels, origin bottom-left (touch and mouse positions use the same space). They are
// drawn over the world in ascending sort order, and pointers reach the highest sort order first.
//
// World-space canvases sit in the world like sprites: their rectangle is placed by its transform in world
// units, they are drawn through the camera among the world's sprites by sorting layer and order, and
// pointers reach them through the camera after every screen canvas.
//
// A canvas placed under another canvas is part of that canvas.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/WorldDrawable.h"
#include "engine/ui/CanvasDrawContext.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Camera;
class CanvasScaler;

class Canvas final : public Component, public OverlayDrawer, public WorldDrawable {
  public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    struct Def {
        RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
        // Screen canvases: higher is drawn later and takes pointers first.
        int sortOrder = 0;
        // World canvases: where they sort among sprites.
        std::string sortingLayer = "Default";
        int sortingOrder = 0;
        // The camera that shows a world canvas (nullptr: the main camera). Screen canvases keep it for
        // code that asks, but do not need it.
        Camera* worldCamera = nullptr;
        // Drawn over the others but taking only the taps that no control under it takes (developer
        // overlays): where a canvas below has something that takes presses, clicks, drags or scrolls,
        // that gets the pointer.
        bool givesWayToControlsBelow = false;
    };
    Canvas() : Canvas(Def{}) {}
    explicit Canvas(const Def& def);
    ~Canvas() override;

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    int sortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) {
        if (order != _sortOrder) SceneObject::NoteUiChange();
        _sortOrder = order;
    }
    bool givesWayToControlsBelow() const { return _givesWayToControlsBelow; }
    void SetGivesWayToControlsBelow(bool givesWay) {
        if (givesWay != _givesWayToControlsBelow) SceneObject::NoteUiChange();
        _givesWayToControlsBelow = givesWay;
    }
    const std::string& sortingLayerName() const { return _sortingLayer; }
    void SetSortingLayerName(std::string name);
    int sortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) {
        if (order != _sortingOrder) SceneObject::NoteUiChange();
        _sortingOrder = order;
    }
    int sortingLayerIndex() const override { return _sortingLayerIndex; }
    Camera* worldCamera() const { return _worldCamera; }
    void SetWorldCamera(Camera* camera) {
        if (camera != _worldCamera) MarkLayoutDirty();  // labels measure at the camera's scale
        _worldCamera = camera;
    }
    // The camera pointers reach a world canvas through; nullptr for screen canvases.
    Camera* eventCamera() const;

    // View pixels per canvas unit (set by a CanvasScaler on the same object; 1 without one).
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    bool isRootCanvas() const { return _isRoot; }
    // Pixels per canvas unit that labels rasterise at: the scale factor, or for a world canvas the
    // camera's pixels per world unit times the canvas's scale.
    float textPixelsPerUnit() const;

    // A view point (pixels, bottom-left origin) as a point of this canvas's world space.
    Vector2 ScreenToCanvasWorld(Vector2 screenPoint) const;
    // Whether the view point can reach this canvas at all (world canvases need a camera).
    bool AcceptsScreenPoint(Vector2 screenPoint) const;

    // The scaler, the canvas rectangle and every layout group and size fitter below, brought up to date.
    // The layout runs only when something below was marked (SceneObject::MarkLayoutDirty) since the
    // last pass, or the last pass itself still moved something.
    void UpdateCanvas();
    // UpdateCanvas for every enabled root canvas.
    static void ForceUpdateCanvases();
    // Enabled root canvases, in the order they were enabled.
    static const std::vector<Canvas*>& activeCanvases();
    // Root canvases in pointer order: screen canvases by descending sort order, then world canvases by
    // descending sorting layer and order.
    static void PointerOrder(std::vector<Canvas*>& out);

    // Appends the raycast targets under the view point, topmost first.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const;

    // Draws the canvas (screen canvases; world canvases draw through DrawWorld).
    void Draw(RenderDevice& device);
    int overlaySortOrder() const override { return _sortOrder; }
    void DrawOverlay(RenderDevice& device) override { Draw(device); }
    void DrawWorld(RenderDevice& device, const WorldView& view) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Register();
    void Unregister();
    void UpdateRootRect();
    void DrawTree(CanvasDrawContext& context, SceneObject* object);
    void RaycastTree(const SceneObject* object, Vector2 worldPoint, std::vector<RaycastResult>& hits) const;

    RenderMode _renderMode;
    int _sortOrder;
    std::string _sortingLayer;
    int _sortingLayerIndex = 0;
    int _sortingOrder;
    Camera* _worldCamera;
    bool _givesWayToControlsBelow;
    float _scaleFactor = 1;
    bool _isRoot = true;
    bool _registered = false;
    float _laidOutPixelsPerUnit = 0;  // the label scale of the last layout pass
    std::vector<Rect> _clips;         // kept between frames
};

}  // namespace engine
