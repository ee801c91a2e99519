#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineList.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RaycastBounds.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

std::vector<Canvas*>& Registry() {
    return EngineList<Canvas>::Of();
}

bool HasCanvasAbove(const SceneObject* o) {
    for (const SceneObject* p = o->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

Rect DeviceBounds(const Affine2& m, Rect r) {
    Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                    m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p)
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Canvas::Canvas(const Def& def)
    : _renderMode(def.renderMode),
      _sortOrder(def.sortOrder),
      _sortingLayer(def.sortingLayer),
      _sortingOrder(def.sortingOrder),
      _worldCamera(def.worldCamera),
      _givesWayToControlsBelow(def.givesWayToControlsBelow) {}

Canvas::~Canvas() {
    Unregister();
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode == _renderMode) return;
    bool wasRegistered = _registered;
    Unregister();
    _renderMode = mode;
    MarkLayoutDirty();
    if (wasRegistered) Register();
}

void Canvas::SetSortingLayerName(std::string name) {
    _sortingLayer = std::move(name);
    _sortingLayerIndex = SortingLayers::IndexOf(_sortingLayer);
    SceneObject::NoteUiChange();
}

Camera* Canvas::eventCamera() const {
    if (_renderMode != RenderMode::WorldSpace) return nullptr;
    return _worldCamera ? _worldCamera : Camera::main();
}

void Canvas::SetScaleFactor(float factor) {
    float f = factor > 0 && std::isfinite(factor) ? factor : 1;
    if (f != _scaleFactor) MarkLayoutDirty();  // labels measure at this scale
    _scaleFactor = f;
}

float Canvas::textPixelsPerUnit() const {
    if (_renderMode == RenderMode::ScreenSpaceOverlay) return _scaleFactor;
    Camera* cam = eventCamera();
    float ppu =
        cam ? static_cast<float>(cam->pixelHeight()) / (2 * std::max(1e-4f, cam->orthographicSize())) : 100;
    return ppu * std::fabs(transform().lossyScale().y);
}

Vector2 Canvas::ScreenToCanvasWorld(Vector2 screenPoint) const {
    if (_renderMode == RenderMode::ScreenSpaceOverlay) return screenPoint;
    Camera* cam = eventCamera();
    return cam ? cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}).xy() : screenPoint;
}

bool Canvas::AcceptsScreenPoint(Vector2) const {
    return _renderMode == RenderMode::ScreenSpaceOverlay || eventCamera() != nullptr;
}

// ---- lifecycle -----------------------------------------------------------------------------------------

void Canvas::Awake() {
    _sortingLayerIndex = SortingLayers::IndexOf(_sortingLayer);
    _isRoot = !HasCanvasAbove(sceneObject());
    UpdateRootRect();
}

void Canvas::OnEnable() {
    _isRoot = !HasCanvasAbove(sceneObject());
    if (_isRoot) Register();
    UpdateRootRect();
}

void Canvas::OnDisable() {
    Unregister();
}

void Canvas::Register() {
    if (_registered || !_isRoot) return;
    _registered = true;
    Registry().push_back(this);
    if (_renderMode == RenderMode::ScreenSpaceOverlay) {
        OverlayDrawer::Register(this);
    } else {
        ShowDrawable();
    }
}

void Canvas::Unregister() {
    if (!_registered) return;
    _registered = false;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    OverlayDrawer::Unregister(this);
    HideDrawable();
}

const std::vector<Canvas*>& Canvas::activeCanvases() {
    return Registry();
}

void Canvas::PointerOrder(std::vector<Canvas*>& out) {
    out.assign(Registry().begin(), Registry().end());
    // Drawn last is hit first: reverse the draw order, which keeps registration order among equals.
    std::reverse(out.begin(), out.end());
    auto before = [](const Canvas* a, const Canvas* b) {
        bool sa = a->_renderMode == RenderMode::ScreenSpaceOverlay;
        bool sb = b->_renderMode == RenderMode::ScreenSpaceOverlay;
        if (sa != sb) return sa;
        if (sa) return a->_sortOrder > b->_sortOrder;
        if (a->_sortingLayerIndex != b->_sortingLayerIndex)
            return a->_sortingLayerIndex > b->_sortingLayerIndex;
        return a->_sortingOrder > b->_sortingOrder;
    };
    // A stable insertion sort: a handful of canvases, sorted every frame without allocating.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j)
            std::swap(out[j], out[j - 1]);
}

// ---- layout --------------------------------------------------------------------------------------------

void Canvas::UpdateRootRect() {
    if (!_isRoot || _renderMode != RenderMode::ScreenSpaceOverlay) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaler->Apply(*this);
    float w = static_cast<float>(std::max(1, Screen::width()));
    float h = static_cast<float>(std::max(1, Screen::height()));
    float s = _scaleFactor;
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w / s, h / s});
    // The canvas ignores whatever object it hangs under: its world place is the view.
    Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    rt->SetRotation(Quaternion::Identity());
    rt->SetLocalScale({div(s, parentScale.x), div(s, parentScale.y), div(1, parentScale.z)});
    rt->SetPosition({w * 0.5f, h * 0.5f, 0});
}

