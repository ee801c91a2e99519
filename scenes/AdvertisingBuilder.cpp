#include "scenes/AdvertisingBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/play/game_flow/HostSettings.h"

namespace floe {

AdvertisingDef AdvertisingDefFromSettings(const HostSettings& s) {
    AdvertisingDef def;
    AdController::Def& c = def.controller;
    c.feedBaseURL = s.feedBaseURL;
    c.aesKey = s.aesKey;
    c.aesIvBase64 = s.aesIvBase64;
    c.androidMireloId = s.androidMireloId;
    c.noWifiBannerURL = s.noWifiBannerURL;
    engine::DesktopAds::Def& d = def.desktopAds;
    d.initializationFails = s.adsInitializationFails;
    d.loadResult = s.adsLoadResult == "fail"     ? engine::DesktopAds::LoadResult::Fail
                   : s.adsLoadResult == "noFill" ? engine::DesktopAds::LoadResult::NoFill
                                                 : engine::DesktopAds::LoadResult::Ok;
    d.showFails = s.adsShowFails;
    d.delaySeconds = s.adsDelaySeconds;
    d.overlay.seconds = s.adsVideoSeconds;
    return def;
}

AdController* BuildAdvertising(engine::SceneObject* uiRoot) {
    return BuildAdvertising(uiRoot, AdvertisingDefFromSettings(HostSettings::Current()));
}

AdController* BuildAdvertising(engine::SceneObject* uiRoot, const AdvertisingDef& def) {
    // Every component wakes once all of them are in place.
    engine::Engine::ConstructionScope scope;
    engine::SceneObject* parent = uiRoot;
    if (parent && parent->GetComponentInParent<engine::Canvas>()) {
        // Inside another canvas the ads canvas would become part of it.
        engine::Log::Warning(
            "BuildAdvertising: the UI root lies inside a canvas; the ads are built at the top level");
        parent = nullptr;
    }
    engine::SceneObject* root = engine::SceneObject::Create("Advertisement", parent);

    engine::SceneObject* canvasObject = engine::SceneObject::CreateWithRect("Advertisement Canvas", root);
    engine::Canvas::Def canvasDef;
    canvasDef.sortOrder = def.canvasSortOrder;
    canvasObject->AddComponent<engine::Canvas>(canvasDef);
    canvasObject->AddComponent<engine::CanvasScaler>();

    auto banner = [&](const char* name) {
        engine::SceneObject* o = engine::SceneObject::CreateWithRect(name, canvasObject);
        engine::RectTransform* rt = o->rectTransform();
        rt->SetAnchors({0.5f, 0}, {0.5f, 0});
        rt->SetPivot({0.5f, 0});
        rt->SetSizeDelta(def.bannerSize);
        rt->SetAnchoredPosition({0, 0});
        return o;
    };
    engine::SceneObject* custom = banner("Custom Banner");
    engine::SceneObject* placeholder = banner("No Wifi Banner");
    engine::Image::Def image;
    image.sprite = engine::Sprite::Load(def.placeholderArt);
    placeholder->AddComponent<engine::Image>(image);
    auto* button = placeholder->AddComponent<engine::Button>();
    placeholder->SetActive(false);

    if (!engine::AdsSdk::Current()) root->AddComponent<engine::DesktopAds>(def.desktopAds);
    root->AddComponent<engine::WebView>(def.webView);
    AdController::Def controllerDef = def.controller;
    controllerDef.customBannerAdvertisementGameObject = custom;
    controllerDef.noWifiBannerAdvertisementGameObject = placeholder;
    auto* controller = root->AddComponent<AdController>(controllerDef);
    button->onClick().AddListener([controller] { controller->NoWifiBannerAdClicked(); });
    return controller;
}

}  // namespace floe
