#pragma once
// The touch ripple of a button: a circle grows from where the finger went down and fades out, in real
// time so it also plays on pause menus. A button the player cannot use shows no ripple. The circle is a
// child image of the button anchored at its centre; its size at scale 1 and its picture are scene data.
// Presses in quick succession start new ripples on top of the running one.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace floe {

class UIButtonAndroidNativeAnimation final : public engine::Component, public engine::IPointerDownHandler {
  public:
    struct Def {
        engine::Color pressedColor = engine::Color::White();  // the circle's colour
        engine::Image* circleImage = nullptr;                 // the ripple circle, a child of the button
        float animationDuration = 0.5f;                       // seconds to full size and fully clear
    };
    UIButtonAndroidNativeAnimation() : UIButtonAndroidNativeAnimation(Def{}) {}
    explicit UIButtonAndroidNativeAnimation(const Def& def)
        : _pressedColor(def.pressedColor),
          _circleImage(def.circleImage),
          _animationDuration(def.animationDuration) {}

    void OnPointerDown(engine::PointerEventData& eventData) override;

    engine::Color PressedColor() const { return _pressedColor; }
    engine::Image* CircleImage() const { return _circleImage; }
    float AnimationDuration() const { return _animationDuration; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Color _pressedColor;
    engine::Image* _circleImage;
    engine::RectTransform* _circleRectTransform = nullptr;
    engine::Button* _button = nullptr;
    float _animationDuration;
};

}  // namespace floe
