/*
 * Decides at start whether the player must still give a birth date, and sets up the scene once the
 * age range is known. Awake loads that range and Start acts on it: a known range leads straight to
 * SetupScene and the first screen, while None opens the page. There the day and year handlers tidy
 * and clamp the text and, like the month's, end in SubmitCheck, which unlocks the submit buttons.
 * SubmitPrivacy checks the date again, saves the range and takes the same path as a start with a
 * known one.
 */
#include "game/presentation/ui/UIPrivacyController.h"
#include "game/play/audio/AudioController.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/kit/diagnostics/Debug.h"
#include "game/kit/util/ColorExtension.h"
#include "game/play/game_flow/HostSettings.h"
#include "game/play/game_flow/SaveGameController.h"
#include "game/presentation/ads/AdController.h"
#include "game/presentation/ui/BirthDateRules.h"
#include "game/presentation/ui/GameObjectDisabledOnUnderAge.h"
#include "game/presentation/ui/UIController.h"
#include "game/presentation/ui/UIOptions.h"

namespace floe {

namespace {

// The pointer leads into the live save data, so a caller's write changes it directly; null means
// there is no save controller.
SaveGameData* Saved() {
    SaveGameController* save = SaveGameController::Instance();
    return save ? &save->SaveGameData() : nullptr;
}

// The static string outlives the call, so a missing field can be answered with a reference too and
// reads as empty.
const std::string& TextOf(const engine::InputField* field) {
    static const std::string empty;
    return field ? field->text() : empty;
}

// Writing without notification keeps a handler's own correction from setting off the field's
// handlers again.
void WriteField(engine::InputField* field, const std::string& text) {
    if (field) field->SetTextWithoutNotify(text);
}

}  // namespace

UIPrivacyController::UIPrivacyController(const Def& def)
    : _portraitContainerGameObject(def.portrait.containerGameObject),
      _landscapeContainerGameObject(def.landscape.containerGameObject),
      _portraitProductNameText(def.portrait.productNameText),
      _landscapeProductNameText(def.landscape.productNameText),
      _portraitMonthText(def.portrait.monthText),
      _portraitMonthDropdown(def.portrait.monthDropdown),
      _portraitDayInputField(def.portrait.dayInputField),
      _portraitYearInputField(def.portrait.yearInputField),
      _portraitPersonalDataToggle(def.portrait.personalDataToggle),
      _portraitSubmitButton(def.portrait.submitButton),
      _landscapeMonthText(def.landscape.monthText),
      _landscapeMonthDropdown(def.landscape.monthDropdown),
      _landscapeDayInputField(def.landscape.dayInputField),
      _landscapeYearInputField(def.landscape.yearInputField),
      _landscapePersonalDataToggle(def.landscape.personalDataToggle),
      _landscapeSubmitButton(def.landscape.submitButton),
      _debugAgeRangeType(def.debugAgeRangeType) {}

// Only the registered instance clears the pointer, so destroying a second one leaves the first
// reachable.
UIPrivacyController::~UIPrivacyController() {
    if (_instance == this) _instance = nullptr;
}

// The values fill Layout in the order its fields are declared. The two texts share a type, as do
// the two input fields, so swapping either pair would still compile.
UIPrivacyController::Layout UIPrivacyController::PortraitLayout() const {
    return {_portraitContainerGameObject, _portraitProductNameText, _portraitMonthText,
            _portraitMonthDropdown,       _portraitDayInputField,   _portraitYearInputField,
            _portraitPersonalDataToggle,  _portraitSubmitButton};
}

UIPrivacyController::Layout UIPrivacyController::LandscapeLayout() const {
    return {_landscapeContainerGameObject, _landscapeProductNameText, _landscapeMonthText,
            _landscapeMonthDropdown,       _landscapeDayInputField,   _landscapeYearInputField,
            _landscapePersonalDataToggle,  _landscapeSubmitButton};
}

// Without a screen controller the portrait layout is used.
bool UIPrivacyController::Landscape() const {
    UIController* ui = UIController::Instance();
    return ui && ui->DeviceOrientation() == UIController::DeviceOrientationType::Landscape;
}

UIPrivacyController::Layout UIPrivacyController::CurrentLayout() const {
    return Landscape() ? LandscapeLayout() : PortraitLayout();
}

bool UIPrivacyController::DebugBuild() {
    // The installation's build type: a shipped game (PublishBuild) always asks a new player.
    BuildType build = HostSettings::Current().buildType;
    return build == BuildType::DebugBuild || build == BuildType::QABuild;
}

void UIPrivacyController::Awake() {
    if (!_instance) _instance = this;
    for (engine::SceneObject* page : {_portraitContainerGameObject, _landscapeContainerGameObject})
        if (page) page->SetActive(false);
    // SubmitCheck takes a caption that still holds this text to mean that no month was chosen, so
    // both must use the same constant.
    for (engine::Text* caption : {_portraitMonthText, _landscapeMonthText})
        if (caption) caption->SetText(kMonthCaption);
    SilenceAudio();
    if (SaveGameData* saved = Saved()) _ageRangeType = saved->AgeRangeType;
    // Comes after the saved value so that it wins in debug and QA builds. A debug range of None
    // opens the page there even when a range is saved.
    if (DebugBuild()) _ageRangeType = _debugAgeRangeType;
}

void UIPrivacyController::Start() {
    SilenceAudio();
    DisplayPrivacy();
}

void UIPrivacyController::DisplayPrivacy() {
    if (_ageRangeType != AgeRangeType::None) {
        SetupScene();
        DisplayFirstUI();
        return;
    }
    engine::SceneObject* page = Landscape() ? _landscapeContainerGameObject : _portraitContainerGameObject;
    if (page) page->SetActive(true);
    if (UIController* ui = UIController::Instance()) ui->PushUI(UIType::Privacy);
    SetupPrivacy();
}

// Pops the stack only while Privacy is on top, so another screen's entry is not removed. Both
// pages are switched off because the orientation may have changed since one was opened.
void UIPrivacyController::HidePrivacy() {
    UIController* ui = UIController::Instance();
    if (ui && ui->ActiveUI() == UIType::Privacy) ui->PopUI();
    for (engine::SceneObject* page : {_portraitContainerGameObject, _landscapeContainerGameObject})
        if (page) page->SetActive(false);
}

void UIPrivacyController::DisplayFirstUI() {
    UIController* ui = UIController::Instance();
    if (!ui) return;
    switch (ui->FirstUI()) {
        case UIController::FirstUIType::Game:
            ui->DisplayUIGame();
            break;
        case UIController::FirstUIType::MainMenu:
            ui->DisplayUIMainMenu();
            break;
    }
}

void UIPrivacyController::SetupPrivacy() {
    _ageRangeType = AgeRangeType::None;
    Layout layout = CurrentLayout();
    if (layout.productNameText) layout.productNameText->SetText(engine::Application::productName());
    if (layout.submitButton) layout.submitButton->SetInteractable(false);
    // The toggle and the saved flag are opposites: on goes with false. The flag is written
    // directly below, as this call does not notify SwitchCCPACompliance.
    if (layout.personalDataToggle) layout.personalDataToggle->SetIsOnWithoutNotify(true);
    if (SaveGameData* saved = Saved()) saved->CCPAComplianceEnabled = false;
}

bool UIPrivacyController::ValidDay(int month, std::string_view tempDay, std::string_view tempYear) const {
    return BirthDateRules::ValidDay(month, tempDay, tempYear);
}

// Takes the texts as arguments so that the day and year handlers can pass the value they have just
// corrected. The date must pass every test before either submit button can be pressed, and a later
// bad edit locks them again.
void UIPrivacyController::SubmitCheck(std::string_view dayText, std::string_view yearText) {
    Layout layout = CurrentLayout();
    const int month = layout.monthDropdown ? layout.monthDropdown->value() + 1 : 0;
    // The number cannot show that a month was picked, since dropdown value 0 already reads as
    // January; the changed caption does.
    const bool monthChosen = layout.monthText && layout.monthText->text() != kMonthCaption;
    // A year that is not a number (a lone "-") would pass the day rule unjudged; it must not reach submit.
    std::optional<int> year = BirthDateRules::ParseInteger(yearText);
    const bool yearInRange =
        year && *year >= BirthDateRules::kEarliestYear && *year <= BirthDateRules::CurrentYear();
    const bool ready = monthChosen && !dayText.empty() && !yearText.empty() && yearInRange &&
                       ValidDay(month, dayText, yearText);
    for (engine::Button* submit : {_portraitSubmitButton, _landscapeSubmitButton})
        if (submit) submit->SetInteractable(ready);
}

void UIPrivacyController::MonthTextOnValidate() {
    const engine::Color chosen = ColorExtension::HexToColor(kMonthChosenColorHex);
    for (engine::Text* caption : {_portraitMonthText, _landscapeMonthText})
        if (caption) caption->SetColor(chosen);
    Layout layout = CurrentLayout();
    SubmitCheck(TextOf(layout.dayInputField), TextOf(layout.yearInputField));
}

// Tidies the text first, then limits the day to what the month and the typed year allow. Text that
// is not a number skips the clamping and is left for SubmitCheck to judge. A clamped day goes to
// both layouts, so they agree if the device is turned.
void UIPrivacyController::DayTextOnValidate() {
    Layout layout = CurrentLayout();
    std::string text = BirthDateRules::TidyDayText(TextOf(layout.dayInputField));
    WriteField(layout.dayInputField, text);
    if (std::optional<int> day = BirthDateRules::ParseInteger(text)) {
        const int month = layout.monthDropdown ? layout.monthDropdown->value() + 1 : 1;
        if (std::optional<int> clamped =
                BirthDateRules::ClampDay(*day, month, TextOf(layout.yearInputField))) {
            text = std::to_string(*clamped);
            WriteField(_portraitDayInputField, text);
            WriteField(_landscapeDayInputField, text);
        }
    }
    SubmitCheck(text, TextOf(layout.yearInputField));
}

// Works like the day handler, with the current year as a bound for the clamping. The day is not
// clamped again here; SubmitCheck judges it against the new year, which matters for 29 February.
void UIPrivacyController::YearTextOnValidate() {
    Layout layout = CurrentLayout();
    std::string text = BirthDateRules::TidyYearText(TextOf(layout.yearInputField));
    WriteField(layout.yearInputField, text);
    if (std::optional<int> year = BirthDateRules::ParseInteger(text)) {
        if (std::optional<int> clamped = BirthDateRules::ClampYear(*year, BirthDateRules::CurrentYear())) {
            text = std::to_string(*clamped);
            WriteField(_portraitYearInputField, text);
            WriteField(_landscapeYearInputField, text);
        }
    }
    SubmitCheck(TextOf(layout.dayInputField), text);
}

// Stores the opposite of the toggle: personal data allowed gives false, refused gives true, and a
// missing toggle counts as refused. Only the save data in memory changes here; SubmitPrivacy's
// SaveGame call comes later.
void UIPrivacyController::SwitchCCPACompliance() {
    Layout layout = CurrentLayout();
    if (SaveGameData* saved = Saved())
        saved->CCPAComplianceEnabled = !(layout.personalDataToggle && layout.personalDataToggle->isOn());
}

void UIPrivacyController::SubmitPrivacy() {
    Layout layout = CurrentLayout();
    // The dropdown counts from 0 and the date rules from 1, so value 1 becomes month 2, February.
    // Without a dropdown the 0 fails the range check below.
    const int month = layout.monthDropdown ? layout.monthDropdown->value() + 1 : 0;
    const std::string& dayText = TextOf(layout.dayInputField);
    const std::string& yearText = TextOf(layout.yearInputField);
    // The same checks as the submit button's, so a stray call cannot save a date that is not one.
    std::optional<int> year = BirthDateRules::ParseInteger(yearText);
    const int currentYear = BirthDateRules::CurrentYear();
    // The test for a missing year must stand before the comparisons that read it, and the day is
    // judged last, once month and year are known to be in range.
    if (month < 1 || month > 12 || !year || *year < BirthDateRules::kEarliestYear || *year > currentYear ||
        !ValidDay(month, dayText, yearText)) {
        Debug::LogWarning("UIPrivacyController - the birth date " + yearText + "-" + std::to_string(month) +
                          "-" + dayText + " is not a date; nothing was saved");
        return;
    }
    // Only the year decides the range; month and day are checked but neither used here nor saved.
    _ageRangeType = BirthDateRules::AgeRangeFor(*year, currentYear);
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGameData().AgeRangeType = _ageRangeType;
        save->SaveGame();
    }
    // The Privacy entry has to leave the stack before the first screen is shown, or HidePrivacy
    // would find another screen on top and leave the entry underneath.
    SetupScene();
    HidePrivacy();
    DisplayFirstUI();
}

