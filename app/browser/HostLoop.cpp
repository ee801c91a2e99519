#include "app/HostLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <exception>

#include "app/browser/CanvasResolution.h"
#include "engine/core/Log.h"
#include "engine/platform/WindowSignals.h"
#include "game/play/game_flow/WorldController.h"

namespace floe {

namespace {

// The game's reference resolution: the least the view is drawn at, so its text stays readable.
constexpr int kReferenceWidth = 540;
constexpr int kReferenceHeight = 960;

// Each step up costs frames that lay labels and art out at the new size, and a step that cannot hold
// costs a few late frames more: try one only after a quarter of a minute without a late frame.
constexpr double kCalmSecondsToStepUp = 15;
// The browser takes some frames of its own to put a canvas of a new size on screen: half a second of
// frames after a step is not judged.
constexpr int kSettleFrames = 30;

// A run being played: a step up waits for it to end, so its stall falls between runs.
bool RunInPlay() {
    const WorldController* world = WorldController::Instance();
    return world && world->GamePlaying();
}

engine::RenderScale::Def ResolutionRule() {
    engine::RenderScale::Def def;
    def.calmSecondsToStepUp = kCalmSecondsToStepUp;
    def.settleFrames = kSettleFrames;
    return def;
}

// A session and the canvas resolution its frames are judged by.
struct BrowserSession {
    HostSession session;
    CanvasResolution resolution;
};

void Signal(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    engine::WindowSignals::HandleEvent(e);
}

// A hidden page (another tab, a locked phone) is a window that lost focus and went out of sight: the
// run pauses and the sound stops at once, from inside the browser's event, since a hidden page gets
// no more animation frames to notice it in. Coming back shows the pause screen, as on the desktop.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    engine::Log::Info(e->hidden ? "The page is hidden" : "The page shows again");
    if (e->hidden) {
        Signal(SDL_WINDOWEVENT_FOCUS_LOST);
        Signal(SDL_WINDOWEVENT_HIDDEN);
    } else {
        Signal(SDL_WINDOWEVENT_SHOWN);
        Signal(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
    return EM_FALSE;
}

void End(BrowserSession* browser) {
    HostSession* session = &browser->session;
    emscripten_cancel_main_loop();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    std::printf("floefight: the session is over (exit status %d)\n", session->exitCode());
    std::fflush(stdout);
    // The page's own state (browser/shell): a test waits for it; a player keeps seeing the last frame.
    EM_ASM(
        {
            if (Module.onSessionOver) Module.onSessionOver($0);
        },
        session->exitCode());
    delete browser;
}

void OneFrame(void* arg) {
    auto* browser = static_cast<BrowserSession*>(arg);
    browser->resolution.BeginFrame();
    try {
        browser->session.Resume();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "floefight: the game stopped: %s\n", e.what());
        End(browser);
        return;
    }
    browser->resolution.EndFrame();
    if (browser->session.done()) End(browser);
}

}  // namespace

int HostLoop::Run(HostSession session) {
    if (session.done()) return session.exitCode();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    // Frames at the display's rate (0: requestAnimationFrame). Nothing waits here: the session lives
    // on the heap and main() returns, leaving the page running.
    auto* browser = new BrowserSession{
        std::move(session), CanvasResolution(ResolutionRule(), kReferenceWidth, kReferenceHeight, RunInPlay)};
    emscripten_set_main_loop_arg(OneFrame, browser, 0, 0);
    return 0;
}

}  // namespace floe
