/*
 * Counts frames and, once per interval, turns the count into a rate, reads memory and device data
 * and writes the result to a label. Awake creates the label and places it through the
 * DebugController on the same object. If that step is skipped, the text pointer stays null and
 * both Update and the tap handler return at once. BuildText works only from its arguments and the
 * configured options, so the readings are taken before it in Update.
 */
#include "game/kit/diagnostics/DebugFPS.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/kit/diagnostics/DebugNumberFormat.h"

namespace floe {

namespace {

constexpr double kBytesPerMB = 1048576.0;

// The label without the line break that ends the last line, which would leave an empty line at the foot
// of the panel.
std::string ForLabel(const std::string& text) {
    std::string shown = text;
    // Finds where the content ends before a closing bold tag. For "a\n</b>" the length is 6 and
    // the end is 2, so the break at index 1 goes and "a</b>" remains.
    const size_t end = shown.size() >= 5 && shown.ends_with("</b>") ? shown.size() - 4 : shown.size();
    if (end > 0 && shown[end - 1] == '\n') shown.erase(end - 1, 1);
    return shown;
}

}  // namespace

// The Def is taken by value so that its strings and functions can be moved out. An empty reader is
// replaced by the default here, because calling an empty std::function throws.
DebugFPS::DebugFPS(Def def)
    : _anchor(def.anchor),
      _previousAnchor(def.anchor),
      _fontAsset(def.fontAsset),
      _updateInterval(def.updateInterval),
      _goodColor(std::move(def.goodColor)),
      _warningColor(std::move(def.warningColor)),
      _errorColor(std::move(def.errorColor)),
      _deviceColor(std::move(def.deviceColor)),
      _primaryFontSize(def.primaryFontSize),
      _secondaryFontSize(def.secondaryFontSize),
      _fpsErrorBelow(def.fpsErrorBelow),
      _fpsWarningBelow(def.fpsWarningBelow),
      _memoryWarningFromMB(def.memoryWarningFromMB),
      _memoryErrorFromMB(def.memoryErrorFromMB),
      _fpsData(def.fpsData),
      _memory(def.memory),
      _platform(def.platform),
      _cpuModel(def.cpuModel),
      _gpuModel(def.gpuModel),
      _gpuApi(def.gpuApi),
      _gpuSpec(def.gpuSpec),
      _ramSize(def.ramSize),
      _screenData(def.screenData),
      _deviceModel(def.deviceModel),
      _readMemory(def.readMemory ? std::move(def.readMemory) : &DebugMemory::OfProcess),
      _readDeviceFacts(def.readDeviceFacts ? std::move(def.readDeviceFacts) : &DebugDeviceFacts::Gather) {}

void DebugFPS::Awake() {
    if (!enabled() || sceneObject()->isDestroyed()) return;
    _debugController = GetComponent<DebugController>();
    // PlaceLabel uses the controller unchecked, so without one no label may be created.
    if (!_debugController) {
        engine::Log::Warning("DebugFPS needs a DebugController on its object; the overlay stays off");
        return;
    }
    // From now on: a first interval counted from start-up would drag the never-reset mean down.
    _lastInterval = engine::Time::realtimeSinceStartup();

    engine::SceneObject* label = engine::SceneObject::CreateWithRect("Debug FPS");
    _rect = label->rectTransform();
    engine::Text::Def look;
    look.color = engine::Color::White();
    look.fontSize = _primaryFontSize;
    look.weight = _fontAsset.value_or(engine::FontWeight::Regular);
    look.horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
    _text = label->AddComponent<engine::Text>(look);
    _button = label->AddComponent<engine::Button>();
    _button->onClick().AddListener([this] { ChangeAnchorPosition(); });

    PlaceLabel();
    _previousAnchor = _anchor;
}

void DebugFPS::PlaceLabel() {
    // The move has to come first: the sibling order set below applies within the new parent.
    _debugController->SetAnchorPosition(_anchor, *_rect, *_text);
    // The frame rate keeps to the screen's edge; a log sharing the panel sits on its inner side.
    if (DebugController::IsBottom(_anchor))
        _rect->sceneObject()->SetAsLastSibling();
    else
        _rect->sceneObject()->SetAsFirstSibling();
}

void DebugFPS::ChangeAnchorPosition() {
    if (!enabled() || !isSetUp()) return;
    switch (_anchor) {
        case AnchorType::TopLeft:
            _anchor = AnchorType::TopRight;
            break;
        case AnchorType::TopRight:
            _anchor = AnchorType::TopLeft;
            break;
        case AnchorType::BottomLeft:
            _anchor = AnchorType::BottomRight;
            break;
        case AnchorType::BottomRight:
            _anchor = AnchorType::BottomLeft;
            break;
        // A centre anchor has no opposite side, so the label is not placed again.
        default:
            return;
    }
    PlaceLabel();
}

// The lower limit must be tested first, since a rate of 5 is below both. The limits themselves
// belong to the better class: by default 9.9 is an error, 10 a warning and 30 good.
const std::string& DebugFPS::ColorFor(double fps) const {
    if (fps < _fpsErrorBelow) return _errorColor;
    if (fps < _fpsWarningBelow) return _warningColor;
    return _goodColor;
}

// Splits the number into its two digits, so 30 gives "3.0". The unknown level 0 falls outside the
// range.
std::string DebugFPS::ShaderLevelText(int shaderLevel) {
    if (shaderLevel < 10 || shaderLevel > 99) return "N/A";
    return std::to_string(shaderLevel / 10) + "." + std::to_string(shaderLevel % 10);
}

// Returns a reference to the member buffer, which the next call overwrites; a caller that wants to
// keep the text must copy it, as ForLabel does.
const std::string& DebugFPS::BuildText(double fps, int avg, const DebugMemory& memory,
                                       const DebugDeviceFacts& device) {
    // The floor avoids a division by zero. A rate of 60 gives 16.67 ms, while 0 gives 100000000
    // ms. The mean can reach 0 too, because it arrives cut to a whole number.
    const double ms = 1000.0 / std::max(fps, 0.00001);
    const double avgMs = 1000.0 / std::max(static_cast<double>(avg), 0.00001);
    _fpsColor = ColorFor(fps);
    _fpsAvgColor = ColorFor(avg);

    std::string& t = _textBuilder;
    t.clear();
    if (!_fontAsset) t += "<b>";
    if (_fpsData) {
        t += _fpsColor + "FPS: " + DebugNumberFormat::WholeNumber(fps) + " [" +
             DebugNumberFormat::TwoDecimals(ms) + " MS]\n";
        t += _fpsAvgColor + "AVG: " + std::to_string(avg) + " [" + DebugNumberFormat::TwoDecimals(avgMs) +
             " MS]\n";
    }
    if (_memory) {
        const double reservedMB = memory.reservedBytes / kBytesPerMB;
        const double allocatedMB = memory.allocatedBytes / kBytesPerMB;
        // Reserved memory alone picks the colour for both memory lines. With the default limits
        // exactly 25 MB is already a warning and exactly 50 MB an error.
        _memColor = reservedMB < _memoryWarningFromMB ? _goodColor
                    : reservedMB < _memoryErrorFromMB ? _warningColor
                                                      : _errorColor;
        t += _memColor + "MEM TOTAL: " + DebugNumberFormat::TwoDecimals(reservedMB) + " MB\n";
        t += _memColor + "MEM ALLOC: " + DebugNumberFormat::TwoDecimals(allocatedMB) + " MB\n";
    }
    // One colour and one size tag serve all the device lines that follow.
    t += _deviceColor + "<size=" + DebugNumberFormat::FloatText(_secondaryFontSize) + ">";
    if (_platform) t += "OS: " + device.operatingSystem + " [" + device.platformName + "]\n";
    if (_cpuModel)
        t += "CPU: " + device.processorType + " [" + std::to_string(device.processorCount) + " cores]\n";
    if (_gpuModel)
        t += "GPU: " + (device.graphicsDeviceName.empty() ? std::string("N/A") : device.graphicsDeviceName) +
             "\n";
    if (_gpuApi)
        t += "GPU: " +
             (device.graphicsDeviceVersion.empty() ? std::string("N/A") : device.graphicsDeviceVersion) +
             " [" + device.graphicsDeviceType + "]\n";
    if (_gpuSpec) {
        t += "GPU: SM: " + ShaderLevelText(device.graphicsShaderLevel) + ", VRAM: ";
        t +=
            device.graphicsMemorySizeMB > 0 ? std::to_string(device.graphicsMemorySizeMB) + " MB\n" : "N/A\n";
    }
    // An unknown memory size drops the line altogether, unlike the graphics lines, which print
    // "N/A".
    if (_ramSize && device.systemMemorySizeMB > 0)
        t += "RAM: " + std::to_string(device.systemMemorySizeMB) + " MB\n";
    if (_screenData) {
        t += "SCR: " + std::to_string(device.screenWidth) + "x" + std::to_string(device.screenHeight) + "@" +
             std::to_string(device.screenRefreshRate) +
             "Hz [window size: " + std::to_string(device.windowWidth) + "x" +
             std::to_string(device.windowHeight);
        if (device.screenDpi > 0) t += ", DPI: " + DebugNumberFormat::FloatText(device.screenDpi);
        t += "]\n";
    }
    if (_deviceModel) t += "Model: " + device.deviceModel + "\n";
    // Must match the opening tag above, and ForLabel looks for exactly this ending.
    if (!_fontAsset) t += "</b>";
    return t;
}

void DebugFPS::Update() {
    if (!isSetUp()) return;
    if (_text->fontSize() != _primaryFontSize) _text->SetFontSize(_primaryFontSize);

    _frames += 1;
    const double now = engine::Time::realtimeSinceStartup();
    // Frames keep adding up until more than the interval has passed, so a refresh falls on the
    // first frame after it.
    if (now <= _lastInterval + _updateInterval) return;

    // Divides by the time that really passed, not by the nominal interval: 61 frames in 1.0167 s
    // give about 60.
    const double fps = _frames / (now - _lastInterval);
    // The mean weighs each interval equally, whatever its length. Rates of 60 and 31 average 45.5,
    // which the cast below cuts to 45.
    _framesAvg += fps;
    _framesAvgTick += 1;
    const int avg = static_cast<int>(_framesAvg / _framesAvgTick);

    const bool anyDeviceLine =
        _platform || _cpuModel || _gpuModel || _gpuApi || _gpuSpec || _ramSize || _screenData || _deviceModel;
    // Each reader runs only when a line that needs it is switched on; otherwise an empty value
    // stands in that BuildText does not print.
    const DebugMemory memory = _memory ? _readMemory() : DebugMemory{};
    const DebugDeviceFacts device = anyDeviceLine ? _readDeviceFacts() : DebugDeviceFacts{};
    _text->SetText(ForLabel(BuildText(fps, avg, memory, device)));
    _frames = 0;
    // Uses the time taken before the readings, so the cost of this refresh counts towards the next
    // interval.
    _lastInterval = now;
}

}  // namespace floe