// Runs on both paths, after a submit and on a start with a known range, so whatever depends on age
// is applied on each start and not just once.
void UIPrivacyController::SetupScene() {
    if (_ageRangeType == AgeRangeType::YoungerThanThirteen) {
        std::vector<GameObjectDisabledOnUnderAge*> markers;
        if (engine::Engine* engine = engine::Engine::Current()) engine->FindObjectsOfType(markers, true);
        for (GameObjectDisabledOnUnderAge* marker : markers)
            marker->DisabledOnUnderAge();
    }
    if (_ageRangeType != AgeRangeType::None) SetupAds();
    // Saved volumes are applied before StartMusic, so the music does not begin at another level.
    if (UIController* ui = UIController::Instance())
        if (floe::UIOptions* options = ui->UIOptions()) options->UpdateGameUI();
    StartMusic();
}

// Called from Awake and again from Start; a call that finds no audio controller does nothing, so
// the second one covers a controller that appeared in between.
void UIPrivacyController::SilenceAudio() {
    if (AudioController* audio = AudioController::Instance()) audio->StopAudio();
}

void UIPrivacyController::SetupAds() {
    if (AdController* ads = AdController::Instance()) {
        ads->SetupAdmob();
        ads->CustomBannerPrivacyCheck();
    }
}

void UIPrivacyController::StartMusic() {
    if (AudioController* audio = AudioController::Instance()) {
        // Clearing what is already playing first keeps two tracks from sounding together.
        audio->StopAllBackgroundMusic();
        audio->PlayBackgroundMusic(audio->FirstBackgroundMusicToPlay());
    }
}

void UIPrivacyController::CorvanePrivacyPolicyURL() {
    const std::string& url = HostSettings::Current().privacyPolicyURL;
    // Only a secure page of the maker's site is opened, whatever an edited settings file says.
    if (url.rfind("https://", 0) != 0) {
        Debug::LogError("UIPrivacyController - the privacy policy address '" + url +
                        "' is not an https address; not opened");
        return;
    }
    engine::Application::OpenURL(url);
}

}  // namespace floe
