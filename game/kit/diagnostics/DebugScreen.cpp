/*
 * Keeps a bounded queue of coloured lines and mirrors it on a label built in Awake. The four
 * logging methods differ only in the colour they hand to AddLine, which trims the queue, appends
 * and calls Refresh; a tap on the label empties the queue and refreshes the same way. Messages
 * that arrive before Awake has built the label are dropped, not stored for later.
 */
#include "game/kit/diagnostics/DebugScreen.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace floe {

DebugScreen::DebugScreen(Def def)
    : _anchor(def.anchor),
      _previousAnchor(def.anchor),
      _fontAsset(def.fontAsset),
      _maxMessages(def.maxMessages),
      _fontSize(def.fontSize),
      _normalColor(std::move(def.normalColor)),
      _warningColor(std::move(def.warningColor)),
      _errorColor(std::move(def.errorColor)),
      _exceptionColor(std::move(def.exceptionColor)) {}

void DebugScreen::Awake() {
    if (!enabled() || sceneObject()->isDestroyed()) return;
    _debugController = GetComponent<DebugController>();
    if (!_debugController) {
        engine::Log::Warning(
            "DebugScreen needs a DebugController on its object; the on-screen log stays off");
        return;
    }
    engine::SceneObject* label = engine::SceneObject::CreateWithRect("Debug Screen");
    _rect = label->rectTransform();
    engine::Text::Def look;
    look.color = engine::Color::White();
    look.fontSize = _fontSize;
    look.weight = _fontAsset.value_or(engine::FontWeight::Regular);
    look.horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
    _text = label->AddComponent<engine::Text>(look);
    _button = label->AddComponent<engine::Button>();
    _button->onClick().AddListener([this] { ClearScreen(); });
    label->SetActive(false);  // nothing to show yet

    _debugController->SetAnchorPosition(_anchor, *_rect, *_text);
    // The log sits on the inner side of its panel, away from the screen's edge.
    if (DebugController::IsBottom(_anchor))
        label->SetAsFirstSibling();
    else
        label->SetAsLastSibling();
    _previousAnchor = _anchor;
}

void DebugScreen::Log(std::string_view message) {
    AddLine(_normalColor, message);
}

void DebugScreen::LogWarning(std::string_view message) {
    AddLine(_warningColor, message);
}

void DebugScreen::LogError(std::string_view message) {
    AddLine(_errorColor, message);
}

void DebugScreen::LogException(std::string_view message) {
    AddLine(_exceptionColor, message);
}

void DebugScreen::AddLine(const std::string& color, std::string_view message) {
    // Awake sets _text after _debugController and _rect, so isSetUp() also vouches for the two
    // other pointers that Refresh uses.
    if (!enabled() || !isSetUp()) return;
    std::string line = color;
    line += message;
    line += "</color>\n";
    // Room is made before the new line goes in: with a limit of 4 and four lines held, one leaves
    // and the count returns to 4. The empty check ends the loop when the limit is zero or less.
    while (!_textArray.empty() && static_cast<int>(_textArray.size()) >= _maxMessages)
        _textArray.pop_front();
    _textArray.push_back(std::move(line));
    Refresh();
}

void DebugScreen::ClearScreen() {
    if (!isSetUp()) return;
    _textArray.clear();
    Refresh();
}

void DebugScreen::Refresh() {
    std::string all;
    for (const std::string& line : _textArray)
        all += line;
    // The last line's break would leave an empty line at the foot of the panel.
    if (!all.empty() && all.back() == '\n') all.pop_back();
    _text->SetText(std::move(all));
    engine::SceneObject* label = _rect->sceneObject();
    const bool show = !_textArray.empty();
    // The panels are refreshed only when the label appears or disappears, not for each new line.
    if (label->activeSelf() != show) {
        label->SetActive(show);
        _debugController->RefreshPanels();
    }
}

}  // namespace floe
