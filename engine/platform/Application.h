#pragma once
// Facts about the running application and the few things it asks of the operating system.

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WindowsEditor };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
  public:
    static const std::string& productName();
    static const std::string& companyName();
    static const std::string& version();
    static RuntimePlatform platform();
    static std::string platformName();

    // Where the save file and the log live. Set once at start-up (SDL's pref path, or --data-dir).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The game's read-only data folder (assets/data next to the game).
    static const std::string& dataPath();
    static void SetDataPath(std::string path);
    // Root of the shipped assets (art/, audio/, data/, fonts/).
    static const std::string& assetsPath();
    static void SetAssetsPath(std::string path);

    // False outside play (tools that run without the game loop).
    static bool isPlaying();
    static void SetPlaying(bool playing);

    // Asks the main loop to end after the current frame.
    static void Quit();
    static bool quitRequested();

    // Opens http and https addresses in the system browser; anything else is refused and logged.
    static bool OpenURL(const std::string& url);
    // The last address handed to the browser (tests and the bot read it).
    static const std::string& lastOpenedURL();
    // Headless runs and tests record addresses instead of starting a browser.
    static void SetOpenURLEnabled(bool enabled);

    // A quick check that never blocks: is there a network interface other than loopback that is up?
    static NetworkReachability internetReachability();
    static void SetForceOffline(bool offline);
};

}  // namespace engine
