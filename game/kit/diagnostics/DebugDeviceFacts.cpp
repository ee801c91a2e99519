/*
 * Takes one snapshot of the system, graphics and display data for the overlay. Gather asks the
 * static device queries directly, but the graphics data needs the live renderer, which
 * FindRenderer looks up among the engine's modules. A source that is absent leaves its fields at
 * their defaults.
 */
#include "game/kit/diagnostics/DebugDeviceFacts.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace floe {

namespace {

// Returns the first module that is a renderer, or null when no engine is current or none of its
// modules is one.
engine::Renderer* FindRenderer() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    for (engine::EngineModule* module : engine->modules())
        if (auto* renderer = dynamic_cast<engine::Renderer*>(module)) return renderer;
    return nullptr;
}

}  // namespace

DebugDeviceFacts DebugDeviceFacts::Gather() {
    DebugDeviceFacts facts;
    facts.operatingSystem = engine::DeviceInfo::operatingSystem();
    facts.platformName = engine::Application::platformName();
    facts.processorType = engine::DeviceInfo::processorType();
    facts.processorCount = engine::DeviceInfo::processorCount();
    facts.systemMemorySizeMB = engine::DeviceInfo::systemMemorySizeMB();
    facts.deviceModel = engine::DeviceInfo::deviceModel();

    engine::Renderer* renderer = FindRenderer();
    // Without a renderer the three graphics strings stay empty; the overlay then prints "N/A" for
    // the name and the version.
    if (renderer) {
        const engine::GraphicsInfo graphics = engine::DeviceInfo::graphics(renderer->device().sdl());
        facts.graphicsDeviceName = graphics.deviceName;
        facts.graphicsDeviceVersion = graphics.apiVersion;
        facts.graphicsDeviceType = graphics.apiName;
    }
    const engine::ScreenInfo screen =
        engine::DeviceInfo::screen(renderer ? renderer->window().window() : nullptr);
    // Zero in these four fields therefore means that no display data was available.
    if (screen.available) {
        facts.screenWidth = screen.width;
        facts.screenHeight = screen.height;
        facts.screenRefreshRate = screen.refreshRate;
        facts.screenDpi = screen.dpi;
    }
    facts.windowWidth = engine::Screen::width();
    facts.windowHeight = engine::Screen::height();
    return facts;
}

}  // namespace floe
