#pragma once
// Facts about the device for the ad feed's query and the developer overlay.
//
// The device identifier never exposes a hardware or machine id: it is the SHA-256 (hex) of
// /etc/machine-id, the product name and a salt of our own, so it is stable for this game on this
// machine, differs from game to game, and cannot be turned back into the machine id. Where no machine
// id exists (some containers), a random id is made once and kept in the persistent data folder.
//
// The host's IPv4 address comes from resolving the host name, which can block: usually /etc/hosts
// answers in microseconds, but a host name only DNS knows waits for the resolver, up to its time-out
// (glibc's default is 5 s per try, 2 tries, per name server: 10-30 s). So the lookup runs once on a
// worker thread and its answer is cached; routines wait for it with WaitForHostAddress.

#include <string>
#include <string_view>

#include "engine/core/Routine.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

struct ScreenInfo {
    bool available = false;  // false without a display (SDL video not started)
    int width = 0;           // the display's current mode, in pixels
    int height = 0;
    int refreshRate = 0;  // Hz; 0 when the display does not say
    float dpi = 0;        // diagonal DPI; 0 when unknown
    int windowWidth = 0;  // the given window's size, in pixels of its drawable area
    int windowHeight = 0;
};

struct GraphicsInfo {
    std::string deviceName;  // the GPU as the driver names it (OpenGL renderer string) or the renderer
    std::string apiName;     // SDL's renderer back end: "opengl", "opengles2", "software", ...
    std::string apiVersion;  // the OpenGL version text when a context is current, else empty
};

class DeviceInfo {
  public:
    // The maker's product name from DMI, or "Linux PC"; never holds "|" or control characters, since
    // the feed's query joins fields with "|".
    static const std::string& deviceModel();
    // 64 lower-case hex digits; see above.
    static const std::string& deviceUniqueIdentifier();
    // For example "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64".
    static const std::string& operatingSystem();
    static int systemMemorySizeMB();
    static int processorCount();
    static const std::string& processorType();

    // Read each call (displays change); the window is optional.
    static ScreenInfo screen(SDL_Window* window = nullptr);
    static GraphicsInfo graphics(SDL_Renderer* renderer);

    // Starts the one host-name lookup if it has not started; never blocks.
    static void BeginHostAddressLookup();
    static bool hostAddressKnown();
    // The text form of the last IPv4 address the host name resolves to; empty while unknown, or when
    // there is none.
    static std::string hostIPv4Address();
    // `co_await DeviceInfo::WaitForHostAddress();` resumes once the address is known or after
    // `maxSeconds` of real time, whichever comes first (the address is then empty).
    static detail::WaitAwaiter WaitForHostAddress(float maxSeconds = 5.0f);

    // Blocking building blocks, for tools and tests.
    static std::string LastIPv4Of(const std::string& hostName);
    static std::string ModelFromProductName(std::string_view dmiProductName);
    // The identifier for a machine id; without one, the random id kept in `fallbackFolder`.
    static std::string IdentifierFor(std::string_view machineId, std::string_view productName,
                                     const std::string& fallbackFolder);
};

}  // namespace engine
