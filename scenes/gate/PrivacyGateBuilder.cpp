/*
 * Builds the age and privacy gate as one object with two complete pages under it, one for an
 * upright view and one for a turned device. Both pages come from the same BuildPage, which takes
 * its positions from a GateLayout table and hands back the widgets the controller needs. Build
 * collects both sets in the controller's Def, adds the controller to the gate, and only then
 * connects the widgets, because each listener holds the controller's pointer. Both pages report to
 * that one controller, so whatever is wired for one page has to be wired for the other.
 */
#include "scenes/gate/PrivacyGateBuilder.h"

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SelectionScope.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/presentation/ui/UIPrivacyController.h"
#include "scenes/screens/ScreenKit.h"

namespace floe {

namespace {

using K = ScreenKit;
using engine::Vector2;

// A field's caption before anything is chosen or typed: the ink, faded.
constexpr engine::Color kPrompt = engine::Color::FromRgb(0x8C98A4);
// Used with the Sliced image type: the corners keep their shape while the middle stretches, so one
// sprite frames fields from 165 to 420 units wide.
constexpr engine::Image::Border kFieldBorder{56, 62, 56, 50};
constexpr engine::Image::Border kPanelBorder{64, 76, 64, 64};
// Shared by the month caption, the typed digits and their prompts, so a field's text keeps its
// size when a prompt gives way to a value.
constexpr float kFieldFont = 54;

// Calendar order matters: the dropdown gets its options in this order, so January is option 0 and
// December option 11.
const std::vector<std::string> kMonths = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};

// Where everything of one layout goes, in the units of the panel (its centre is the origin).
struct GateLayout {
    // The panel is placed on the page; the other placements are relative to the panel and move
    // with it.
    K::Placement panel;
    K::Placement cake;
    K::Placement productName;
    K::Placement question;
    K::Placement month;
    K::Placement day;
    K::Placement year;
    K::Placement shield;
    K::Placement personalData;
    K::Placement personalDataToggle;
    K::Placement policy;
    K::Placement submit;
};

// The game's view is 9:16 on the 1080 x 1920 reference canvas.
GateLayout PortraitLayout() {
    GateLayout at;
    at.panel = {K::kCenter, K::kCenter, {940, 1400}, {0, -20}};
    at.cake = {K::kCenter, K::kCenter, {220, 220}, {0, 535}};
    at.productName = {K::kCenter, K::kCenter, {840, 120}, {0, 370}};
    at.question = {K::kCenter, K::kCenter, {800, 140}, {0, 240}};
    // The month field is wide enough for "September" at the field's size; day and year need fewer digits.
    at.month = {K::kCenter, K::kCenter, {420, 140}, {-200, 65}};
    // The row fills -410 to 410 inside the 940-wide panel: the month ends at 10, the day runs from
    // 24.5 to 189.5 and the year from 210 to 410. Widening one field means shifting its
    // neighbours.
    at.day = {K::kCenter, K::kCenter, {165, 140}, {107, 65}};
    at.year = {K::kCenter, K::kCenter, {200, 140}, {310, 65}};
    at.shield = {K::kCenter, K::kCenter, {150, 150}, {-330, -140}};
    at.personalData = {K::kCenter, K::kCenter, {420, 150}, {-25, -140}};
    // Ends at 310 + 100 = 410, flush with the year field above.
    at.personalDataToggle = {K::kCenter, K::kCenter, {200, 112}, {310, -140}};
    at.policy = {K::kCenter, K::kCenter, {560, 120}, {0, -320}};
    at.submit = {K::kCenter, K::kCenter, {620, 170}, {0, -510}};
    return at;
}

// A turned device: the canvas is about 1920 x 1080; two columns on a wide panel.
GateLayout LandscapeLayout() {
    // The left column is centred on x = -500 and ends at -160, the right edge of the 680-wide
    // question. The right column starts at 0, the month field's left edge, and reaches 790 at the
    // switch, short of the panel's edge at 850.
    GateLayout at;
    at.panel = {K::kCenter, K::kCenter, {1700, 940}, {0, 0}};
    at.cake = {K::kCenter, K::kCenter, {200, 200}, {-500, 250}};
    at.productName = {K::kCenter, K::kCenter, {700, 110}, {-500, 70}};
    at.question = {K::kCenter, K::kCenter, {680, 200}, {-500, -110}};
    at.month = {K::kCenter, K::kCenter, {340, 130}, {170, 300}};
    at.day = {K::kCenter, K::kCenter, {170, 130}, {450, 300}};
    at.year = {K::kCenter, K::kCenter, {220, 130}, {660, 300}};
    at.shield = {K::kCenter, K::kCenter, {130, 130}, {90, 110}};
    at.personalData = {K::kCenter, K::kCenter, {400, 130}, {380, 110}};
    at.personalDataToggle = {K::kCenter, K::kCenter, {200, 112}, {690, 110}};
    at.policy = {K::kCenter, K::kCenter, {520, 110}, {400, -70}};
    at.submit = {K::kCenter, K::kCenter, {600, 160}, {400, -270}};
    return at;
}

// The frame goes on the same object that later receives the Dropdown or InputField, so the whole
// framed area belongs to the control.
engine::Image* Field(engine::SceneObject* o) {
    engine::Image::Def look;
    look.sprite = engine::Sprite::Load("ui/button_secondary.svg");
    look.type = engine::Image::Type::Sliced;
    look.border = kFieldBorder;
    return o->AddComponent<engine::Image>(look);
}

// Colour is the one thing that differs between a prompt and a typed value, so it is the only
// parameter.
K::LabelStyle FieldText(engine::Color color) {
    K::LabelStyle style;
    style.fontSize = kFieldFont;
    style.color = color;
    return style;
}

// The caption comes back through the out-parameter because the controller's layout keeps it beside
// the dropdown. Its first text is the controller's own constant, so the two cannot drift apart.
engine::Dropdown* MonthDropdown(engine::SceneObject* panel, const std::string& prefix, const K::Placement& at,
                                engine::Text** caption) {
    engine::RectTransform* rt = K::Rect(prefix + "Month Dropdown", panel, at);
    engine::SceneObject* o = rt->sceneObject();
    Field(o);
    K::LabelStyle style = FieldText(kPrompt);
    style.alignment = engine::TextAnchor::MiddleLeft;
    *caption = K::Label(prefix + "Month Caption", o, UIPrivacyController::kMonthCaption,
                        {K::kLeft, K::kLeft, {at.size.x - 110, 80}, {36, 4}}, style);
    // The caption is 110 units narrower than the field to leave room for this arrow: in portrait
    // it runs from 36 to 346 of 420, and the arrow is centred at 372.
    K::Icon(prefix + "Month Arrow", o, "chevron_right", {K::kRight, K::kCenter, {56, 56}, {-48, 4}},
            K::kBlueLip);

    engine::Dropdown::Def def;
    def.captionText = *caption;
    for (const std::string& month : kMonths)
        def.options.push_back({month, nullptr});
    // This is January's index, so the value alone can't tell an untouched field from a chosen
    // January; the caption can.
    def.value = 0;
    def.showValueOnStart = false;  // reads "Month" until the player picks one
    def.list.background = engine::Sprite::Load("ui/panel.svg");
    def.list.backgroundBorder = kPanelBorder;
    def.list.itemHeight = 92;
    // Twelve rows of 92 units would stand 1104 tall; six take 552.
    def.list.maxVisibleItems = 6;
    def.list.padding = 24;
    def.list.textInset = 30;
    def.list.itemText.fontSize = 46;
    def.list.itemText.weight = engine::FontWeight::Medium;
    def.list.itemText.alignment = engine::TextAnchor::MiddleLeft;
    return o->AddComponent<engine::Dropdown>(def);
}

engine::InputField* NumberField(engine::SceneObject* panel, const std::string& name,
                                const std::string& prompt, const K::Placement& at, int characterLimit,
                                int padStartValue) {
    engine::RectTransform* rt = K::Rect(name, panel, at);
    engine::SceneObject* o = rt->sceneObject();
    Field(o);
    // Text and prompt share this rectangle, so digits appear where the prompt stood. It leaves 20
    // units on each side: the portrait day field, 165 wide, has 125 for text.
    const K::Placement inside{K::kCenter, K::kCenter, {at.size.x - 40, 80}, {0, 4}};
    engine::Text* text = K::Label(name + " Text", o, "", inside, FieldText(K::kDark));
    engine::Text* placeholder = K::Label(name + " Placeholder", o, prompt, inside, FieldText(kPrompt));
    engine::InputField::Def def;
    def.textComponent = text;
    def.placeholder = placeholder;
    def.contentType = engine::InputField::ContentType::IntegerNumber;
    def.characterLimit = characterLimit;
    def.padStartValue = padStartValue;
    return o->AddComponent<engine::InputField>(def);
}

// The prefix keeps object names distinct between the two pages and also picks the page's name:
// empty means portrait, anything else landscape. The policy button has its own out-parameter
// because Build connects it apart from the widgets in the layout.
UIPrivacyController::Layout BuildPage(engine::SceneObject* gate, const std::string& prefix,
                                      const GateLayout& at, engine::Button** policy) {
    UIPrivacyController::Layout layout;
    engine::SceneObject* page =
        K::Fill(std::string("Privacy ") + (prefix.empty() ? "Portrait" : "Landscape") + " Page", gate)
            ->sceneObject();
    // The page root holds the backdrop as well as the panel, so showing or hiding it takes the
    // whole layout along.
    layout.containerGameObject = page;
    // The gate comes before anything else, so it covers the whole view.
    engine::Image::Def water;
    water.color = K::kWater;
    K::Fill(prefix + "Privacy Backdrop", page)->sceneObject()->AddComponent<engine::Image>(water);
    // Made after the backdrop, since later siblings are drawn in front.
    engine::SceneObject* panel = K::Panel(prefix + "Privacy Panel", page, at.panel)->sceneObject();

    K::Picture(prefix + "Privacy Cake", panel, "ui/age_cake.svg", at.cake);
    K::LabelStyle title;
    title.fontSize = 92;
    // Starts empty; the controller receives the label through the layout.
    layout.productNameText = K::Label(prefix + "Product Name", panel, "", at.productName, title);
    K::LabelStyle question;
    question.fontSize = 46;
    question.weight = engine::FontWeight::Medium;
    K::Label(prefix + "Birth Date Question", panel,
             "Welcome! When were you born?\nWe use it to pick suitable ads.", at.question, question);

    layout.monthDropdown = MonthDropdown(panel, prefix, at.month, &layout.monthText);
    layout.dayInputField = NumberField(panel, prefix + "Day Input Field", "Day", at.day, 3, 1);
    layout.yearInputField =
        NumberField(panel, prefix + "Year Input Field", "Year", at.year, 4, 2000);  // a pad steps from here

    K::Picture(prefix + "Privacy Shield", panel, "ui/privacy_shield.svg", at.shield);
    K::LabelStyle consent;
    consent.fontSize = 40;
    consent.weight = engine::FontWeight::Medium;
    consent.alignment = engine::TextAnchor::MiddleLeft;
    K::Label(prefix + "Personal Data Label", panel, "Personalised ads may use my data", at.personalData,
             consent);
    layout.personalDataToggle =
        K::Switch(prefix + "Personal Data Toggle", panel, at.personalDataToggle, true);

    *policy = K::TextButton(prefix + "Privacy Policy Button", panel, K::ButtonLook::Secondary,
                            "PRIVACY POLICY", "", at.policy, 40);
    layout.submitButton = K::TextButton(prefix + "Submit Button", panel, K::ButtonLook::Primary, "CONTINUE",
                                        "check", at.submit, 60);
    return layout;
}

}  // namespace

