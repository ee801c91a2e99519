/*
 * Builds six label panels under a debug root and decides which of them show. Awake picks the
 * canvas and the root, then BuildPanels creates the panels, inactive at first. A label enters
 * through SetAnchorPosition, which moves it into a panel and ends in RefreshPanels, where panels
 * are switched on or off by their contents. The numeric value of an AnchorType indexes both the
 * look table and the slot table, so the enum and the two tables must keep the same order. The
 * toggle key acts on the root alone and leaves the panels' own active flags untouched.
 */
#include "game/kit/diagnostics/DebugController.h"

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/kit/diagnostics/DebugFPS.h"
#include "game/kit/diagnostics/DebugScreen.h"
#include "game/kit/util/RectTransformExtension.h"
#include "game/kit/util/Vector2Extension.h"
#include "game/kit/util/Vector3Extension.h"

namespace floe {

namespace {

using Anchor = DebugController::AnchorType;

// The pivot is the point of the panel that sits on its anchor, so a panel at anchored position
// zero grows away from the screen edge: {1, 0} grows left and up. The alignment is for the label's
// text and is used only by the three-argument SetAnchorPosition.
struct PanelLook {
    const char* name;
    void (*preset)(engine::RectTransform&);
    engine::Vector2 pivot;
    engine::TextAnchor alignment;
};

// In the order of AnchorType.
const PanelLook kLooks[] = {
    {"Top Left", &RectTransformExtension::SetTopLeftAnchor, {0, 1}, engine::TextAnchor::UpperLeft},
    {"Top Center", &RectTransformExtension::SetTopCenterAnchor, {0.5f, 1}, engine::TextAnchor::UpperRight},
    {"Top Right", &RectTransformExtension::SetTopRightAnchor, {1, 1}, engine::TextAnchor::UpperRight},
    {"Bottom Left", &RectTransformExtension::SetBottomLeftAnchor, {0, 0}, engine::TextAnchor::UpperLeft},
    {"Bottom Center",
     &RectTransformExtension::SetBottomCenterAnchor,
     {0.5f, 0},
     engine::TextAnchor::UpperLeft},
    {"Bottom Right", &RectTransformExtension::SetBottomRightAnchor, {1, 0}, engine::TextAnchor::UpperRight},
};

}  // namespace

DebugController::DebugController(const Def& def)
    : _displayBackgrounds(def.displayBackgrounds),
      _backgroundAlpha(def.backgroundAlpha),
      _debugGO(def.debugGO),
      _panelPadding(def.panelPadding),
      _panelSpacing(def.panelSpacing),
      _toggleKeyEnabled(def.toggleKeyEnabled),
      _toggleKey(def.toggleKey) {}

// Guards the table lookups, since an enum can be cast from any integer: 0 to 5 pass, -1 and 6
// fail. An anchor added to kAnchors also needs a row in kLooks and in the slot table, or this
// check would admit an index past their ends.
bool DebugController::IsValid(AnchorType anchor) {
    const int value = static_cast<int>(anchor);
    return value >= 0 && value < static_cast<int>(kAnchors.size());
}

bool DebugController::IsBottom(AnchorType anchor) {
    return anchor == AnchorType::BottomLeft || anchor == AnchorType::BottomCenter ||
           anchor == AnchorType::BottomRight;
}

const char* DebugController::PanelName(AnchorType anchor) {
    return IsValid(anchor) ? kLooks[static_cast<int>(anchor)].name : "";
}

// Maps an anchor to pointers to members, so one loop can fill the separate panel fields and the
// accessors can read them back without a switch. The rows must follow the numbering of AnchorType;
// a swapped pair would hand out the wrong panel.
const DebugController::PanelSlot* DebugController::Slot(AnchorType anchor) {
    static const PanelSlot slots[] = {
        {&DebugController::_topLeftGO, &DebugController::_topLeftRectTransform,
         &DebugController::_topLeftImage},
        {&DebugController::_topCenterGO, &DebugController::_topCenterRectTransform,
         &DebugController::_topCenterImage},
        {&DebugController::_topRightGO, &DebugController::_topRightRectTransform,
         &DebugController::_topRightImage},
        {&DebugController::_bottomLeftGO, &DebugController::_bottomLeftRectTransform,
         &DebugController::_bottomLeftImage},
        {&DebugController::_bottomCenterGO, &DebugController::_bottomCenterRectTransform,
         &DebugController::_bottomCenterImage},
        {&DebugController::_bottomRightGO, &DebugController::_bottomRightRectTransform,
         &DebugController::_bottomRightImage},
    };
    return IsValid(anchor) ? &slots[static_cast<int>(anchor)] : nullptr;
}

// Null has two causes here: an anchor outside the table, or a field that BuildPanels has not
// filled yet.
engine::SceneObject* DebugController::PanelObject(AnchorType anchor) const {
    const PanelSlot* slot = Slot(anchor);
    return slot ? this->*(slot->go) : nullptr;
}

engine::RectTransform* DebugController::PanelRectTransform(AnchorType anchor) const {
    const PanelSlot* slot = Slot(anchor);
    return slot ? this->*(slot->rect) : nullptr;
}

engine::Image* DebugController::PanelImage(AnchorType anchor) const {
    const PanelSlot* slot = Slot(anchor);
    return slot ? this->*(slot->image) : nullptr;
}

void DebugController::Awake() {
    if (!ClaimInstance()) return;

    // The search stops at the first child that yields a canvas, so the order of the children
    // matters if several hold one.
    for (engine::SceneObject* child : sceneObject()->children()) {
        if (auto* canvas = child->GetComponentInChildren<engine::Canvas>(true)) {
            _debugCanvas = canvas;
            break;
        }
    }
    if (_debugCanvas) _debugCanvas->SetWorldCamera(engine::Camera::main());
    // The root falls back from the one in the Def to the canvas object and then to the
    // controller's own object. After these two lines it is not null, which BuildPanels needs
    // because it dereferences it unchecked.
    if (!_debugGO && _debugCanvas) _debugGO = _debugCanvas->sceneObject();
    if (!_debugGO) _debugGO = sceneObject();

    _debugScreen = GetComponent<DebugScreen>();
    _debugFPS = GetComponent<DebugFPS>();
    BuildPanels();
}

void DebugController::BuildPanels() {
    // Awake and every SetAnchorPosition call come through here; the flag lets only the first one
    // build, so no panel is created twice.
    if (_panelsBuilt) return;
    _panelsBuilt = true;

    _debugRectTransform = _debugGO->rectTransform();
    // Only a separate root is reshaped to fill its parent. When the root is the controller's own
    // object, its transform stays as it was.
    if (_debugRectTransform && _debugGO != sceneObject()) {
        _debugRectTransform->SetAnchoredPosition(Vector2Extension::zero);
        _debugRectTransform->SetSizeDelta(Vector2Extension::zero);
        RectTransformExtension::SetStretchStretchAnchor(*_debugRectTransform);
        _debugRectTransform->SetPivot(Vector2Extension::half);
        _debugRectTransform->SetLocalScale(Vector3Extension::one);
    }

    for (AnchorType anchor : kAnchors) {
        const PanelLook& look = kLooks[static_cast<int>(anchor)];
        const PanelSlot& slot = *Slot(anchor);
        engine::SceneObject* panel = engine::SceneObject::CreateWithRect(look.name);
        panel->SetParent(_debugGO, false);
        engine::RectTransform& rect = *panel->rectTransform();
        look.preset(rect);
        rect.SetPivot(look.pivot);
        rect.SetAnchoredPosition(Vector2Extension::zero);

        engine::VerticalLayoutGroup::Def column;
        column.padding = {_panelPadding, _panelPadding, _panelPadding, _panelPadding};
        column.spacing = _panelSpacing;
        column.childAlignment = engine::TextAnchor::UpperLeft;
        column.childControlWidth = true;
        column.childControlHeight = true;
        column.childForceExpandWidth = true;
        column.childForceExpandHeight = true;
        panel->AddComponent<engine::VerticalLayoutGroup>(column);

        engine::ContentSizeFitter::Def fit;
        fit.horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        fit.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        // The fitter follows the preferred size of the column above. With padding 2 and spacing 1,
        // two labels 5 units high give a panel of 2 + 5 + 1 + 5 + 2 = 15 units.
        panel->AddComponent<engine::ContentSizeFitter>(fit);

        engine::Image::Def background;
        background.color = engine::Color{0, 0, 0, _backgroundAlpha};
        // Taps on the background go on to the game (the joystick may sit under a bottom panel).
        background.raycastTarget = false;
        engine::Image* image = panel->AddComponent<engine::Image>(background);
        // The image is added even when backgrounds are off and is merely disabled, so PanelImage
        // still returns an object for a valid anchor.
        if (!_displayBackgrounds) image->SetEnabled(false);

        this->*(slot.go) = panel;
        this->*(slot.rect) = &rect;
        this->*(slot.image) = image;
        // A new panel is empty, so it starts inactive until a label is placed in it.
        panel->SetActive(false);
    }
}

void DebugController::SetAnchorPosition(AnchorType aPosition, engine::RectTransform& rect) {
    BuildPanels();
    if (engine::SceneObject* panel = PanelObject(aPosition)) {
        if (!panel->activeSelf()) panel->SetActive(true);
        rect.sceneObject()->SetParent(panel, false);
    }
    // This also settles the panel the label came from: if nothing visible is left there, it is
    // hidden. A label that is itself inactive does not keep its new panel open.
    RefreshPanels();
}

void DebugController::SetAnchorPosition(AnchorType aPosition, engine::RectTransform& rect,
                                        engine::Text& text) {
    // The check has to come before the index. For an invalid anchor the text keeps its alignment
    // and the call below only refreshes the panels.
    if (IsValid(aPosition)) text.SetAlignment(kLooks[static_cast<int>(aPosition)].alignment);
    SetAnchorPosition(aPosition, rect);
}

// Asks for the child's own active flag, not its state in the hierarchy. Children of a hidden panel
// are inactive in the hierarchy, so with that test a hidden panel could never qualify to be shown
// again. Destroyed children may still be listed and do not count.
bool DebugController::HasVisibleChild(const engine::SceneObject& panel) {
    for (const engine::SceneObject* child : panel.children())
        if (child->activeSelf() && !child->isDestroyed()) return true;
    return false;
}

void DebugController::RefreshPanels() {
    for (AnchorType anchor : kAnchors) {
        engine::SceneObject* panel = PanelObject(anchor);
        if (!panel) continue;
        const bool show = HasVisibleChild(*panel);
        if (panel->activeSelf() != show) panel->SetActive(show);
    }
}

// Has no effect when the root fell back to the controller's own object, because that object also
// carries this controller and its companions.
void DebugController::SetOverlayVisible(bool visible) {
    if (_debugGO && _debugGO != sceneObject()) _debugGO->SetActive(visible);
}

// Looks at the whole hierarchy, so the overlay also counts as hidden when a parent of the root is
// inactive.
bool DebugController::overlayVisible() const {
    return _debugGO && _debugGO->activeInHierarchy();
}

void DebugController::Update() {
    if (_toggleKeyEnabled && engine::Input::GetKeyDown(_toggleKey)) SetOverlayVisible(!overlayVisible());
}

}  // namespace floe
