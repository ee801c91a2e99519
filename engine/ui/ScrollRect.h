#pragma once
// A scroll view: its content rectangle moves inside the viewport (the scroll view's own rectangle
// unless another is set; give the viewport a RectMask2D to clip the content) when the player drags it or
// turns the mouse wheel. Let go and the content glides on with the velocity of the drag, slowing by the
// deceleration rate each second (inertia); past the content's edge it springs back (Elastic), stops dead
// (Clamped), or goes where it is dragged (Unrestricted). All motion runs on real time.
//
// Drag events reach every component on the scroll view's object that takes them, so a pager placed next
// to the scroll view hears the same begin, drag and end; it can read and zero the velocity.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    struct Def {
        RectTransform* content = nullptr;
        RectTransform* viewport = nullptr;  // nullptr: the scroll view's own rectangle
        bool horizontal = true;
        bool vertical = true;
        MovementType movementType = MovementType::Elastic;
        float elasticity = 0.1f;  // seconds the spring-back takes, roughly
        bool inertia = true;
        float decelerationRate = 0.135f;  // share of the velocity left after one second
        float scrollSensitivity = 40;     // canvas units per wheel notch
    };
    ScrollRect() : ScrollRect(Def{}) {}
    explicit ScrollRect(const Def& def);

    RectTransform* content() const { return _content; }
    void SetContent(RectTransform* content) { _content = content; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool h) { _horizontal = h; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType t) { _movementType = t; }
    float elasticity() const { return _elasticity; }
    bool inertia() const { return _inertia; }
    float decelerationRate() const { return _decelerationRate; }
    float scrollSensitivity() const { return _scrollSensitivity; }

    // Content speed in canvas units per second.
    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = {}; }

    // 0 shows the content's left (bottom) end, 1 its right (top) end.
    Vector2 normalizedPosition() const;
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }
    // Heard whenever the content moves or the bounds change, with the normalized position.
    UIEvent<Vector2>& onValueChanged() { return _onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds();
    Bounds ContentBoundsInView() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);
    static float RubberDelta(float overStretching, float viewSize);

    RectTransform* _content;
    RectTransform* _viewport;
    bool _horizontal;
    bool _vertical;
    MovementType _movementType;
    float _elasticity;
    bool _inertia;
    float _decelerationRate;
    float _scrollSensitivity;

    Vector2 _velocity;
    bool _dragging = false;
    bool _scrolling = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Bounds _viewBounds, _contentBounds;
    Bounds _prevViewBounds, _prevContentBounds;
    Vector2 _prevPosition;
    bool _hasPrev = false;
    UIEvent<Vector2> _onValueChanged;
};

}  // namespace engine
