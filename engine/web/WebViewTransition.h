#pragma once
// How far a web view is shown: 0 hidden ... 1 fully shown, moving in real time towards the last Show or
// Hide, with a fade and/or a slide from an edge. Shared by the desktop view (drawn by the game) and the
// browser's (an element of the page), so both appear and go the same way.

#include <functional>

#include "engine/core/Math.h"

namespace engine {

// The edge a view slides in from and out to.
enum class WebViewEdge { None, Top, Left, Bottom, Right };

class WebViewTransition {
  public:
    // Without fade or edge, or with a duration of 0, the change is immediate. `completion` runs once the
    // change is complete (in a later Advance); a change cut short by the next Start drops it.
    void Start(float target, bool fade, WebViewEdge edge, float duration, std::function<void()> completion);
    // Moves on by `realSeconds` and runs the completion once the target is reached.
    void Advance(float realSeconds);

    float visibility() const { return _visibility; }
    float target() const { return _target; }
    bool fades() const { return _fade; }
    // Where `frame` is drawn now, moved by a slide, in a view of `viewWidth` x `viewHeight` pixels
    // (bottom-left origin).
    Rect Place(Rect frame, float viewWidth, float viewHeight) const;

  private:
    float _visibility = 0;
    float _target = 0;
    float _speed = 0;  // visibility per real second
    bool _fade = false;
    WebViewEdge _edge = WebViewEdge::None;
    std::function<void()> _completion;
};

}  // namespace engine
