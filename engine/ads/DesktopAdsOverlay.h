#pragma once
// The desktop ads' full-screen ad: our own house art over the whole game view, drawn above everything
// else and taking every pointer press and key while it shows. It runs on real time, so it plays while
// the game is paused (time scale 0).
//
//   Interstitial  a countdown ring with the seconds left, then a close button.
//   Rewarded      a "video" of `seconds` with a progress bar; the close button is there from the start,
//                 and closing before the end earns nothing. At the end `finished` is reported.
//
// A press and release on the art (not on the close button) is reported as a click. The back key closes
// it when the close button would.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/web/WebViewPointerFilter.h"

namespace engine {

class WebViewFonts;

class DesktopAdsOverlay final : public OverlayDrawer {
  public:
    enum class Kind { Interstitial, Rewarded };
    struct Def {
        std::string interstitialArt = "ui/ad_interstitial.svg";
        std::string rewardedArt = "ui/ad_rewarded.svg";
        std::string closeButtonArt = "ui/button_round.svg";
        std::string closeIconArt = "ui/icons/close.svg";
        // The interstitial's countdown and the rewarded video's length, in real seconds.
        float seconds = 5;
        // Close button side as a fraction of the view's width, and its margin from the corner.
        float closeButtonSize = 0.13f;
        float closeButtonMargin = 0.035f;
        int sortOrder = 1'000'000;  // above every canvas and the web view
        int inputPriority = 1'000'000;
    };
    struct Listener {
        std::function<void()> clicked;
        std::function<void()> finished;  // the rewarded video reached its end
        std::function<void()> closed;
    };

    explicit DesktopAdsOverlay(const Def& def);
    ~DesktopAdsOverlay() override;

    void Open(Kind kind, Listener listener);
    // Takes it off the screen at once, with no event (the ads layer is going away).
    void Abandon();
    bool isOpen() const { return _open; }
    Kind kind() const { return _kind; }
    float elapsed() const { return _elapsed; }
    bool closable() const;
    bool finished() const { return _open && _elapsed >= _def.seconds; }

    // Runs the countdown by `realSeconds` and handles the presses taken since the last call; called
    // once a frame by the ads layer. Listener calls happen here.
    void Advance(float realSeconds);

    // Where the close button is in a game view of this size (pixels, bottom-left origin).
    Rect CloseButtonRect(Vector2 viewSize) const;

    int overlaySortOrder() const override { return _def.sortOrder; }
    void DrawOverlay(RenderDevice& device) override;

  private:
    void Close();
    void DrawRing(RenderDevice& device, Vector2 centre, float radius, float thickness, float fraction,
                  Color color);
    void DrawSeconds(RenderDevice& device, Rect around, int seconds);

    Def _def;
    SpritePtr _interstitialArt, _rewardedArt, _closeButton, _closeIcon;
    std::unique_ptr<WebViewFonts> _fonts;
    WebViewPointerFilter _filter;
    std::vector<WebViewPointerFilter::Event> _events;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    Listener _listener;
    Kind _kind = Kind::Interstitial;
    bool _open = false;
    bool _finishedReported = false;
    float _elapsed = 0;
    // The press in progress and whether it began on the close button.
    int64_t _pressPointer = 0;
    bool _pressing = false;
    bool _pressOnClose = false;
};

}  // namespace engine
