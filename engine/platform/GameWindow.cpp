#include "engine/platform/GameWindow.h"

#include <SDL.h>

#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/OpenGlProbe.h"
#include "engine/platform/PngEncoder.h"
#include "engine/platform/RendererProbeCache.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowPlacementFile.h"

namespace engine {

namespace {

// The display whose usable area holds the middle of `rect`; the first one when none does.
int DisplayHolding(const WindowRect& rect) {
    const SDL_Point middle{rect.x + rect.width / 2, rect.y + rect.height / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) return i;
    }
    return 0;
}

// Where the window opens: the player's last placement fitted to today's display, or the largest window
// of the aspect its usable area holds.
WindowRect OpeningPlacement(const GameWindow::Def& def) {
    WindowPlacement::Limits limits;
    limits.aspectWidth = def.aspectWidth;
    limits.aspectHeight = def.aspectHeight;
    limits.decorationHeight = def.decorationHeight;
    const std::optional<WindowRect> remembered = WindowPlacementFile::Load(def.placementFile);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(remembered ? DisplayHolding(*remembered) : 0, &usable) != 0) {
        Log::Warning(std::string("The display's usable area is unknown (") + SDL_GetError() +
                     "); the window opens at its default size");
        return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), def.width,
                def.height};
    }
    const WindowRect area{usable.x, usable.y, usable.w, usable.h};
    return remembered ? WindowPlacement::Fit(*remembered, area, limits)
                      : WindowPlacement::Choose(area, limits);
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Create(const Def& def, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->_headless = def.headless;
    w->_aspectW = def.aspectWidth;
    w->_aspectH = def.aspectHeight;
    if (def.headless) {
        w->_surface = SDL_CreateRGBSurfaceWithFormat(0, def.width, def.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!w->_surface) return fail("Could not make the off-screen surface");
        w->_renderer = SDL_CreateSoftwareRenderer(w->_surface);
        if (!w->_renderer) return fail("Could not make the software renderer");
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (def.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const WindowRect place = OpeningPlacement(def);
        w->_window = SDL_CreateWindow(def.title.c_str(), place.x, place.y, place.width, place.height, flags);
        w->_placementFile = def.placementFile;
        if (!w->_window) return fail("Could not open the window");
        SDL_SetWindowMinimumSize(w->_window, 90, 160);
        w->_fullScreen = def.fullScreen;
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        const char* driver = SDL_GetCurrentVideoDriver();
        w->_videoDriver = driver ? driver : "";
        w->_probeFile = def.rendererProbeFile;
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        const std::optional<bool> softwareGl =
            RendererProbeCache::RecallSoftwareGl(def.rendererProbeFile, w->_videoDriver, now);
        if (!softwareGl && !def.openGlProbeCommand.empty()) {
            w->_probedOpenGl = true;
            w->_probe = OpenGlProbe::Start(def.openGlProbeCommand, def.openGlProbeTimeoutSeconds);
        } else if (!softwareGl.value_or(false)) {
            // Remembered usable, or looked at here (no probe command): a software GL found now stays
            // loaded for the session, the price the child process saves the game itself.
            w->_probedOpenGl = !softwareGl.has_value();
            w->_renderer = SDL_CreateRenderer(w->_window, -1, rflags);
            if (w->_renderer && OpenGlProbe::IsSoftwareGl(w->_renderer)) {
                if (softwareGl.has_value())
                    Log::Warning(
                        "OpenGL was usable when last probed but is a software one now; SDL's "
                        "software renderer draws instead");
                SDL_DestroyRenderer(w->_renderer);
                w->_renderer = nullptr;
                RendererProbeCache::Remember(def.rendererProbeFile, w->_videoDriver, true, now);
            }
        }
        if (!w->_renderer) {
            // The software renderer must write into the window's own framebuffer, not a GL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!w->_renderer) return fail("Could not make a renderer for the window");
        w->_vsync = def.vsync;
        if (def.vsync) SDL_RenderSetVSync(w->_renderer, 1);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->_renderer, &info) == 0) w->_rendererName = info.name;
    if (!(info.flags & SDL_RENDERER_PRESENTVSYNC)) w->_vsync = false;
    w->Refresh();
    Screen::SetWindow(w.get());
    return w;
}

GameWindow::~GameWindow() {
    if (Screen::window() == this) Screen::SetWindow(nullptr);
    // Remembered as the player left it, unless fullscreen or minimised hides the size they chose.
    if (_window && !_placementFile.empty() && !_fullScreen &&
        !(SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)))
        WindowPlacementFile::Save(_placementFile, placement());
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    // A probe still running when the game closes is given the rest of its time, the window gone, so
    // that its finding is kept for the next launch.
    TakeProbeFinding(true);
}

