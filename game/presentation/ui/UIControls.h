#pragma once
// The Controls page, reached from the options screen: every action of a run with its key, its second
// key and its pad button. The player picks an entry and presses the new key (or pad button); Escape,
// the pad's Back button or a click cancels, and Backspace or Delete empties a second-key slot. A key or
// button that another entry holds, or one the game keeps for itself, is refused in words on the page.
// Every change is written to the controls file at once (through the input controller, which owns the
// bindings); RESET TO DEFAULTS brings back the game's own controls.
//
// While it waits for the new key the back key is off and the page is held (Def::holdWhileListening: by
// default its buttons take no presses), so the key the player presses only rebinds: it neither moves the
// focus nor presses a button nor leaves.

#include <functional>
#include <string>
#include <vector>

#include "game/play/input/ControlBindings.h"
#include "game/presentation/ui/UIScreen.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace floe {

class UIControls final : public UIScreen {
  public:
    using Action = ControlBindings::Action;
    enum class Column : int32_t { Key = 0, AltKey = 1, PadButton = 2 };

    // One pickable entry of the table.
    struct Entry {
        Action action = Action::SteerUp;
        Column column = Column::Key;
        engine::Button* button = nullptr;
        engine::Text* label = nullptr;
    };
    // The page's words; "{action}" and "{input}" are filled in.
    struct Texts {
        std::string hint = "Pick an entry, then press the new key or pad button";
        std::string pressKey = "Press a key for {action}\u2026 (Escape cancels)";
        std::string pressAltKey = "Press a second key for {action}\u2026 (Escape cancels, Delete empties it)";
        std::string pressButton = "Press a pad button for {action}\u2026 (Back cancels)";
        std::string listeningLabel = "\u2026";
        std::string taken = "{input} is already {action}";
        std::string changed = "{action} is now {input}";
        std::string emptied = "{action} has no second key now";
        std::string notSaved = " (this session only: the controls file could not be written)";
        std::string reset = "Every control is back to its default";
    };
    struct Def {
        std::vector<Entry> entries;
        // The line under the table: the prompt, a refusal or what changed.
        engine::Text* statusText = nullptr;
        // Locked with the entries while a key is awaited, unless holdWhileListening is given.
        std::vector<engine::Button*> otherButtons;
        // Holds the page while the picked entry waits for its key (true) and lets it go (false), in
        // place of locking every button; for a focus navigation that can be told to leave the keys alone.
        std::function<void(const Entry& picked, bool hold)> holdWhileListening;
        // Entry labels shrink to fit this width (canvas units) and start at this size.
        float entryLabelWidth = 150;
        float entryFontSize = 38;
        Texts texts;
    };
    UIControls() : UIControls(Def{}) {}
    explicit UIControls(Def def);

    void Display(bool displayUIBackground) override;
    void Hide(bool hideUIBackground) override;

    // ---- control handlers
    // Waits for the new key or pad button of the entry (the press that picked it does not count).
    void Pick(Action action, Column column);
    void ResetToDefaults();

    bool Listening() const { return _listening; }
    const std::string& StatusText() const { return _status; }
    const std::vector<Entry>& Entries() const { return _entries; }

  protected:
    void Update() override;

  private:
    static std::string Fill(std::string text, std::string_view action, std::string_view input);
    void ShowBindings();
    void ShowStatus(std::string text);
    void SetLocked(bool locked);
    void StopListening();
    void TakeKey(SDL_Scancode key);
    void TakeButton(SDL_GameControllerButton button);
    // Hands the new controls to the input controller and says so on the page.
    void Apply(const ControlBindings& bindings, std::string said);

    std::vector<Entry> _entries;
    engine::Text* _statusText;
    std::vector<engine::Button*> _otherButtons;
    std::function<void(const Entry& picked, bool hold)> _holdWhileListening;
    float _entryLabelWidth;
    float _entryFontSize;
    Texts _texts;
    std::string _status;
    bool _listening = false;
    Action _pickedAction = Action::SteerUp;
    Column _pickedColumn = Column::Key;
    int64_t _pickedFrame = -1;
    bool _unlockNextFrame = false;
};

}  // namespace floe
