#include "engine/platform/DeviceInfo.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/LookupThread.h"
#include "engine/platform/Sha256.h"

namespace engine {

namespace {

constexpr const char* kIdentifierSalt = "floe-fight/device-id/1";
constexpr const char* kFallbackIdFile = "DeviceId.dat";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool IsHex(std::string_view s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string RandomHex(size_t bytes) {
    std::random_device device;
    std::vector<uint8_t> raw(bytes);
    for (uint8_t& b : raw)
        b = static_cast<uint8_t>(device());
    return Sha256::ToHex(raw);
}

std::string FallbackIdentifier(const std::string& folder) {
    std::filesystem::path path = std::filesystem::path(folder) / kFallbackIdFile;
    std::string stored(Trim(ReadText(path.string())));
    if (IsHex(stored, 64)) return stored;
    std::string id = RandomHex(32);
    FileResult written = FileIO::WriteTextAtomically(path.string(), id + "\n");
    if (!written.ok)
        Log::Warning(fmt::format("DeviceInfo: could not keep the device id ({}); it will change next launch",
                                 written.error));
    return id;
}

// The host-name lookup outlives any frame and maybe the process's statics, so it is never freed.
struct HostLookup {
    std::once_flag started;
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::string address;
    std::string hostName;
    double seconds = 0;
    bool reported = false;
};

HostLookup& Lookup() {
    // Process-wide: the host lookup thread may outlive any engine, so it is left to the process.
    static HostLookup* lookup = new HostLookup;
    return *lookup;
}

}  // namespace

std::string DeviceInfo::ModelFromProductName(std::string_view dmiProductName) {
    std::string model;
    for (char c : Trim(dmiProductName)) {
        unsigned char u = static_cast<unsigned char>(c);
        model.push_back(u < 0x20 || u == 0x7f || c == '|' ? ' ' : c);
    }
    if (model.size() > 64) model.resize(64);
    model = std::string(Trim(model));
    // Boards that leave DMI unset report placeholders; they say nothing about the device.
    static const char* const kPlaceholders[] = {"To Be Filled By O.E.M.",
                                                "System Product Name",
                                                "Default string",
                                                "Not Applicable",
                                                "Not Specified",
                                                "None",
                                                "Unknown"};
    for (const char* p : kPlaceholders)
        if (EqualsIgnoringCase(model, p)) model.clear();
    return model.empty() ? "Linux PC" : model;
}

std::string DeviceInfo::IdentifierFor(std::string_view machineId, std::string_view productName,
                                      const std::string& fallbackFolder) {
    std::string_view id = Trim(machineId);
    if (!IsHex(id, 32) || id.find_first_not_of('0') == std::string_view::npos)
        return FallbackIdentifier(fallbackFolder);
    return Sha256::HexDigest(fmt::format("{}|{}|{}", id, productName, kIdentifierSalt));
}

const std::string& DeviceInfo::deviceModel() {
    static const std::string model =
        ModelFromProductName(ReadText("/sys/devices/virtual/dmi/id/product_name"));
    return model;
}

const std::string& DeviceInfo::deviceUniqueIdentifier() {
    static const std::string id = [] {
        std::string machineId = ReadText("/etc/machine-id");
        if (Trim(machineId).empty()) machineId = ReadText("/var/lib/dbus/machine-id");
        return IdentifierFor(machineId, Application::productName(), Application::persistentDataPath());
    }();
    return id;
}

const std::string& DeviceInfo::operatingSystem() {
    static const std::string os = [] {
        std::string pretty;
        std::istringstream release(ReadText("/etc/os-release"));
        for (std::string line; std::getline(release, line);)
            if (line.rfind("PRETTY_NAME=", 0) == 0) {
                pretty = line.substr(12);
                if (pretty.size() >= 2 && (pretty.front() == '"' || pretty.front() == '\''))
                    pretty = pretty.substr(1, pretty.size() - 2);
            }
        utsname u{};
        std::string kernel =
            uname(&u) == 0 ? fmt::format("{} {} {}", u.sysname, u.release, u.machine) : "Linux";
        return pretty.empty() ? kernel : pretty + ", " + kernel;
    }();
    return os;
}

int DeviceInfo::systemMemorySizeMB() {
    return SDL_GetSystemRAM();
}

int DeviceInfo::processorCount() {
    return SDL_GetCPUCount();
}

const std::string& DeviceInfo::processorType() {
    static const std::string cpu = [] {
        std::istringstream info(ReadText("/proc/cpuinfo"));
        for (std::string line; std::getline(info, line);) {
            size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string_view key = Trim(std::string_view(line).substr(0, colon));
            if (key == "model name" || key == "Hardware" || key == "Processor" || key == "cpu model") {
                std::string_view value = Trim(std::string_view(line).substr(colon + 1));
                if (!value.empty()) return std::string(value);
            }
        }
        utsname u{};
        return uname(&u) == 0 ? std::string(u.machine) : std::string("Unknown CPU");
    }();
    return cpu;
}

ScreenInfo DeviceInfo::screen(SDL_Window* window) {
    ScreenInfo info;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return info;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0) display = 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return info;
    info.available = true;
    info.width = mode.w;
    info.height = mode.h;
    info.refreshRate = mode.refresh_rate;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0) info.dpi = ddpi;
    if (window) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
        SDL_GetWindowSizeInPixels(window, &info.windowWidth, &info.windowHeight);
#else
        SDL_GetWindowSize(window, &info.windowWidth, &info.windowHeight);
#endif
    }
    return info;
}

