#pragma once
// The frame-rate and device overlay: once per `updateInterval` seconds of real time it shows the frame
// rate of the last interval and the mean of all interval rates since creation (each with its frame
// time), the heap's reserved and allocated memory, and the device lines switched on, each coloured by
// threshold. Tapping it moves it to the other side of the screen (left and right swap; centres stay).
// A component disabled at creation builds nothing and ignores later calls.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/FontLibrary.h"
#include "game/kit/diagnostics/DebugController.h"
#include "game/kit/diagnostics/DebugDeviceFacts.h"
#include "game/kit/diagnostics/DebugMemory.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace floe {

class DebugFPS final : public engine::Component {
  public:
    using AnchorType = DebugController::AnchorType;

    struct Def {
        AnchorType anchor = AnchorType::TopLeft;
        // The label's font; without one the whole text is bold in the regular face.
        std::optional<engine::FontWeight> fontAsset;
        float updateInterval = 1;  // seconds of real time between refreshes
        std::string goodColor = "<#5BF96FFF>";
        std::string warningColor = "<#ECE058FF>";
        std::string errorColor = "<#F95B5BFF>";
        std::string deviceColor = "<#C3C3C3FF>";
        float primaryFontSize = 4.5f;    // canvas units
        float secondaryFontSize = 4.5f;  // the device lines
        // Frame rates below these are errors, then warnings; reserved memory from these MB on.
        float fpsErrorBelow = 10;
        float fpsWarningBelow = 30;
        float memoryWarningFromMB = 25;
        float memoryErrorFromMB = 50;
        bool fpsData = true;
        bool memory = true;
        bool platform = false;
        bool cpuModel = false;
        bool gpuModel = false;
        bool gpuApi = false;
        bool gpuSpec = false;
        bool ramSize = false;
        bool screenData = false;
        bool deviceModel = false;
        // Where the readings come from; by default the process's heap and what the device reports.
        std::function<DebugMemory()> readMemory;
        std::function<DebugDeviceFacts()> readDeviceFacts;
    };

    DebugFPS() : DebugFPS(Def{}) {}
    explicit DebugFPS(Def def);

    // The tap handler: TopLeft <-> TopRight and BottomLeft <-> BottomRight, then the label moves there.
    void ChangeAnchorPosition();

    // The text of one refresh (fps of the interval, avg the whole mean of the rates); also picks the
    // three colours. The label shows it without the break that ends its last line.
    const std::string& BuildText(double fps, int avg, const DebugMemory& memory,
                                 const DebugDeviceFacts& device);
    // "4.5" for 45; "N/A" outside 10-99.
    static std::string ShaderLevelText(int shaderLevel);

    AnchorType anchor() const { return _anchor; }
    AnchorType previousAnchor() const { return _previousAnchor; }
    float updateInterval() const { return _updateInterval; }
    double lastInterval() const { return _lastInterval; }
    int frames() const { return _frames; }
    double framesAvg() const { return _framesAvg; }
    int framesAvgTick() const { return _framesAvgTick; }
    const std::string& fpsColor() const { return _fpsColor; }
    const std::string& fpsAvgColor() const { return _fpsAvgColor; }
    const std::string& memColor() const { return _memColor; }
    float primaryFontSize() const { return _primaryFontSize; }
    bool isSetUp() const { return _text != nullptr; }
    engine::Text* text() const { return _text; }
    engine::RectTransform* rect() const { return _rect; }
    engine::Button* button() const { return _button; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    const std::string& ColorFor(double fps) const;
    void PlaceLabel();

    AnchorType _anchor;
    AnchorType _previousAnchor;
    std::optional<engine::FontWeight> _fontAsset;
    float _updateInterval;
    double _lastInterval = 0;
    int _frames = 0;
    double _framesAvg = 0;
    int _framesAvgTick = 0;
    std::string _goodColor;
    std::string _warningColor;
    std::string _errorColor;
    std::string _deviceColor;
    std::string _fpsColor;
    std::string _fpsAvgColor;
    std::string _memColor;
    float _primaryFontSize;
    float _secondaryFontSize;
    float _fpsErrorBelow;
    float _fpsWarningBelow;
    float _memoryWarningFromMB;
    float _memoryErrorFromMB;
    bool _fpsData;
    bool _memory;
    bool _platform;
    bool _cpuModel;
    bool _gpuModel;
    bool _gpuApi;
    bool _gpuSpec;
    bool _ramSize;
    bool _screenData;
    bool _deviceModel;
    std::function<DebugMemory()> _readMemory;
    std::function<DebugDeviceFacts()> _readDeviceFacts;

    DebugController* _debugController = nullptr;
    engine::RectTransform* _rect = nullptr;
    engine::Button* _button = nullptr;
    engine::Text* _text = nullptr;
    std::string _textBuilder;  // kept between refreshes so its buffer is reused
};

}  // namespace floe
