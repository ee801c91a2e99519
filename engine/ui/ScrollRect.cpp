#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A critically damped spring towards `target` (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

}  // namespace

ScrollRect::ScrollRect(const Def& def)
    : _content(def.content),
      _viewport(def.viewport),
      _horizontal(def.horizontal),
      _vertical(def.vertical),
      _movementType(def.movementType),
      _elasticity(def.elasticity),
      _inertia(def.inertia),
      _decelerationRate(def.decelerationRate),
      _scrollSensitivity(def.scrollSensitivity) {}

RectTransform* ScrollRect::viewport() const {
    return _viewport ? _viewport : rectTransform();
}

void ScrollRect::OnEnable() {
    _hasPrev = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _scrolling = false;
    _velocity = {};
}

// ---- bounds --------------------------------------------------------------------------------------------

ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
    const RectTransform* view = viewport();
    if (!_content || !view) return {};
    Vector3 corners[4];
    _content->GetWorldCorners(corners);
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& c : corners) {
        Vector2 p = view->InverseTransformPoint(c).xy();
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled the view, placed by its pivot.
    Bounds b{mn, mx};
    Rect vr = view->rect();
    Vector2 size = b.size(), centre = (b.min + b.max) * 0.5f;
    Vector2 pivot = _content->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = At(vr.size(), a) - At(size, a);
        if (excess > 0) {
            At(centre, a) -= excess * (At(pivot, a) - 0.5f);
            At(size, a) = At(vr.size(), a);
        }
    }
    return {centre - size * 0.5f, centre + size * 0.5f};
}

void ScrollRect::UpdateBounds() {
    const RectTransform* view = viewport();
    if (!view) return;
    Rect vr = view->rect();
    _viewBounds = {vr.min(), vr.max()};
    _contentBounds = ContentBoundsInView();
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = _contentBounds.min, mx = _contentBounds.max;
    if (_horizontal) {
        mn.x += delta.x, mx.x += delta.x;
        float maxOffset = _viewBounds.max.x - mx.x;
        float minOffset = _viewBounds.min.x - mn.x;
        // A gap at the left is closed first.
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (_vertical) {
        mn.y += delta.y, mx.y += delta.y;
        float maxOffset = _viewBounds.max.y - mx.y;
        float minOffset = _viewBounds.min.y - mn.y;
        // A gap at the top is closed first, as a list is read from the top.
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = over < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * sign;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    if (!_content) return;
    Vector2 current = _content->anchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position == current) return;
    _content->SetAnchoredPosition(position);
    UpdateBounds();
}

// ---- normalized position -------------------------------------------------------------------------------

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* view = viewport();
    if (!_content || !view) return {};
    Rect vr = view->rect();
    Bounds viewB{vr.min(), vr.max()};
    Bounds content = ContentBoundsInView();
    Vector2 out;
    for (int a = 0; a < 2; ++a) {
        float hidden = At(content.size(), a) - At(viewB.size(), a);
        if (hidden <= 0.001f) {
            At(out, a) = At(viewB.min, a) > At(content.min, a) ? 1.0f : 0.0f;
        } else {
            At(out, a) = (At(viewB.min, a) - At(content.min, a)) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    if (!_content) return;
    UpdateBounds();
    float hidden = At(_contentBounds.size(), axis) - At(_viewBounds.size(), axis);
    float minPosition = At(_viewBounds.min, axis) - value * hidden;
    Vector2 anchored = _content->anchoredPosition();
    float target = At(anchored, axis) + minPosition - At(_contentBounds.min, axis);
    if (std::fabs(At(anchored, axis) - target) > 0.01f) {
        At(anchored, axis) = target;
        _content->SetAnchoredPosition(anchored);
        At(_velocity, axis) = 0;
        UpdateBounds();
    }
}

// ---- pointer events ------------------------------------------------------------------------------------

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A finger put down on a gliding list stops it.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !_content) return;
    UpdateBounds();
    // From where the finger went down: the content stays under the finger once the drag threshold is past.
    _pointerStartLocal = RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *viewport(), eventData.pressPosition, eventData.pressEventCamera());
    _contentStartPosition = _content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || !isActiveAndEnabled() || !_content) return;
    Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport(), eventData.position,
                                                                             eventData.pressEventCamera());
    UpdateBounds();
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        // Past the edge the content follows the finger ever more stiffly.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, _viewBounds.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, _viewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !_content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Turning the wheel away from you shows what is above: the content moves down.
    delta.y *= -1;
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = _content->anchoredPosition() + delta * _scrollSensitivity;
    if (_movementType == MovementType::Clamped)
        position += CalculateOffset(position - _content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
    _scrolling = true;
}

// ---- motion --------------------------------------------------------------------------------------------

void ScrollRect::LateUpdate() {
    if (!_content) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    if (dt > 0 && !_dragging && (offset != Vector2{} || _velocity != Vector2{})) {
        Vector2 position = _content->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (_movementType == MovementType::Elastic && At(offset, a) != 0) {
                float speed = At(_velocity, a);
                float smoothTime = _elasticity * (_scrolling ? 3.0f : 1.0f);
                float from = At(_content->anchoredPosition(), a);
                float target = from + At(offset, a);
                At(position, a) = SmoothDamp(from, target, speed, smoothTime, dt);
                if (std::fabs(speed) < 1) {
                    speed = 0;
                    // The spring's tail would creep for seconds; half a unit away it is home.
                    if (std::fabs(target - At(position, a)) < 0.5f) At(position, a) = target;
                }
                At(_velocity, a) = speed;
            } else if (_inertia) {
                At(_velocity, a) *= std::pow(_decelerationRate, dt);
                if (std::fabs(At(_velocity, a)) < 1) At(_velocity, a) = 0;
                At(position, a) += At(_velocity, a) * dt;
            } else {
                At(_velocity, a) = 0;
            }
        }
        if (_movementType == MovementType::Clamped)
            position += CalculateOffset(position - _content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0 && _hasPrev) {
        Vector2 newVelocity = (_content->anchoredPosition() - _prevPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, newVelocity, std::min(1.0f, dt * 10));
    }
    if (!_hasPrev || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
        _content->anchoredPosition() != _prevPosition) {
        bool notify = _hasPrev;
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _prevPosition = _content->anchoredPosition();
        _hasPrev = true;
        if (notify) _onValueChanged.Invoke(normalizedPosition());
    }
    _scrolling = false;
}

}  // namespace engine
