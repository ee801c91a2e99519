#include "engine/platform/Application.h"

#include <SDL.h>

#include <cctype>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

namespace {

struct AppState {
    std::string productName = "Floe Fight";
    std::string companyName = "Corvane";
    std::string version = build::kVersion;
    std::string persistentDataPath = ".";
    std::string dataPath = std::string(build::kAssetsDir) + "/data";
    std::string assetsPath = build::kAssetsDir;
    std::string lastOpenedURL;
    bool playing = true;
    bool quit = false;
    bool openURLEnabled = true;
    bool forceOffline = false;
};

AppState& State() {
    static AppState state;
    return state;
}

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

const std::string& Application::productName() {
    return State().productName;
}
const std::string& Application::companyName() {
    return State().companyName;
}
const std::string& Application::version() {
    return State().version;
}

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::string Application::platformName() {
    switch (platform()) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WindowsEditor:
            return "WindowsEditor";
    }
    return "Unknown";
}

const std::string& Application::persistentDataPath() {
    return State().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    State().persistentDataPath = std::move(path);
}
const std::string& Application::dataPath() {
    return State().dataPath;
}
void Application::SetDataPath(std::string path) {
    State().dataPath = std::move(path);
}
const std::string& Application::assetsPath() {
    return State().assetsPath;
}
void Application::SetAssetsPath(std::string path) {
    State().assetsPath = path;
    State().dataPath = path + "/data";
}

bool Application::isPlaying() {
    return State().playing;
}
void Application::SetPlaying(bool playing) {
    State().playing = playing;
}

void Application::Quit() {
    State().quit = true;
    if (Engine* e = Engine::Current()) e->RequestQuit();
}
bool Application::quitRequested() {
    return State().quit;
}

bool Application::OpenURL(const std::string& url) {
    // Only secure pages reach the player's browser: a plain http page could be swapped on the way.
    if (!StartsWithNoCase(url, "https://")) {
        Log::Warning("Refused to open an address that is not https: " +
                     url.substr(0, url.find_first_of("?#")));
        return false;
    }
    State().lastOpenedURL = url;
    if (!State().openURLEnabled) return true;
    std::string error;
    if (!UrlOpener::Open(url, error)) {
        Log::Warning(std::string("Could not open ") + url + ": " + error);
        return false;
    }
    return true;
}

const std::string& Application::lastOpenedURL() {
    return State().lastOpenedURL;
}
void Application::SetOpenURLEnabled(bool enabled) {
    State().openURLEnabled = enabled;
}

NetworkReachability Application::internetReachability() {
    if (State().forceOffline) return NetworkReachability::NotReachable;
    return NetworkProbe::connected() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                     : NetworkReachability::NotReachable;
}

void Application::SetForceOffline(bool offline) {
    State().forceOffline = offline;
}

}  // namespace engine
