#pragma once
// The building blocks every screen is made of, in the game's look: rounded panels and buttons from the
// nine-sliced UI art, labels in Quicksand, icons, toggles and sliders. Sizes and positions are canvas
// units of the 1080 x 1920 reference canvas; anchors and pivots are fractions of the parent.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextAnchor.h"
#include "game/presentation/ui/UIAnimator.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace floe {

// Where a rectangle sits: its anchor point and pivot (fractions), its size and its offset from the anchor.
struct ScreenPlacement {
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 size{100, 100};
    engine::Vector2 position{0, 0};
};

struct ScreenLabelStyle {
    float fontSize = 48;
    engine::FontWeight weight = engine::FontWeight::Bold;
    engine::Color color = engine::Color::FromRgb(0x1F2428);
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
};

class ScreenKit {
  public:
    // The palette of the game.
    static constexpr engine::Color kDark = engine::Color::FromRgb(0x1F2428);
    static constexpr engine::Color kLight = engine::Color::FromRgb(0xFFFFFF);
    static constexpr engine::Color kFloe = engine::Color::FromRgb(0xEAF6FF);
    static constexpr engine::Color kShade = engine::Color::FromRgb(0xCFE8F7);
    static constexpr engine::Color kBlue = engine::Color::FromRgb(0x6DBEE5);
    static constexpr engine::Color kBlueLip = engine::Color::FromRgb(0x3E8FBE);
    static constexpr engine::Color kWater = engine::Color::FromRgb(0x1B4F7A);
    static constexpr engine::Color kHeart = engine::Color::FromRgb(0xE5484D);
    static constexpr engine::Color kCoin = engine::Color::FromRgb(0xFFC857);
    static constexpr engine::Color kCoinDeep = engine::Color::FromRgb(0xF2A541);

    enum class ButtonLook { Primary, Secondary, Danger };

    using Placement = ScreenPlacement;
    using LabelStyle = ScreenLabelStyle;

    // ---- screens
    // A screen object filling the canvas, with its animator; the builder adds its panel as the first child
    // and then its screen component.
    static engine::SceneObject* Screen(const std::string& name, engine::SceneObject* canvas,
                                       const UIAnimator::Def& animator);

    // ---- rectangles
    static engine::RectTransform* Rect(const std::string& name, engine::SceneObject* parent,
                                       const Placement& placement);
    // A rectangle that fills its parent.
    static engine::RectTransform* Fill(const std::string& name, engine::SceneObject* parent);
    static void Place(engine::RectTransform& rect, const Placement& placement);

    // ---- pictures
    static engine::Image* Picture(const std::string& name, engine::SceneObject* parent,
                                  const std::string& art, const Placement& placement,
                                  engine::Color color = kLight);
    // The white rounded panel of dialogs and menus, nine-sliced to any size.
    static engine::Image* Panel(const std::string& name, engine::SceneObject* parent,
                                const Placement& placement, engine::Color color = kLight);
    // A 64 px white glyph from ui/icons, tinted.
    static engine::Image* Icon(const std::string& name, engine::SceneObject* parent, const std::string& icon,
                               const Placement& placement, engine::Color color = kLight);

    // ---- text
    static engine::Text* Label(const std::string& name, engine::SceneObject* parent, const std::string& text,
                               const Placement& placement, const LabelStyle& style = {});

    // ---- controls
    // A wide button with a label and, when `icon` is given, an icon before it, centred on the face.
    static engine::Button* TextButton(const std::string& name, engine::SceneObject* parent, ButtonLook look,
                                      const std::string& label, const std::string& icon,
                                      const Placement& placement, float fontSize = 56);
    // The round blue button with a white icon.
    static engine::Button* RoundButton(const std::string& name, engine::SceneObject* parent,
                                       const std::string& icon, const Placement& placement);
    // The touch ripple every button has: a soft ring grows from the finger and fades, clipped to the button.
    static void AddRipple(engine::SceneObject* button, engine::Color color);
    // The slow breathing of the button that starts play.
    static void AddBreathing(engine::SceneObject* button);
    // A switch: the off picture, with the on picture shown while it is on.
    static engine::Toggle* Switch(const std::string& name, engine::SceneObject* parent,
                                  const Placement& placement, bool isOn);
    // A volume slider from 0 to 1: groove, blue fill and a snowball knob.
    static engine::Slider* VolumeSlider(const std::string& name, engine::SceneObject* parent,
                                        const Placement& placement, float value);

    // Anchor points.
    static constexpr engine::Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
    static constexpr engine::Vector2 kLeft{0, 0.5f}, kCenter{0.5f, 0.5f}, kRight{1, 0.5f};
    static constexpr engine::Vector2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};
};

}  // namespace floe