void GameWindow::Refresh() {
    ++_changes;
    Screen::State s = Screen::state();
    if (_headless) {
        _letterbox = Letterbox::Fit(_surface->w, _surface->h, _surface->w, _surface->h, _aspectW, _aspectH);
    } else {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(_window, &ww, &wh);
        if (SDL_GetRendererOutputSize(_renderer, &ow, &oh) != 0) ow = ww, oh = wh;
        _letterbox = Letterbox::Fit(ww, wh, ow, oh, _aspectW, _aspectH);
        int display = SDL_GetWindowDisplayIndex(_window);
        SDL_DisplayMode mode;
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            _refreshRate = mode.refresh_rate;
        float ddpi = 0;
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            s.dpi = ddpi;
    }
    s.width = _letterbox.viewWidth;
    s.height = _letterbox.viewHeight;
    s.dpiScale = _letterbox.pixelScaleX();
    s.refreshRate = _refreshRate;
    s.fullScreen = _fullScreen;
    Screen::Set(s);
}

bool GameWindow::HandleEvent(const SDL_Event& e) {
    // Any window's event counts: drawing once too often costs a frame, too seldom leaves a spoilt window.
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
        ++_changes;
    if (e.type == SDL_WINDOWEVENT && _window && e.window.windowID == SDL_GetWindowID(_window)) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                Refresh();
                break;
            default:
                break;
        }
        return false;
    }
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) Refresh();
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
        SetFullScreen(!_fullScreen);
        return true;
    }
    return false;
}

void GameWindow::SetFullScreen(bool fullScreen) {
    if (_headless || !_window || fullScreen == _fullScreen) return;
    if (SDL_SetWindowFullscreen(_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Could not change fullscreen: ") + SDL_GetError());
        return;
    }
    _fullScreen = fullScreen;
    Refresh();
}

WindowRect GameWindow::placement() const {
    WindowRect r;
    if (!_window) return {0, 0, _surface ? _surface->w : 0, _surface ? _surface->h : 0};
    SDL_GetWindowPosition(_window, &r.x, &r.y);
    SDL_GetWindowSize(_window, &r.width, &r.height);
    return r;
}

void GameWindow::Present() {
    Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(_renderer);
    _lastPresentSeconds =
        static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
    if (_probe) TakeProbeFinding(false);
}

void GameWindow::TakeProbeFinding(bool wait) {
    if (!_probe) return;
    const OpenGlProbe::Finding finding = wait ? _probe->Wait() : _probe->Poll();
    if (finding == OpenGlProbe::Finding::Pending) return;
    const bool usable = finding == OpenGlProbe::Finding::UsableGl;
    switch (finding) {
        case OpenGlProbe::Finding::UsableGl:
            Log::Info("OpenGL probe: " + _probe->detail() + " is usable; the next launch draws with it");
            break;
        case OpenGlProbe::Finding::SoftwareGl:
            Log::Info("OpenGL probe: " + _probe->detail() +
                      " is a software one; SDL's software renderer draws");
            break;
        case OpenGlProbe::Finding::NoGl:
            Log::Info("OpenGL probe: " + _probe->detail() + "; SDL's software renderer draws");
            break;
        default:
            Log::Warning("The OpenGL probe failed: " + _probe->detail() +
                         "; taken as no usable OpenGL, SDL's software renderer draws");
            break;
    }
    RendererProbeCache::Remember(_probeFile, _videoDriver, !usable, static_cast<int64_t>(std::time(nullptr)));
    _probe.reset();
}

SDL_Surface* GameWindow::ReadPixels() const {
    const Letterbox& l = _letterbox;
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, l.viewWidth, l.viewHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return nullptr;
    SDL_Rect view{l.viewX, l.viewY, l.viewWidth, l.viewHeight};
    if (SDL_RenderReadPixels(_renderer, &view, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        SDL_FreeSurface(shot);
        return nullptr;
    }
    // The game view is opaque: store it so, whatever the target kept in its alpha channel.
    for (int y = 0; y < shot->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
        for (int x = 0; x < shot->w; ++x)
            row[x] |= 0xFF000000u;
    }
    return shot;
}

bool GameWindow::SaveScreenshot(const std::string& path) const {
    SDL_Surface* shot = ReadPixels();
    std::string png;
    bool encoded = shot && PngEncoder::Encode(shot, png);
    if (shot) SDL_FreeSurface(shot);
    if (!encoded) {
        Log::Error("Could not save the screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    // Through the same writer as the save: never half a picture, never into a link or a device.
    FileResult written = FileIO::WriteTextAtomically(path, png);
    if (!written.ok) Log::Error("Could not save the screenshot: " + written.error);
    return written.ok;
}

void Screen::SetFullScreen(bool fullScreen) {
    if (_window) _window->SetFullScreen(fullScreen);
}

}  // namespace engine
