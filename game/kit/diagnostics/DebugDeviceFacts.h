#pragma once
// What the frame-rate overlay's device lines show, as the operating system and SDL report it. Facts
// nobody reports here (the shader level, graphics memory) stay 0 and the overlay writes "N/A".

#include <string>

namespace floe {

struct DebugDeviceFacts {
    std::string operatingSystem;  // "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64"
    std::string platformName;     // the host's name for the platform, "LinuxPlayer"
    std::string processorType;
    int processorCount = 0;
    std::string graphicsDeviceName;     // the GPU as the driver names it, or the renderer
    std::string graphicsDeviceVersion;  // the graphics API's version text
    std::string graphicsDeviceType;     // the graphics API's name, "opengl", "software"
    int graphicsShaderLevel = 0;        // 45 for shader model 4.5; 0 when unknown
    int graphicsMemorySizeMB = 0;
    int systemMemorySizeMB = 0;
    int screenWidth = 0;  // the display's current mode
    int screenHeight = 0;
    int screenRefreshRate = 0;
    int windowWidth = 0;  // the game view
    int windowHeight = 0;
    float screenDpi = 0;  // 0 when the display does not say
    std::string deviceModel;

    // Asks the device now: the display and the window may have changed since the last time.
    static DebugDeviceFacts Gather();
};

}  // namespace floe
