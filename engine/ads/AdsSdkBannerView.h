#pragma once
// A banner view made by AdsSdk::CreateBannerView. It sits on the screen at its position, above the game,
// and is shown only after a request has loaded into it and while it is not hidden. Destroying the view
// takes it off the screen; no event arrives after that.

#include <functional>

#include "engine/ads/AdsSdkTypes.h"

namespace engine {

class AdsSdkBannerView {
  public:
    // Every event arrives on the main thread (see AdsSdk::SetRaiseAdEventsOnMainThread).
    struct Events {
        std::function<void()> loaded;
        std::function<void(const AdsError&)> loadFailed;
        std::function<void(const AdsValue&)> paid;
        std::function<void()> impressionRecorded;
        std::function<void()> clicked;
        std::function<void()> fullScreenContentOpened;
        std::function<void()> fullScreenContentClosed;
    };

    virtual ~AdsSdkBannerView() = default;

    virtual void LoadAd(const AdsRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    virtual AdsSize size() const = 0;
    virtual AdsPosition position() const = 0;

    Events events;
};

}  // namespace engine
