/*
 * Polls the pads anew on each call and keeps no state; the first pad in index order that passes a
 * test settles the answer.
 */
#include "game/play/input/GamepadSteering.h"

#include <algorithm>

#include "engine/platform/Input.h"

namespace floe {

engine::Vector2 GamepadSteering::Direction(float deadZone) {
    // The cap of 0.99 keeps the divisor 1 - deadZone above zero.
    deadZone = std::clamp(deadZone, 0.0f, 0.99f);
    for (int i = 0; i < engine::Input::gamepadCount(); ++i) {
        const engine::Gamepad* pad = engine::Input::GetGamepad(i);
        if (!pad) continue;
        engine::Vector2 stick = pad->leftStick();
        float push = stick.Magnitude();
        if (push <= deadZone) continue;
        // With a dead zone of 0.2, a push of 0.6 gives 0.4 / 0.8 = 0.5; the minimum catches raw
        // pushes longer than 1.
        float scaled = std::min(1.0f, (push - deadZone) / (1 - deadZone));
        return stick / push * scaled;
    }
    return {};
}

bool GamepadSteering::AnyButtonDown(SDL_GameControllerButton button) {
    for (int i = 0; i < engine::Input::gamepadCount(); ++i)
        if (const engine::Gamepad* pad = engine::Input::GetGamepad(i); pad && pad->GetButtonDown(button))
            return true;
    return false;
}

bool GamepadSteering::AnyButtonHeld(SDL_GameControllerButton button) {
    for (int i = 0; i < engine::Input::gamepadCount(); ++i)
        if (const engine::Gamepad* pad = engine::Input::GetGamepad(i); pad && pad->GetButton(button))
            return true;
    return false;
}

}  // namespace floe
