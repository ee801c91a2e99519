#include "engine/web/WebViewTransition.h"

#include <algorithm>

namespace engine {

void WebViewTransition::Start(float target, bool fade, WebViewEdge edge, float duration,
                              std::function<void()> completion) {
    _target = target;
    _fade = fade;
    _edge = edge;
    _completion = std::move(completion);
    bool animated = (fade || edge != WebViewEdge::None) && duration > 0;
    if (!animated) {
        _visibility = target;
        _speed = 0;
    } else {
        _speed = 1.0f / duration;
    }
}

void WebViewTransition::Advance(float realSeconds) {
    if (_visibility != _target) {
        float step = _speed * realSeconds;
        _visibility = _target > _visibility ? std::min(_target, _visibility + step)
                                            : std::max(_target, _visibility - step);
    }
    if (_visibility == _target && _completion) {
        auto done = std::move(_completion);
        _completion = {};
        done();
    }
}

Rect WebViewTransition::Place(Rect r, float viewWidth, float viewHeight) const {
    if (_edge == WebViewEdge::None || _visibility >= 1) return r;
    float away = 1 - _visibility;
    switch (_edge) {
        case WebViewEdge::Top:
            r.y += (viewHeight - r.y) * away;
            break;
        case WebViewEdge::Bottom:
            r.y -= (r.y + r.height) * away;
            break;
        case WebViewEdge::Left:
            r.x -= (r.x + r.width) * away;
            break;
        case WebViewEdge::Right:
            r.x += (viewWidth - r.x) * away;
            break;
        case WebViewEdge::None:
            break;
    }
    return r;
}

}  // namespace engine
