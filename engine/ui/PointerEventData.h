#pragma once
// What the event system tells a handler about a pointer (a finger, or the mouse): where it is and was,
// what it went down on, and whether it is dragging. Positions are game-view pixels, origin bottom-left.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class SceneObject;

// A graphic found under a screen point.
struct RaycastResult {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    Vector3 worldPosition;  // the point in the canvas's world space
    // Camera that maps the canvas to the screen (nullptr for screen canvases).
    Camera* eventCamera = nullptr;
    bool valid() const { return object != nullptr; }
};

struct PointerEventData {
    static constexpr int kMouseId = -1;

    int pointerId = kMouseId;  // a touch's fingerId, or kMouseId
    Vector2 position;
    Vector2 delta;  // movement since the previous frame
    Vector2 pressPosition;
    Vector2 scrollDelta;  // mouse wheel, notches (y positive away from the player)
    float clickTime = 0;  // unscaled time of the last click
    int clickCount = 0;

    SceneObject* pointerEnter = nullptr;     // the object under the pointer
    SceneObject* pointerPress = nullptr;     // the object that took the press
    SceneObject* rawPointerPress = nullptr;  // the object hit by the press, whether it handled it or not
    SceneObject* pointerDrag = nullptr;      // the object that receives drag events
    std::vector<SceneObject*> hovered;       // pointerEnter and its parents that were told of the enter
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    // Drags begin only after the pointer moved the event system's threshold (a handler can turn it off).
    bool useDragThreshold = true;
    bool used = false;

    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    void Use() { used = true; }
};

}  // namespace engine
