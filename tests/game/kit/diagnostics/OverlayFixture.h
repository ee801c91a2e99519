#pragma once
// The debug overlay built as the game builds it, on a 540 x 960 game view, with fixed memory and device
// readings so the label texts are known. Taps and keys go in as real SDL events through the event pump.

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "scenes/DebugOverlayBuilder.h"
#include "tests/game/kit/diagnostics/DiagnosticsFixture.h"
#include "tests/support/SdlEvents.h"

namespace floe::test {

inline DebugMemory FixedMemory() {
    return {12.5 * 1048576, 8.25 * 1048576};
}

inline DebugDeviceFacts FixedDevice() {
    DebugDeviceFacts d;
    d.operatingSystem = "Debian GNU/Linux 12 (bookworm)";
    d.platformName = "LinuxPlayer";
    d.processorType = "Test CPU";
    d.processorCount = 8;
    d.graphicsDeviceName = "Test GPU";
    d.graphicsDeviceVersion = "OpenGL 4.6";
    d.graphicsDeviceType = "opengl";
    d.graphicsShaderLevel = 45;
    d.graphicsMemorySizeMB = 0;
    d.systemMemorySizeMB = 16000;
    d.screenWidth = 1920;
    d.screenHeight = 1080;
    d.screenRefreshRate = 60;
    d.windowWidth = 540;
    d.windowHeight = 960;
    d.screenDpi = 96;
    d.deviceModel = "Test PC";
    return d;
}

class OverlayFixture : public DiagnosticsFixture {
  protected:
    void SetUp() override {
        DiagnosticsFixture::SetUp();
        _savedScreen = engine::Screen::state();
        engine::ScreenState s = _savedScreen;
        s.width = 540;
        s.height = 960;
        engine::Screen::Set(s);
        engine::Input::SetLetterbox(engine::Letterbox::Fit(540, 960, 540, 960));
    }
    void TearDown() override {
        if (_engine && _pumping) _engine->RemoveModule(&_pump);
        DiagnosticsFixture::TearDown();
        engine::Screen::Set(_savedScreen);
        if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // The game's debug-build values, with fixed readings.
    static DebugOverlayDef GameDef() {
        DebugOverlayDef def =
            DebugOverlayDef::ForBuild(BuildType::DebugBuild, engine::RuntimePlatform::LinuxPlayer);
        def.fps.readMemory = FixedMemory;
        def.fps.readDeviceFacts = FixedDevice;
        return def;
    }

    DebugOverlay Build(const DebugOverlayDef& def = GameDef()) {
        _overlay = BuildDebugOverlay(nullptr, def);
        return _overlay;
    }

    // `frames` frames that end `seconds` after the last refresh: all but the last within the first 0.95 s,
    // so the refresh falls on the last frame.
    void RunInterval(int frames, float seconds) {
        Tick(frames - 1, 0.95f / static_cast<float>(frames - 1));
        Tick(1, seconds - 0.95f);
    }

    static std::string Label(const engine::Text* text) { return text ? text->text() : "<no label>"; }

    // ---- real SDL input -------------------------------------------------------------------------------
    void StartEvents() {
        if (!_sdlStarted) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
            _sdlStarted = true;
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        if (!_pumping) _engine->AddModule(&_pump);
        _pumping = true;
        if (!engine::EventSystem::current())
            engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    // A mouse press and release at a game-view point (origin bottom-left).
    void Click(engine::Vector2 at) {
        PushMouseMove(at);
        for (bool down : {true, false}) {
            PushMouseButton(down, at);
            Tick();
        }
    }
    void PressKey(SDL_Scancode key) {
        for (bool down : {true, false}) {
            PushKey(key, down);
            Tick();
        }
    }
    // The centre of a rectangle in game-view pixels (after the canvases' layout).
    static engine::Vector2 CentreOf(const engine::RectTransform& rect) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Vector3 corners[4];
        rect.GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    DebugOverlay _overlay;

  private:
    engine::EventPump _pump;
    engine::ScreenState _savedScreen;
    bool _sdlStarted = false;
    bool _pumping = false;
};

}  // namespace floe::test
