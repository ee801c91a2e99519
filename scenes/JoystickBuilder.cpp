#include "scenes/JoystickBuilder.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/play/input/ControlsFile.h"
#include "game/play/input/CorvaneJoystick.h"
#include "scenes/PlayLinks.h"

namespace floe {

namespace {

engine::RectTransform* CentredChild(const std::string& name, engine::SceneObject* parent, float size) {
    engine::SceneObject* o = engine::SceneObject::CreateWithRect(name, parent);
    engine::RectTransform* rect = o->rectTransform();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({size, size});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

// Pictures of the joystick never catch taps: the joystick reads touches itself.
engine::Image* AddPicture(engine::RectTransform* rect, const std::string& sprite, engine::Color color) {
    engine::Image::Def def;
    def.sprite = engine::Sprite::Load(sprite);
    def.preserveAspect = true;
    def.raycastTarget = false;
    def.color = color;
    return rect->sceneObject()->AddComponent<engine::Image>(def);
}

}  // namespace

JoystickConfiguration HudJoystickConfiguration() {
    JoystickConfiguration c;
    c.JoystickType = JoystickConfiguration::JoystickInputType::Default;
    // The tutorial's steering page is done by steering, while the run behind it waits.
    c.ConfigurationFlags = JoystickConfiguration::JoystickConfigurationFlags::AllowInputDuringTutorial;
    // The art's own sizes: a 360 px base and a 160 px knob that travels 100 px from the centre.
    c.BaseRadius = 360;
    c.KnobRadius = 160;
    c.KnobMovementRadius = 200;
    c.DeadZoneRadius = 0;
    c.TapRadiusRatio = 1.2f;
    c.InputRadiusRatio = 1.5f;
    return c;
}

void PlaceJoystick(engine::RectTransform& joystickRect, JoystickHand hand, engine::Vector2 margin) {
    float corner = hand == JoystickHand::Left ? 0.0f : 1.0f;
    joystickRect.SetAnchors({corner, 0}, {corner, 0});
    joystickRect.SetPivot({0.5f, 0.5f});
    engine::Vector2 half = joystickRect.sizeDelta() * 0.5f;
    float x = margin.x + half.x;
    joystickRect.SetAnchoredPosition({hand == JoystickHand::Left ? x : -x, margin.y + half.y});
}

JoystickBuild BuildJoystick(engine::RectTransform& area, const JoystickBuilderDef& def) {
    const JoystickConfiguration& config = def.configuration;
    JoystickBuild out;

    engine::SceneObject* root = engine::SceneObject::CreateWithRect("Joystick", area.sceneObject());
    out.joystickRect = root->rectTransform();
    out.joystickRect->SetSizeDelta({config.BaseRadius, config.BaseRadius});
    PlaceJoystick(*out.joystickRect, def.hand, def.margin);

    engine::RectTransform* base = CentredChild("Base", root, config.BaseRadius);
    out.baseImage = AddPicture(base, def.baseSprite, engine::Color::White());

    CorvaneJoystick::Def joystick;
    if (config.ShowDebug()) {
        joystick.debugTapRadiusRectTransform = CentredChild("Debug Tap Radius", root, config.TapRadius());
        joystick.debugBoundsRadiusRectTransform =
            CentredChild("Debug Input Radius", root, config.InputRadius());
        joystick.debugKnobMovementRadiusRectTransform =
            CentredChild("Debug Knob Movement Radius", root, config.KnobMovementRadius);
        joystick.debugDeadZoneRectTransform = CentredChild("Debug Dead Zone", root, config.DeadZoneRadius);
        for (engine::RectTransform* circle :
             {joystick.debugTapRadiusRectTransform, joystick.debugBoundsRadiusRectTransform,
              joystick.debugKnobMovementRadiusRectTransform, joystick.debugDeadZoneRectTransform})
            AddPicture(circle, def.debugSprite, engine::Color::White());
    }

    engine::RectTransform* knob = CentredChild("Knob", root, config.KnobRadius);
    out.knobImage = AddPicture(knob, def.knobSprite, engine::Color::White());

    if (config.ShowDebug()) {
        joystick.debugTouchLocationRectTransform =
            CentredChild("Debug Touch Location", root, def.debugMarkerSize);
        joystick.debugTouchLocationImage = AddPicture(joystick.debugTouchLocationRectTransform,
                                                      def.debugSprite, config.ValidTapPositionColor);
    }

    joystick.joystickConfiguration = config;
    joystick.joystickBaseRectTransform = base;
    joystick.joystickBaseImage = out.baseImage;
    joystick.joystickKnobRectTransform = knob;
    joystick.joystickKnobImage = out.knobImage;
    out.joystick = root->AddComponent<CorvaneJoystick>(std::move(joystick));

    InputController::Def input;
    input.joystickMode = InputController::JoystickMode::SingleJoystick;
    input.joystickContainer = &area;
    input.primaryJoystick = out.joystick;
    input.primaryJoystickConfiguration = config;
    input.throwButton = def.throwButton;
    input.slideButton = def.slideButton;
    input.pauseButton = def.pauseButton;
    input.gamepadDeadZone = def.gamepadDeadZone;
    input.controlsFile = ControlsFile::PathInDataFolder();
    input.links = InputLinksToScreens();
    out.inputController =
        engine::SceneObject::Create("InputController")->AddComponent<InputController>(input);
    return out;
}

}  // namespace floe
