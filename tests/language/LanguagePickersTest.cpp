// The two other pickers: the toggle list (switching on applies, the very first start saves the first toggle)
// and the drop-down (shows the saved choice without acting on it, then switches and remembers a pick).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "language/ChangeLanguage.hpp"
#include "language/LanguageFixture.hpp"
#include "language/LanguageSelectionPanel.hpp"
#include "platform/engine/ui/Dropdown.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/engine/ui/Toggle.hpp"
#include "platform/engine/ui/ToggleGroup.hpp"

using game::ChangeLanguage;
using game::LanguageSelectionPanel;

namespace {

class LanguagePickersTest : public languagetest::LanguageFixture {
 protected:
  // Toggles for English, Deutsch, Français and Русский in one group, and the picker over them, started.
  LanguageSelectionPanel& TogglePicker() {
    engine::GameObject& root = CanvasRoot();
    // Created inactive, so that the toggles and both labels are in place before SetActive and Step
    // start the picker.
    auto& picker = *scene().CreateObject("Picker", &root.transform(), false).AddComponent<LanguageSelectionPanel>();
    auto* group = picker.gameObject()->AddComponent<engine::ToggleGroup>();
    // Position and locale index part ways from the third entry on: Français sits at position 2
    // with locale 3, Русский at position 3 with locale 9. A picker that confused the two would
    // select another language.
    const std::vector<std::pair<std::string, int>> entries{
        {"English", 0}, {"Deutsch", 1}, {"Français", 3}, {"Русский", 9}};
    for (const auto& [name, index] : entries) {
      auto& toggle =
          *MakeRect("Toggle_" + name, *picker.gameObject(), {0.5f, 0.5f}, {200, 100}).AddComponent<engine::Toggle>();
      toggle.SetGroup(group);
      picker.languageToggles.push_back({.languageName = name, .localeIndex = index, .toggle = &toggle});
    }
    picker.selectedLanguageText = MakeRect("Name", root, {0.5f, 0.5f}, {400, 80}).AddComponent<engine::Text>();
    picker.selectedLanguageText1 = MakeRect("Name1", root, {0.5f, 0.5f}, {400, 80}).AddComponent<engine::Text>();
    picker.gameObject()->SetActive(true);
    Step();
    return picker;
  }
  static std::vector<bool> On(const LanguageSelectionPanel& picker) {
    std::vector<bool> on;
    for (const auto& entry : picker.languageToggles) on.push_back(entry.toggle->isOn());
    return on;
  }

