#pragma once
// The events a component can receive from the event system, one interface each. A component takes an
// event by deriving from its interface. Events go to the object under the pointer, or to its nearest
// parent with an enabled component that takes them; every such component on that object receives it.

namespace engine {

struct PointerEventData;

class IEventSystemHandler {
  public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// A press and release on the same object, without a drag in between.
class IPointerClickHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent at the press to the object that will get drag events, before any drag starts.
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// A drag released over this object.
class IDropHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
// Keyboard focus (input fields).
class ISelectHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnDeselect() = 0;
};

// Keys and pads: a move of the focus (arrows, D-pad, stick) and a press of the focused control (Enter,
// Space, pad A).
enum class MoveDirection { Left, Up, Right, Down };
// The focused control's own use of a move (a slider's step, a text field's caret); false lets the focus
// move on.
class IMoveHandler : public virtual IEventSystemHandler {
  public:
    virtual bool OnMove(MoveDirection direction) = 0;
};
// A control that is pressed from the keyboard differently from a click (a slider is not clicked at its
// centre); the others are pressed, released and clicked at their centre, exactly as a tap.
class ISubmitHandler : public virtual IEventSystemHandler {
  public:
    virtual void OnSubmit() = 0;
};

}  // namespace engine
