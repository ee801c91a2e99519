#pragma once
// A choice from a list: the caption shows the chosen option; a tap opens a list of every option over the
// rest of its canvas (scrolling when there are more than fit), a tap on an item picks it, and a tap
// anywhere else closes the list. onValueChanged is heard when the value changes; onItemChosen whenever the
// player picks an item, even the one already chosen (a form that must see a first pick listens there).
// From the keyboard: Enter opens the list with the chosen item focused, up and down go through the items,
// Enter picks one and Escape closes the list (opened so, it shows every item when the canvas has room).

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Dropdown final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };
    // How the opened list looks.
    struct ListStyle {
        SpritePtr background;
        Image::Border backgroundBorder;
        Color backgroundColor = Color::White();
        float itemHeight = 60;
        int maxVisibleItems = 6;
        float padding = 6;
        float spacing = 0;
        float textInset = 20;
        Text::Def itemText;
        Color itemColor{1, 1, 1, 0};
        Color chosenItemColor{0.427f, 0.745f, 0.898f, 0.35f};
        ColorBlock itemColors;
        SpritePtr checkmark;
        float checkmarkSize = 28;
    };
    struct Def : Selectable::Def {
        Text* captionText = nullptr;
        Image* captionImage = nullptr;
        std::vector<OptionData> options;
        int value = 0;
        // Off: the caption keeps what it was given until the player picks (a prompt such as "Month").
        bool showValueOnStart = true;
        ListStyle list;
    };
    Dropdown() : Dropdown(Def{}) {}
    explicit Dropdown(const Def& def);

    const std::vector<OptionData>& options() const { return _options; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    int value() const { return _value; }
    // Clamped to the options; listeners hear of a change; the caption shows it.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void RefreshShownValue();
    Text* captionText() const { return _captionText; }
    void SetCaptionText(Text* text) { _captionText = text; }

    void Show();
    void Hide();
    bool isExpanded() const { return _listObject != nullptr; }
    // The opened list's root (its items are "Item 0", "Item 1", ... under "Viewport/Content").
    SceneObject* listObject() const { return _listObject; }

    UIEvent<int>& onValueChanged() { return _onValueChanged; }
    UIEvent<int>& onItemChosen() { return _onItemChosen; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit() override;

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    void Set(int value, bool notify);
    void OptionsChanged();
    void Choose(int index);

    Text* _captionText;
    Image* _captionImage;
    std::vector<OptionData> _options;
    int _value;
    bool _showValueOnStart;
    ListStyle _list;
    bool _showingValue = false;
    bool _openedByKey = false;
    SceneObject* _listObject = nullptr;
    SceneObject* _blocker = nullptr;
    UIEvent<int> _onValueChanged;
    UIEvent<int> _onItemChosen;
};

}  // namespace engine