  // A drop-down with one option per available locale and the picker on it, inactive until shown.
  ChangeLanguage& DropdownPicker() {
    engine::GameObject& root = CanvasRoot();
    engine::GameObject& object = MakeRect("LanguageDropdown", root, {0.5f, 0.5f}, {400, 100});
    // Stays inactive when returned, so a test decides when the picker starts and can hold the
    // drop-down beforehand.
    object.SetActive(false);
    auto& dropdown = *object.AddComponent<engine::Dropdown>();
    // The options follow the order of the locales, so a drop-down value is directly a locale
    // index: 4 selects it and 9 selects ru.
    for (const auto& locale : engine::Localization::AvailableLocales())
      dropdown.options.push_back({locale.displayName, {}});
    auto& picker = *object.AddComponent<ChangeLanguage>();
    picker.languageDropdown = &dropdown;
    return picker;
  }
  // Counts matching log lines of any type, whereas Warnings looks at warnings alone.
  int Count(std::string_view needle) const {
    return static_cast<int>(std::count_if(logLines_.begin(), logLines_.end(), [&](const auto& line) {
      return line.second.find(needle) != std::string::npos;
    }));
  }
};

TEST_F(LanguagePickersTest, TheTogglePickersFirstStartTakesAndSavesTheFirstToggle) {
  // Italian is selected beforehand, so the English found below must come from the picker and not
  // from the service's default.
  ASSERT_TRUE(engine::Localization::SetSelectedLocale("it"));
  LanguageSelectionPanel& picker = TogglePicker();
  EXPECT_EQ(On(picker), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(picker.selectedLanguage, "English");
  EXPECT_EQ(picker.selectedLocaleIndex, 0);
  EXPECT_EQ(picker.selectedLanguageText->text, "English");
  EXPECT_EQ(picker.selectedLanguageText1->text, "English");
  EXPECT_EQ(Selected(), "en");
  EXPECT_EQ(prefs_.GetString("SelectedLanguage"), "English");
  // The -1 default tells a stored 0 from a key that was not written.
  EXPECT_EQ(prefs_.GetInt("SelectedLocaleIndex", -1), 0);
}

TEST_F(LanguagePickersTest, TheTogglePickerSwitchesOnTheSavedLanguageOrNothingWhenNoToggleCarriesIt) {
  // Only the index is saved, not the name: the picker has to find the toggle by its localeIndex,
  // which for 3 is the one at position 2.
  prefs_.SetInt("SelectedLocaleIndex", 3);
  LanguageSelectionPanel& french = TogglePicker();
  EXPECT_EQ(On(french), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(french.selectedLanguage, "Français");
  EXPECT_EQ(french.selectedLanguageText1->text, "Français");
  EXPECT_EQ(Selected(), "fr");
  EXPECT_FALSE(prefs_.HasKey("SelectedLanguage"));  // only read

  // No toggle has locale 5. The new picker, which has its own group, keeps that index but switches
  // nothing on, so the Turkish selected just before stays in use.
  prefs_.SetInt("SelectedLocaleIndex", 5);
  ASSERT_TRUE(engine::Localization::SetSelectedLocale("tr"));
  LanguageSelectionPanel& none = TogglePicker();
  EXPECT_EQ(On(none), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(none.selectedLanguage, "");
  EXPECT_EQ(none.selectedLocaleIndex, 5);
  EXPECT_EQ(Selected(), "tr");
}

TEST_F(LanguagePickersTest, SwitchingAToggleOnAppliesItsLanguageAndOnlySavingKeepsIt) {
  LanguageSelectionPanel& picker = TogglePicker();
  picker.languageToggles[3].toggle->SetIsOn(true);
  Step();
  EXPECT_EQ(On(picker), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(picker.selectedLanguage, "Русский");
  EXPECT_EQ(picker.selectedLanguageText->text, "Русский");
  EXPECT_EQ(Selected(), "ru");
  // The 0 was stored by the very first start. Switching to Русский changed the language but not
  // the preference, which becomes 9 when SaveSelectedLanguage is called.
  EXPECT_EQ(prefs_.GetInt("SelectedLocaleIndex", -1), 0);
  picker.SaveSelectedLanguage();
  EXPECT_EQ(prefs_.GetInt("SelectedLocaleIndex", -1), 9);
  EXPECT_EQ(prefs_.GetString("SelectedLanguage"), "Русский");
}

TEST_F(LanguagePickersTest, AToggleWithALocaleThatIsNotListedWarnsAndKeepsTheLanguage) {
  LanguageSelectionPanel& picker = TogglePicker();
  // The index is changed after the start, so 99 is first met when the toggle is switched on; the
  // English applied at the start has to remain.
  picker.languageToggles[1].localeIndex = 99;
  picker.languageToggles[1].toggle->SetIsOn(true);
  Step();
  EXPECT_EQ(Warnings("Invalid locale index: 99"), 1);
  EXPECT_EQ(Selected(), "en");
}

TEST_F(LanguagePickersTest, TheDropdownShowsTheSavedLanguageWithoutActingOnItThenSwitchesAndRemembersAPick) {
  prefs_.SetInt("SelectedLocaleIndex", 2);
  ChangeLanguage& picker = DropdownPicker();
  engine::Dropdown& dropdown = *picker.languageDropdown;
  picker.gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(dropdown.value(), 2);
  // Locale 2 is Spanish, so English here shows that displaying the saved value did not run the
  // change handler.
  EXPECT_EQ(Selected(), "en");
  EXPECT_EQ(Count("Language set to"), 0);

  // Unlike the toggle list, a pick in the drop-down is stored at once, without a separate save.
  dropdown.SetValue(4);
  EXPECT_EQ(Selected(), "it");
  EXPECT_EQ(prefs_.GetInt("SelectedLocaleIndex", -1), 4);
  EXPECT_TRUE(Logged("Language set to: it"));

  // Shown again, it listens once, not twice.
  picker.gameObject()->SetActive(false);
  picker.gameObject()->SetActive(true);
  Step();
  picker.gameObject()->SetActive(false);
  picker.gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(dropdown.value(), 4);
  dropdown.SetValue(9);
  // The picker was enabled three times in all. If hiding it did not take the handler off again,
  // this pick would be logged three times and three listeners would remain.
  EXPECT_EQ(Count("Language set to: ru"), 1);
  EXPECT_EQ(dropdown.onValueChanged.listenerCount(), 1u);
}

TEST_F(LanguagePickersTest, TheDropdownIgnoresAPickOutsideTheLocales) {
  ChangeLanguage& picker = DropdownPicker();
  picker.gameObject()->SetActive(true);
  Step();
  // 57 and -2 lie beyond the two ends of the locale list; neither may select a locale, write the
  // preference or log a switch.
  picker.OnLanguageSelected(57);
  picker.OnLanguageSelected(-2);
  EXPECT_EQ(Selected(), "en");
  EXPECT_FALSE(prefs_.HasKey("SelectedLocaleIndex"));
  EXPECT_EQ(Count("Language set to"), 0);
}

}  // namespace