void Canvas::UpdateCanvas() {
    UpdateRootRect();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    SceneObject* o = sceneObject();
    // Labels measure themselves at the canvas's pixel scale, which for a world canvas follows its camera.
    float ppu = textPixelsPerUnit();
    if (ppu != _laidOutPixelsPerUnit) o->MarkLayoutDirty();
    if (!o->layoutDirty()) return;
    _laidOutPixelsPerUnit = ppu;
    // Cleared before the pass: whatever the pass itself moves marks the tree again, so the next pass
    // runs too and the layout settles exactly as it did when every frame was laid out.
    o->ClearLayoutDirty();
    LayoutRebuilder::RebuildTree(*rt);
}

void Canvas::ForceUpdateCanvases() {
    // A layout pass never adds or removes canvases, but be safe against it without allocating per frame.
    static std::vector<Canvas*> list;
    list.assign(Registry().begin(), Registry().end());
    for (Canvas* c : list)
        c->UpdateCanvas();
}

// ---- raycast -------------------------------------------------------------------------------------------

void Canvas::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    if (!AcceptsScreenPoint(screenPoint)) return;
    Vector2 world = ScreenToCanvasWorld(screenPoint);
    // Hits come in draw order and are handed out topmost first; the buffer is kept between frames.
    size_t first = out.size();
    RaycastTree(sceneObject(), world, out);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    Camera* cam = eventCamera();
    for (size_t i = first; i < out.size(); ++i)
        out[i].eventCamera = cam;
}

void Canvas::RaycastTree(const SceneObject* o, Vector2 worldPoint, std::vector<RaycastResult>& hits) const {
    if (!o->activeInHierarchy() || o->isDestroyed()) return;
    if (!RaycastBounds::MayHit(*o, worldPoint)) return;
    for (const auto& c : o->components()) {
        if (!ComponentKinds::Is(*c, ComponentKinds::kMask)) continue;
        if (auto* m = static_cast<const RectMask2D*>(c.get()); m->isActiveAndEnabled())
            if (!m->ContainsWorldPoint(worldPoint)) return;  // clipped away, children too
    }
    for (const auto& c : o->components()) {
        if (!ComponentKinds::Is(*c, ComponentKinds::kGraphic)) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (!g->isActiveAndEnabled() || !g->raycastTarget() || g->isDestroyed()) continue;
        if (g->HitTest(worldPoint)) {
            RaycastResult r;
            r.graphic = g;
            r.object = const_cast<SceneObject*>(o);
            r.canvas = const_cast<Canvas*>(this);
            r.worldPosition = {worldPoint.x, worldPoint.y, 0};
            hits.push_back(r);
        }
    }
    for (const SceneObject* child : o->children())
        RaycastTree(child, worldPoint, hits);
}

// ---- drawing -------------------------------------------------------------------------------------------

void Canvas::Draw(RenderDevice& device) {
    if (_renderMode != RenderMode::ScreenSpaceOverlay) return;
    UpdateCanvas();
    CanvasDrawContext ctx;
    ctx.device = &device;
    ctx.textPixelsPerUnit = textPixelsPerUnit();
    ctx.clips.swap(_clips);
    DrawTree(ctx, sceneObject());
    ctx.clips.swap(_clips);
}

void Canvas::DrawWorld(RenderDevice& device, const WorldView& view) {
    UpdateCanvas();
    CanvasDrawContext ctx;
    ctx.device = &device;
    ctx.worldSpace = true;
    ctx.view = view;
    ctx.textPixelsPerUnit = view.pixelsPerUnit * std::fabs(transform().lossyScale().y);
    ctx.clips.swap(_clips);
    DrawTree(ctx, sceneObject());
    ctx.clips.swap(_clips);
}

void Canvas::DrawTree(CanvasDrawContext& ctx, SceneObject* o) {
    if (!o->activeInHierarchy() || o->isDestroyed()) return;
    int pushed = 0;
    for (const auto& c : o->components()) {
        if (!ComponentKinds::Is(*c, ComponentKinds::kMask)) continue;
        auto* m = static_cast<RectMask2D*>(c.get());
        if (!m->isActiveAndEnabled() || !o->rectTransform()) continue;
        Rect r = DeviceBounds(ctx.LocalToDevice(*o->rectTransform()), o->rectTransform()->rect());
        if (!ctx.clips.empty()) {
            const Rect& outer = ctx.clips.back();
            float x0 = std::max(outer.x, r.x), y0 = std::max(outer.y, r.y);
            float x1 = std::min(outer.x + outer.width, r.x + r.width);
            float y1 = std::min(outer.y + outer.height, r.y + r.height);
            r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        ctx.clips.push_back(r);
        ctx.device->PushClipRect(r);
        ++pushed;
    }
    bool clippedAway = !ctx.clips.empty() && (ctx.clips.back().width <= 0 || ctx.clips.back().height <= 0);
    if (!clippedAway) {
        for (const auto& c : o->components()) {
            if (!ComponentKinds::Is(*c, ComponentKinds::kGraphic)) continue;
            auto* g = static_cast<Graphic*>(c.get());
            if (g->isActiveAndEnabled() && !g->isDestroyed()) g->Draw(ctx);
        }
        for (SceneObject* child : o->children())
            DrawTree(ctx, child);
    }
    for (int i = 0; i < pushed; ++i) {
        ctx.device->PopClipRect();
        ctx.clips.pop_back();
    }
}

}  // namespace engine
