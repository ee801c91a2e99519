#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SelectionScope.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

Dropdown::Dropdown(const Def& def)
    : Selectable(def),
      _captionText(def.captionText),
      _captionImage(def.captionImage),
      _options(def.options),
      _value(def.options.empty() ? 0 : std::clamp(def.value, 0, static_cast<int>(def.options.size()) - 1)),
      _showValueOnStart(def.showValueOnStart),
      _list(def.list) {}

void Dropdown::Start() {
    if (_showValueOnStart) RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    OptionsChanged();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        _options.push_back({t, nullptr});
    OptionsChanged();
}

void Dropdown::OptionsChanged() {
    int before = _value;
    _value = _options.empty() ? 0 : std::clamp(_value, 0, static_cast<int>(_options.size()) - 1);
    // A caption still showing its prompt keeps it; one showing a value shows the new text of it.
    if (_showingValue) RefreshShownValue();
    if (_value != before) _onValueChanged.Invoke(_value);
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::Set(int value, bool notify) {
    value = _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
    if (value == _value) return;
    _value = value;
    RefreshShownValue();
    if (notify) _onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
    _showingValue = true;
    const OptionData* o =
        _value >= 0 && _value < static_cast<int>(_options.size()) ? &_options[_value] : nullptr;
    if (_captionText) _captionText->SetText(o ? o->text : "");
    if (_captionImage) {
        _captionImage->SetSprite(o ? o->image : nullptr);
        _captionImage->SetEnabled(o && o->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (isExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnSubmit() {
    _openedByKey = true;
    PointerEventData none;
    OnPointerClick(none);
    _openedByKey = false;
}

void Dropdown::Choose(int index) {
    Set(index, true);
    RefreshShownValue();
    _onItemChosen.Invoke(index);
    Hide();
}

void Dropdown::Hide() {
    if (_listObject) SceneObject::Destroy(_listObject);
    if (_blocker) SceneObject::Destroy(_blocker);
    _listObject = nullptr;
    _blocker = nullptr;
}

void Dropdown::Show() {
    if (isExpanded() || !IsInteractable() || _options.empty() || !rectTransform()) return;
    SceneObject* top = nullptr;
    for (SceneObject* o = sceneObject(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) top = o;
    if (!top || !top->rectTransform()) {
        Log::Warning("Dropdown '" + sceneObject()->name() + "' is not on a canvas; its list cannot open");
        return;
    }
    RectTransform* canvasRect = top->rectTransform();
    Engine::ConstructionScope scope;

    // Behind the list, over everything else: a tap outside closes it.
    _blocker = SceneObject::CreateWithRect("Dropdown Blocker", top);
    _blocker->rectTransform()->Stretch();
    Image::Def clear;
    clear.color = Color::Clear();
    _blocker->AddComponent<Image>(clear);
    Button::Def blockerDef;
    blockerDef.transition = Transition::None;
    blockerDef.navigable = false;
    Button* blocker = _blocker->AddComponent<Button>(blockerDef);
    blocker->onClick().AddListener([this] { Hide(); });

    // The dropdown's corners in the canvas's own units.
    Vector3 corners[4];
    rectTransform()->GetWorldCorners(corners);
    Vector2 bottomLeft = canvasRect->InverseTransformPoint(corners[0]).xy();
    Vector2 topRight = canvasRect->InverseTransformPoint(corners[2]).xy();
    float width = topRight.x - bottomLeft.x;
    int count = static_cast<int>(_options.size());
    int visible = std::clamp(_list.maxVisibleItems, 1, count);
    float contentHeight = count * _list.itemHeight + (count - 1) * _list.spacing;
    Rect canvasBox = canvasRect->rect();
    // Keys step through items that are in sight: opened from the keyboard, the list shows them all when
    // the canvas has room.
    if (_openedByKey && contentHeight + 2 * _list.padding <= canvasBox.height) visible = count;
    float height = visible * _list.itemHeight + (visible - 1) * _list.spacing + 2 * _list.padding;
    // Below the dropdown when it fits, else above it.
    bool below = bottomLeft.y - height >= canvasBox.y || topRight.y + height > canvasBox.y + canvasBox.height;
    Vector2 listTopLeft =
        below ? Vector2{bottomLeft.x, bottomLeft.y} : Vector2{bottomLeft.x, topRight.y + height};

    _listObject = SceneObject::CreateWithRect("Dropdown List", top);
    RectTransform* listRect = _listObject->rectTransform();
    listRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    listRect->SetPivot({0, 1});
    listRect->SetSizeDelta({width, height});
    listRect->SetAnchoredPosition(listTopLeft - canvasBox.center());
    Image::Def bg;
    bg.sprite = _list.background;
    bg.color = _list.backgroundColor;
    bg.border = _list.backgroundBorder;
    bg.type = _list.background && (_list.backgroundBorder.left > 0 || _list.backgroundBorder.top > 0)
                  ? Image::Type::Sliced
                  : Image::Type::Simple;
    _listObject->AddComponent<Image>(bg);

    SceneObject* viewport = SceneObject::CreateWithRect("Viewport", _listObject);
    viewport->rectTransform()->SetAnchors({0, 0}, {1, 1});
    viewport->rectTransform()->SetOffsets({_list.padding, _list.padding}, {-_list.padding, -_list.padding});
    viewport->AddComponent<RectMask2D>();
    SceneObject* content = SceneObject::CreateWithRect("Content", viewport);
    RectTransform* contentRect = content->rectTransform();
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetOffsets({0, -contentHeight}, {0, 0});
    VerticalLayoutGroup::Def column;
    column.spacing = _list.spacing;
    column.childForceExpandHeight = false;
    content->AddComponent<VerticalLayoutGroup>(column);
    ContentSizeFitter::Def fit;
    fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    content->AddComponent<ContentSizeFitter>(fit);

    ScrollRect::Def scroll;
    scroll.content = contentRect;
    scroll.viewport = viewport->rectTransform();
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    ScrollRect* scrollRect = _listObject->AddComponent<ScrollRect>(scroll);
    // Keys go through the open list alone; Escape closes it, as a tap beside it does.
    SelectionScope::Def keys;
    keys.cancelButton = blocker;
    SelectionScope* listScope = _listObject->AddComponent<SelectionScope>(keys);

    for (int i = 0; i < count; ++i) {
        SceneObject* item = SceneObject::CreateWithRect("Item " + std::to_string(i), content);
        Image::Def itemBg;
        itemBg.color = i == _value ? _list.chosenItemColor : _list.itemColor;
        Image* itemImage = item->AddComponent<Image>(itemBg);
        Button::Def b;
        b.colors = _list.itemColors;
        b.targetGraphic = itemImage;
        item->AddComponent<Button>(b)->onClick().AddListener([this, i] { Choose(i); });
        if (i == _value) listScope->Remember(item);
        LayoutElement::Def le;
        le.preferredHeight = _list.itemHeight;
        item->AddComponent<LayoutElement>(le);

        SceneObject* label = SceneObject::CreateWithRect("Item Label", item);
        label->rectTransform()->SetAnchors({0, 0}, {1, 1});
        float right = _list.checkmark ? _list.checkmarkSize + _list.textInset : _list.textInset;
        label->rectTransform()->SetOffsets({_list.textInset, 0}, {-right, 0});
        Text::Def t = _list.itemText;
        t.text = _options[i].text;
        t.raycastTarget = false;
        t.alignment = TextAnchor::MiddleLeft;
        label->AddComponent<Text>(t);
        if (_list.checkmark && i == _value) {
            SceneObject* mark = SceneObject::CreateWithRect("Item Checkmark", item);
            mark->rectTransform()->SetAnchors({1, 0.5f}, {1, 0.5f});
            mark->rectTransform()->SetSizeDelta({_list.checkmarkSize, _list.checkmarkSize});
            mark->rectTransform()->SetAnchoredPosition(
                {-_list.textInset * 0.5f - _list.checkmarkSize * 0.5f, 0});
            Image::Def m;
            m.sprite = _list.checkmark;
            m.raycastTarget = false;
            m.preserveAspect = true;
            mark->AddComponent<Image>(m);
        }
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*contentRect);
    // Open with the chosen option in view.
    if (count > visible)
        scrollRect->SetVerticalNormalizedPosition(1 - static_cast<float>(_value) / (count - 1));
}

}  // namespace engine
