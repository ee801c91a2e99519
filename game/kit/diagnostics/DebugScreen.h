#pragma once
// The on-screen log: the last `maxMessages` messages, each a line in its level's colour, oldest first
// (the label shows them joined, without the break after the last).
// Uncaught exceptions reach it through DebugException; tapping it clears it. While it is empty it
// takes no room, so its panel shows only what else is anchored there. A component disabled at
// creation builds nothing and ignores later calls.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/FontLibrary.h"
#include "game/kit/diagnostics/DebugController.h"
#include "game/kit/diagnostics/DebugScreenSink.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace floe {

class DebugScreen final : public engine::Component, public DebugScreenSink {
  public:
    using AnchorType = DebugController::AnchorType;

    struct Def {
        AnchorType anchor = AnchorType::TopLeft;
        std::optional<engine::FontWeight> fontAsset;  // the regular face when not set
        int maxMessages = 4;
        float fontSize = 6;  // canvas units
        std::string normalColor = "<#FFFFFFFF>";
        std::string warningColor = "<#ECE058FF>";
        std::string errorColor = "<#F95B5BFF>";
        std::string exceptionColor = "<#E35BF9FF>";
    };

    DebugScreen() : DebugScreen(Def{}) {}
    explicit DebugScreen(Def def);

    void Log(std::string_view message);
    void LogWarning(std::string_view message);
    void LogError(std::string_view message);
    void LogException(std::string_view message) override;
    // The tap handler: empties the log.
    void ClearScreen();

    AnchorType anchor() const { return _anchor; }
    AnchorType previousAnchor() const { return _previousAnchor; }
    int maxMessages() const { return _maxMessages; }
    float fontSize() const { return _fontSize; }
    const std::deque<std::string>& textArray() const { return _textArray; }
    bool isSetUp() const { return _text != nullptr; }
    engine::Text* text() const { return _text; }
    engine::RectTransform* rect() const { return _rect; }
    engine::Button* button() const { return _button; }

  protected:
    void Awake() override;

  private:
    void AddLine(const std::string& color, std::string_view message);
    // Shows the lines on the label, and the label only while there is something to show.
    void Refresh();

    AnchorType _anchor;
    AnchorType _previousAnchor;
    std::optional<engine::FontWeight> _fontAsset;
    int _maxMessages;
    float _fontSize;
    std::string _normalColor;
    std::string _warningColor;
    std::string _errorColor;
    std::string _exceptionColor;
    std::deque<std::string> _textArray;

    DebugController* _debugController = nullptr;
    engine::RectTransform* _rect = nullptr;
    engine::Button* _button = nullptr;
    engine::Text* _text = nullptr;
};

}  // namespace floe
