#pragma once
// The age and privacy gate shown before anything else on a first launch: the player gives a date of
// birth (month, day, year) and chooses whether personal data may be used. The birth year gives an age
// range that is saved and, with the personal-data choice, decides what ads may do; objects marked as not
// for children are hidden for players under 13. Once an age range is saved, later launches skip the page
// and go straight to the first screen.
//
// Not a screen of the screen protocol: it pushes and pops the Privacy entry of the screen stack itself,
// and it is not kept across scene loads. Every control exists twice, for the portrait and the landscape
// layout; the screen controller's device orientation picks the set. The scene wires the controls to the
// handlers: the month choice's item pick to MonthTextOnValidate, the day and year fields' end of editing
// to DayTextOnValidate and YearTextOnValidate, the personal-data toggles to SwitchCCPACompliance, the
// submit buttons to SubmitPrivacy and the privacy-policy link to CorvanePrivacyPolicyURL.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/kit/types/GameEnums.h"

namespace engine {
class Button;
class Dropdown;
class InputField;
class SceneObject;
class Text;
class Toggle;
}  // namespace engine

namespace floe {

class UIPrivacyController final : public engine::Component {
  public:
    using AgeRangeType = floe::AgeRangeType;
    enum class MonthType : int32_t {
        January = 1,
        February,
        March,
        April,
        May,
        June,
        July,
        August,
        September,
        October,
        November,
        December
    };

    // The controls of one layout.
    struct Layout {
        engine::SceneObject* containerGameObject = nullptr;
        engine::Text* productNameText = nullptr;
        engine::Text* monthText = nullptr;  // the month choice's caption
        engine::Dropdown* monthDropdown = nullptr;
        engine::InputField* dayInputField = nullptr;
        engine::InputField* yearInputField = nullptr;
        engine::Toggle* personalDataToggle = nullptr;
        engine::Button* submitButton = nullptr;
    };
    struct Def {
        Layout portrait;
        Layout landscape;
        // Used in place of the saved age range in debug and QA builds.
        AgeRangeType debugAgeRangeType = AgeRangeType::EighteenAndOlder;
    };
    UIPrivacyController() : UIPrivacyController(Def{}) {}
    explicit UIPrivacyController(const Def& def);
    ~UIPrivacyController() override;

    static UIPrivacyController* Instance() { return _instance; }

    void DisplayPrivacy();
    void HidePrivacy();

    // Control handlers.
    void MonthTextOnValidate();
    void DayTextOnValidate();
    void YearTextOnValidate();
    void SwitchCCPACompliance();
    void SubmitPrivacy();
    void CorvanePrivacyPolicyURL();

    void SetDebugAgeRangeType(AgeRangeType ageRangeType) { _debugAgeRangeType = ageRangeType; }
    AgeRangeType AgeRange() const { return _ageRangeType; }
    AgeRangeType DebugAgeRangeType() const { return _debugAgeRangeType; }

    engine::SceneObject* PortraitContainerGameObject() const { return _portraitContainerGameObject; }
    engine::SceneObject* LandscapeContainerGameObject() const { return _landscapeContainerGameObject; }
    // The controls of the layout in use.
    Layout CurrentLayout() const;
    Layout PortraitLayout() const;
    Layout LandscapeLayout() const;

    static constexpr const char* kMonthCaption = "Month";
    static constexpr const char* kMonthChosenColorHex = "1F2428";

  protected:
    void Awake() override;
    void Start() override;

  private:
    void SetupPrivacy();
    void SetupScene();
    void DisplayFirstUI();
    // The calls into the audio and ads controllers.
    void SilenceAudio();
    void SetupAds();
    void StartMusic();
    bool ValidDay(int month, std::string_view tempDay, std::string_view tempYear) const;
    // Both submit buttons, from the current layout's month and the given day and year texts.
    void SubmitCheck(std::string_view dayText, std::string_view yearText);
    bool Landscape() const;
    static bool DebugBuild();

    static inline UIPrivacyController* _instance = nullptr;

    AgeRangeType _ageRangeType = AgeRangeType::None;
    engine::SceneObject* _portraitContainerGameObject;
    engine::SceneObject* _landscapeContainerGameObject;
    engine::Text* _portraitProductNameText;
    engine::Text* _landscapeProductNameText;
    engine::Text* _portraitMonthText;
    engine::Dropdown* _portraitMonthDropdown;
    engine::InputField* _portraitDayInputField;
    engine::InputField* _portraitYearInputField;
    engine::Toggle* _portraitPersonalDataToggle;
    engine::Button* _portraitSubmitButton;
    engine::Text* _landscapeMonthText;
    engine::Dropdown* _landscapeMonthDropdown;
    engine::InputField* _landscapeDayInputField;
    engine::InputField* _landscapeYearInputField;
    engine::Toggle* _landscapePersonalDataToggle;
    engine::Button* _landscapeSubmitButton;
    AgeRangeType _debugAgeRangeType;
};

}  // namespace floe