GraphicsInfo DeviceInfo::graphics(SDL_Renderer* renderer) {
    GraphicsInfo info;
    SDL_RendererInfo r{};
    if (!renderer || SDL_GetRendererInfo(renderer, &r) != 0) return info;
    info.apiName = r.name ? r.name : "";
    info.deviceName = info.apiName == "software" ? "SDL software renderer" : info.apiName;
    if (info.apiName.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext()) {
        using GetString = const unsigned char* (*)(unsigned int);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int kRenderer = 0x1F01, kVersion = 0x1F02;
        if (getString) {
            if (const unsigned char* name = getString(kRenderer))
                info.deviceName = reinterpret_cast<const char*>(name);
            if (const unsigned char* v = getString(kVersion))
                info.apiVersion = reinterpret_cast<const char*>(v);
        }
    }
    return info;
}

std::string DeviceInfo::LastIPv4Of(const std::string& hostName) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address
    addrinfo* list = nullptr;
    if (hostName.empty() || getaddrinfo(hostName.c_str(), nullptr, &hints, &list) != 0) return {};
    std::string last;
    for (addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        auto* in = reinterpret_cast<sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) last = text;
    }
    freeaddrinfo(list);
    return last;
}

void DeviceInfo::BeginHostAddressLookup() {
    HostLookup& lookup = Lookup();
    std::call_once(lookup.started, [&lookup] {
        char name[256] = {};
        if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
        lookup.hostName = name;
        std::string error;
        const bool started = LookupThread::Run(
            [&lookup, host = std::string(name)] {
                auto start = std::chrono::steady_clock::now();
                std::string address = LastIPv4Of(host);
                std::lock_guard lock(lookup.mutex);
                lookup.address = std::move(address);
                lookup.seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                lookup.done = true;
            },
            error);
        if (!started) {
            Log::Warning(fmt::format("DeviceInfo: could not start the host-name lookup: {}", error));
            lookup.done = true;
        }
    });
}

bool DeviceInfo::hostAddressKnown() {
    HostLookup& lookup = Lookup();
    if (!lookup.done) return false;
    std::lock_guard lock(lookup.mutex);
    if (!lookup.reported) {
        lookup.reported = true;
        Log::Info(fmt::format("DeviceInfo: host name \"{}\" resolved in {:.3f} s to \"{}\"", lookup.hostName,
                              lookup.seconds, lookup.address));
    }
    return true;
}

std::string DeviceInfo::hostIPv4Address() {
    if (!hostAddressKnown()) return {};
    HostLookup& lookup = Lookup();
    std::lock_guard lock(lookup.mutex);
    return lookup.address;
}

detail::WaitAwaiter DeviceInfo::WaitForHostAddress(float maxSeconds) {
    BeginHostAddressLookup();
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0f, maxSeconds));
    return WaitUntil(
        [deadline] { return hostAddressKnown() || std::chrono::steady_clock::now() >= deadline; });
}

}  // namespace engine
