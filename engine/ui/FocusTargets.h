#pragma once
// Which controls keys and pads can reach, and where they are: the geometry the focus moves by. A control
// is reachable when it takes input and shows (inside the view and every clipping mask above it, not on
// a panel scaled down to nothing). Positions are view pixels, origin bottom-left.

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Canvas;
class SceneObject;
class Selectable;
class SelectionScope;

class FocusTargets {
  public:
    // Whether keys can bring the focus to the control now: interactable, navigable, active and showing.
    static bool Navigable(const Selectable& selectable);
    // The object's rectangle in view pixels.
    static Rect ViewBox(const SceneObject& object);
    // The navigable controls of the scope (not of scopes inside it), in hierarchy order, and those it
    // shares (SelectionScope::ShareControls) unless `ownOnly`; `firstOnly` stops at the first one.
    static void Controls(const SelectionScope& scope, std::vector<Selectable*>& out, bool ownOnly = false,
                         bool firstOnly = false);
    // The scope's control nearest `from` in the direction; nullptr when none lies that way.
    static Selectable* FindInDirection(const SelectionScope& scope, const SceneObject& from, MoveDirection d);

    // The root canvas the object is drawn by, or nullptr.
    static Canvas* RootCanvas(const SceneObject* object);
    // Whether `a` is drawn after (over) `b` on one canvas: later in hierarchy order.
    static bool DrawnAfter(const SceneObject* a, const SceneObject* b);
    // Reading order: rows from the top, then left to right.
    static bool ReadsBefore(const Rect& a, const Rect& b);
};

}  // namespace engine
