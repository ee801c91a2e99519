/*
 * Plays one full-screen ad at a time, from Open until Close or Abandon. Advance, run once a frame,
 * moves the clock on and then works through the presses and keys taken since the last call,
 * reporting to the listener. DrawOverlay only reads that state, and both get the close button's
 * place from CloseButtonRect, so the drawn button and the pressed one agree when they work from
 * the same view size.
 */
#include "engine/ads/DesktopAdsOverlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/web/WebViewFonts.h"

namespace engine {

namespace {
constexpr Color kShade = {0.12f, 0.14f, 0.16f, 0.65f};  // the outline colour #1F2428, see-through
constexpr Color kRing = Color::White();
// The round button's face sits 6 px above the middle of its 160 px drawing.
constexpr float kFaceLift = 6.0f / 160.0f;
}  // namespace

DesktopAdsOverlay::DesktopAdsOverlay(const Def& def)
    : _def(def),
      _interstitialArt(Sprite::Load(def.interstitialArt)),
      _rewardedArt(Sprite::Load(def.rewardedArt)),
      _closeButton(Sprite::Load(def.closeButtonArt)),
      _closeIcon(Sprite::Load(def.closeIconArt)),
      _fonts(std::make_unique<WebViewFonts>()),
      _filter(def.inputPriority) {}

DesktopAdsOverlay::~DesktopAdsOverlay() = default;

// The same overlay serves one ad after another, so the clock, the press and the finished flag all
// start afresh here.
void DesktopAdsOverlay::Open(Kind kind, Listener listener) {
    _kind = kind;
    _listener = std::move(listener);
    _open = true;
    _finishedReported = false;
    _elapsed = 0;
    _pressing = false;
    _events.clear();
    _filter.ClaimWholeView();
    Register(this);
}

void DesktopAdsOverlay::Abandon() {
    _open = false;
    _filter.Clear();
    Unregister(this);
    _listener = {};
}

bool DesktopAdsOverlay::closable() const {
    return _open && (_kind == Kind::Rewarded || _elapsed >= _def.seconds);
}

// Both lengths come from the width, so the button is square and equally far from the top and right
// edges. With the default sizes on a 720 x 1280 view, the side is 93.6 and the margin 25.2, which
// puts it at x 601.2, y 1161.2.
Rect DesktopAdsOverlay::CloseButtonRect(Vector2 viewSize) const {
    float side = _def.closeButtonSize * viewSize.x;
    float margin = _def.closeButtonMargin * viewSize.x;
    return {viewSize.x - margin - side, viewSize.y - margin - side, side, side};
}

void DesktopAdsOverlay::Close() {
    _open = false;
    _filter.Clear();
    Unregister(this);
    // The listener is moved out and the state cleared first, so `closed` finds the overlay already
    // shut.
    Listener listener = std::move(_listener);
    _listener = {};
    if (listener.closed) listener.closed();
}

void DesktopAdsOverlay::Advance(float realSeconds) {
    _events.clear();
    // Emptied even when no ad is open, so input left from before does not act on the next one.
    _filter.TakeEvents(_events);
    if (!_open) return;
    _elapsed += std::max(0.0f, realSeconds);
    // Comes before the presses: if the video ends in the same frame as a release on the close
    // button, `finished` is still reported ahead of `closed`. The flag keeps it to once per
    // showing.
    if (_kind == Kind::Rewarded && finished() && !_finishedReported) {
        _finishedReported = true;
        if (_listener.finished) _listener.finished();
        if (!_open) return;
    }
    Rect close = CloseButtonRect({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    for (const WebViewPointerFilter::Event& e : _events) {
        // An earlier event or a listener call may have closed the ad; the rest of the frame's
        // input is then dropped.
        if (!_open) return;
        using Type = WebViewPointerFilter::Event::Type;
        switch (e.type) {
            case Type::Back:
                if (closable()) Close();
                break;
            case Type::Down:
                if (_pressing) break;  // a second finger while one is down
                _pressing = true;
                _pressPointer = e.pointerId;
                _pressOnClose = close.Contains(e.position);
                break;
            case Type::Move:
                break;
            case Type::Up: {
                // Only the finger that began the press can end it.
                if (!_pressing || e.pointerId != _pressPointer) break;
                _pressing = false;
                bool onClose = close.Contains(e.position);
                // Press and release must agree: sliding from the art to the button, or back, does
                // nothing. A press on the button during the interstitial's countdown neither
                // closes nor counts as a click.
                if (_pressOnClose && onClose) {
                    if (closable()) Close();
                } else if (!_pressOnClose && !onClose) {
                    if (_listener.clicked) _listener.clicked();
                }
                break;
            }
        }
    }
}

void DesktopAdsOverlay::DrawRing(RenderDevice& device, Vector2 centre, float radius, float thickness,
                                 float fraction, Color color) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0) return;
    // A full ring has 64 segments and a half ring 32; a sliver keeps at least 2.
    int segments = std::max(2, static_cast<int>(std::ceil(64 * fraction)));
    _vertices.clear();
    _indices.clear();
    // A thickness equal to the radius makes this 0, which gives a filled disc.
    float inner = std::max(0.0f, radius - thickness);
    for (int i = 0; i <= segments; ++i) {
        // Clockwise from the top, as a clock's hand runs down.
        float a = kPi * 0.5f - 2 * kPi * fraction * static_cast<float>(i) / segments;
        Vector2 dir{std::cos(a), std::sin(a)};
        _vertices.push_back({centre + dir * radius, color, {}});
        _vertices.push_back({centre + dir * inner, color, {}});
    }
    for (int i = 0; i < segments; ++i) {
        int o = i * 2;
        // Even vertices lie on the outer edge and odd ones on the inner, so each segment is two
        // triangles: 0, 1, 2 and 1, 3, 2 for the first.
        _indices.insert(_indices.end(), {o, o + 1, o + 2, o + 1, o + 3, o + 2});
    }
    device.DrawGeometry(nullptr, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                        static_cast<int>(_indices.size()));
}

void DesktopAdsOverlay::DrawSeconds(RenderDevice& device, Rect around, int seconds) {
    int pixels = std::max(8, static_cast<int>(around.height * 0.5f));
    TTF_Font* font = _fonts->Get(WebViewFonts::Weight::Bold, pixels);
    if (!font) return;
    std::string text = std::to_string(seconds);
    // The key holds both size and text, since either one changes the picture.
    TexturePtr t = device.CachedTexture("desktop-ads-seconds/" + std::to_string(pixels) + "/" + text, [&] {
        return TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    });
    if (!t) return;
    float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    Vector2 c = around.center();
    device.DrawTexture(*t, {c.x - w / 2, c.y - h / 2, w, h});
}

void DesktopAdsOverlay::DrawOverlay(RenderDevice& device) {
    if (!_open) return;
    float W = static_cast<float>(device.width()), H = static_cast<float>(device.height());
    device.FillRect({0, 0, W, H}, Color::FromRgb(0x1F2428));

    // The art covers the view; the rewarded "video" drifts slowly closer as it plays.
    const SpritePtr& art = _kind == Kind::Rewarded ? _rewardedArt : _interstitialArt;
    Vector2 size = art->region().size();
    float progress = _def.seconds > 0 ? std::clamp(_elapsed / _def.seconds, 0.0f, 1.0f) : 1.0f;
    float zoom = _kind == Kind::Rewarded ? 1.0f + 0.06f * progress : 1.0f;
    // The larger ratio wins, so the art fills the view and the excess is cut off evenly. Art of
    // 1080 x 1920 on a 720 x 1600 view scales by 0.833 to 900 x 1600, starting at x -90.
    float scale = std::max(W / std::max(1.0f, size.x), H / std::max(1.0f, size.y)) * zoom;
    Vector2 drawn = size * scale;
    device.DrawSprite(*art, {(W - drawn.x) / 2, (H - drawn.y) / 2, drawn.x, drawn.y});

    Rect close = CloseButtonRect({W, H});
    float radius = close.width * 0.5f;
    float ringWidth = std::max(2.0f, close.width * 0.07f);
    // Rounded up, so 4.2 seconds left shows 5; the small subtraction stops a float error such as
    // 3.00001 from showing 4.
    int secondsLeft = static_cast<int>(std::ceil(std::max(0.0f, _def.seconds - _elapsed) - 1e-4f));

    auto drawCloseButton = [&] {
        device.DrawSprite(*_closeButton, close);
        float icon = close.width * 0.45f;
        Vector2 c = close.center() + Vector2{0, close.height * kFaceLift};
        device.DrawSprite(*_closeIcon, {c.x - icon / 2, c.y - icon / 2, icon, icon});
    };

    if (_kind == Kind::Interstitial) {
        if (closable()) {
            drawCloseButton();
        } else {
            DrawRing(device, close.center(), radius, radius, 1, kShade);
            DrawRing(device, close.center(), radius, ringWidth, 1 - progress, kRing);
            DrawSeconds(device, close, secondsLeft);
        }
        return;
    }

    // Rewarded: the seconds until the reward at the top left, the close button at the top right, and
    // the video's progress along the bottom edge.
    drawCloseButton();
    if (!finished()) {
        // The close button's mirror image: its left edge is as far from the left side as the
        // button is from the right.
        Rect left{W - close.x - close.width, close.y, close.width, close.height};
        DrawRing(device, left.center(), radius, radius, 1, kShade);
        DrawRing(device, left.center(), radius, ringWidth, 1 - progress, kRing);
        DrawSeconds(device, left, secondsLeft);
    }
    // At least 3 pixels, so the bar stays visible on a low view.
    float bar = std::max(3.0f, H * 0.008f);
    device.FillRect({0, 0, W, bar}, kShade);
    device.FillRect({0, 0, W * progress, bar}, Color::FromRgb(0xFFC857));
}

}  // namespace engine
