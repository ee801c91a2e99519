#pragma once
// The settings of this installation of the game: server addresses, the feed cipher's key, store pages
// and the build type. Shipped in assets/data/settings.json; `--settings FILE` overrides single keys.

#include <string>
#include <vector>

#include "game/kit/types/GameEnums.h"

namespace floe {

struct HostSettings {
    std::string feedBaseURL = "https://feed.floefight.invalid/adb?d={dataobject}&p=u&size=320x50&type=1";
    std::string aesKey;       // 32 ASCII letters and digits, shared with the feed server
    std::string aesIvBase64;  // base64 of 32 bytes, shared with the feed server
    int androidMireloId = 0;
    std::string privacyPolicyURL = "https://floefight.invalid/privacy";
    std::string noWifiBannerURL = "https://floefight.invalid/";
    std::string androidStoreBaseURL = "https://play.google.com";
    std::string iosStoreBaseURL = "https://apps.apple.com";
    BuildType buildType = BuildType::PublishBuild;
    // The desktop ads layer: make initialisation, loads or shows fail so every path can be tried.
    bool adsInitializationFails = false;
    std::string adsLoadResult = "ok";  // "ok", "fail" (a load error) or "noFill" (no ad to show)
    bool adsShowFails = false;
    float adsDelaySeconds = 0.5f;  // how long initialisation and loads take
    float adsVideoSeconds = 5.0f;  // length of the house interstitial and rewarded video

    // The settings in use (defaults until Load).
    static HostSettings& Current();
    // Reads the shipped file, then the override file when given. Returns an error sentence for a file
    // that cannot be read or is not a JSON object, or a value of the wrong type; unknown keys only warn
    // (collected in `warnings`).
    static std::string Load(const std::string& shippedPath, const std::string& overridePath,
                            std::vector<std::string>* warnings);
    // Applies one JSON object's keys onto `into`; returns an error sentence or "".
    static std::string Apply(const std::string& jsonText, const std::string& fileName, HostSettings& into,
                             std::vector<std::string>* warnings);
};

}  // namespace floe