UIPrivacyController* PrivacyGateBuilder::Build(engine::SceneObject* canvas, AgeRangeType debugAgeRangeType) {
    engine::SceneObject* gate = K::Fill("Privacy Gate", canvas)->sceneObject();
    // Puts the gate in front of the canvas children that exist at this moment. A sibling added
    // later would be drawn over it, so the gate should be built after the screens it has to cover.
    gate->SetAsLastSibling();

    UIPrivacyController::Def def;
    engine::Button* portraitPolicy = nullptr;
    engine::Button* landscapePolicy = nullptr;
    // Both pages must be complete before the controller is added, because its Def carries pointers
    // to their widgets.
    def.portrait = BuildPage(gate, "", PortraitLayout(), &portraitPolicy);
    def.landscape = BuildPage(gate, "Landscape ", LandscapeLayout(), &landscapePolicy);
    def.debugAgeRangeType = debugAgeRangeType;
    UIPrivacyController* privacy = gate->AddComponent<UIPrivacyController>(def);

    // The loop walks copies of the two layouts, but the copied pointers still lead to the real
    // widgets. The widgets sit below the gate that holds the controller, so the captured pointer
    // belongs to the same object tree.
    for (const UIPrivacyController::Layout& layout : {def.portrait, def.landscape}) {
        layout.monthDropdown->onItemChosen().AddListener([privacy](int) { privacy->MonthTextOnValidate(); });
        // Reported when editing ends, not at each keystroke, so a half-typed number is not checked
        // on the way to the full one.
        layout.dayInputField->onEndEdit().AddListener(
            [privacy](const std::string&) { privacy->DayTextOnValidate(); });
        layout.yearInputField->onEndEdit().AddListener(
            [privacy](const std::string&) { privacy->YearTextOnValidate(); });
        // Runs on a change only: a player who leaves the switch alone causes no call from here.
        layout.personalDataToggle->onValueChanged().AddListener(
            [privacy](bool) { privacy->SwitchCCPACompliance(); });
        layout.submitButton->onClick().AddListener([privacy] { privacy->SubmitPrivacy(); });
    }
    // Each layout is a screen of its own for the keys, opening on CONTINUE.
    for (const UIPrivacyController::Layout& layout : {def.portrait, def.landscape}) {
        engine::SelectionScope::Def keys;
        keys.firstSelected = layout.submitButton->sceneObject();
        // The scope goes on the submit button's parent, which is the panel. Nesting the button in
        // another object would move the scope there and leave the other fields outside it.
        layout.submitButton->sceneObject()->parent()->AddComponent<engine::SelectionScope>(keys);
    }
    // BuildPage has set both pointers by now, one button for each page, and both lead to the same
    // action.
    for (engine::Button* policy : {portraitPolicy, landscapePolicy})
        policy->onClick().AddListener([privacy] { privacy->CorvanePrivacyPolicyURL(); });
    return privacy;
}

}  // namespace floe
