// The menu's keeper of the language panel: the settings button opens it, the close button and a
// confirmation close it, and switching to a country panel the menu may not have is harmless.
#include <gtest/gtest.h>

#include "language/LanguageFixture.hpp"
#include "language/LanguageSelectionInMain.hpp"
#include "language/LanguagesSelection.hpp"
#include "platform/engine/ui/Button.hpp"
#include "scenes/language/LanguagePages.hpp"

using game::LanguageSelectionInMain;

namespace {

class LanguageSelectionInMainTest : public languagetest::LanguageFixture {
 protected:
  LanguageSelectionInMain& Build() {
    LanguageSelectionInMain& keeper = game::BuildMenuLanguagePanel(CanvasRoot());
    Step();
    return keeper;
  }
  bool LoggedExactly(std::string_view line) const {
    for (const auto& entry : logLines_)
      if (entry.second == line) return true;
    return false;
  }
  static void Press(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    ASSERT_NE(object, nullptr) << name << " is not showing";
    ASSERT_TRUE(object->GetComponent<engine::Button>()->Press()) << name;
  }
};

TEST_F(LanguageSelectionInMainTest, ThePanelOpensHiddenUntilAskedAndItsCloseButtonHidesItWithoutSaving) {
  LanguageSelectionInMain& keeper = Build();
  EXPECT_EQ(LanguageSelectionInMain::_instance.get(), &keeper);
  EXPECT_FALSE(Shown("LanguagePanel"));
  keeper.OpenLanuageSelectionPanel();
  Step();
  EXPECT_TRUE(Shown("LanguagePanel"));
  Press("Language_es");
  EXPECT_EQ(Selected(), "es");
  Press("LanguageClose");
  EXPECT_FALSE(Shown("LanguagePanel"));
  EXPECT_TRUE(LoggedExactly("close"));
  EXPECT_FALSE(prefs_.HasKey("SelectedLocaleIndex"));
  EXPECT_EQ(Selected(), "es");  // kept for the rest of the run
}

TEST_F(LanguageSelectionInMainTest, SwitchingBetweenTheLanguageAndACountryPanelShowsOneAtATime) {
  LanguageSelectionInMain& keeper = Build();
  keeper.OpenLanguageSelection();
  EXPECT_TRUE(LoggedExactly("open langu"));
  EXPECT_TRUE(Shown("LanguagePanel"));
  keeper.OpenCountrySelection();  // the menu has no country panel
  EXPECT_FALSE(Shown("LanguagePanel"));

  engine::GameObject& country = scene().CreateObject("CountryPanel");
  keeper.countrySelection = &country;
  keeper.OpenLanguageSelection();
  EXPECT_FALSE(country.activeSelf());
  EXPECT_TRUE(Shown("LanguagePanel"));
  keeper.OpenCountrySelection();
  EXPECT_TRUE(country.activeSelf());
  EXPECT_FALSE(Shown("LanguagePanel"));
  keeper.CloseBothPanel();
  EXPECT_FALSE(country.activeSelf());
  EXPECT_FALSE(Shown("LanguagePanel"));
}

}  // namespace
