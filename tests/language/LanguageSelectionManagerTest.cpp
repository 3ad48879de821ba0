// The start-up scene's manager: the frame-rate policy by memory, the first run's panels, and a later run that
// applies the saved language after 6 s and moves on whether or not the saved index is listed.
#include <gtest/gtest.h>

#include <optional>

#include "language/LanguageFixture.hpp"
#include "language/LanguageSelectionManager.hpp"
#include "platform/engine/SceneManager.hpp"
#include "scenes/language/LanguageStartScene.hpp"

using game::LanguageSelectionManager;

namespace {

class LanguageSelectionManagerTest : public languagetest::LanguageFixture {
 protected:
  // The shipped start-up scene, started.
  void OpenStartScene() {
    // The scene is built by the shipped builder, so the tests using it depend on the object names
    // given there, such as countrySelection and Waiting.
    engine_->RegisterScene("LanguageStart", game::BuildLanguageStartScene);
    engine_->LoadSceneNow("LanguageStart");
    Step();
  }
  // A manager over plain panels, with or without a country panel.
  LanguageSelectionManager& Manager(bool withCountry) {
    engine::GameObject& selection = scene().CreateObject("SelectionPanel");
    // The manager is created inactive so that its panels are assigned before it starts; without a
    // country panel the field keeps its empty default.
    auto& manager = *scene().CreateObject("Manager", nullptr, false).AddComponent<LanguageSelectionManager>();
    manager.selectionPanel = &selection;
    manager.languageSelection = &scene().CreateObject("Language", &selection.transform());
    if (withCountry) manager.countrySelection = &scene().CreateObject("Country", &selection.transform());
    manager.gameObject()->SetActive(true);
    Step();
    return manager;
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().name(); }
};

TEST_F(LanguageSelectionManagerTest, DevicesBelow4096MegabytesRunAt30FramesAndTheRestAt60WithoutVSync) {
  struct Case {
    int megabytes;
    int frameRate;
  };
  // The threshold is tested from both sides: 4095 still gives 30 frames and 4096 already gives 60.
  for (const Case& c : {Case{1, 30}, Case{2048, 30}, Case{4095, 30}, Case{4096, 60}, Case{4097, 60}, Case{16384, 60}}) {
    SCOPED_TRACE(c.megabytes);
    EXPECT_EQ(LanguageSelectionManager::FrameRateFor(c.megabytes), c.frameRate);
    engine::Application::SetSystemMemoryOverride(c.megabytes);
    EXPECT_EQ(engine::Application::SystemMemorySize(), c.megabytes);
    // Neither -1 nor 2 is an expected result, so the values read back below must have been written
    // by the manager started in this round.
    engine::Application::SetTargetFrameRate(-1);
    engine::Application::SetVSyncCount(2);
    Manager(false);
    EXPECT_EQ(engine::Application::targetFrameRate(), c.frameRate);
    EXPECT_EQ(engine::Application::vSyncCount(), 0);
  }
  // Without an override the real memory size is reported again. It differs between machines, hence
  // just a low bound.
  engine::Application::SetSystemMemoryOverride(std::nullopt);
  EXPECT_GE(engine::Application::SystemMemorySize(), 64);  // the device again
}

TEST_F(LanguageSelectionManagerTest, AFirstRunShowsTheCountryPanelFirstOrTheLanguagePanelWhenThereIsNoCountryPanel) {
  LanguageSelectionManager& withCountry = Manager(true);
  EXPECT_TRUE(withCountry.countrySelection->activeSelf());
  EXPECT_FALSE(withCountry.languageSelection->activeSelf());
  withCountry.OpenLanguageSelection();
  EXPECT_FALSE(withCountry.countrySelection->activeSelf());
  EXPECT_TRUE(withCountry.languageSelection->activeSelf());

  // This second manager stands in the same scene but has panels of its own, so the state of the
  // first does not matter.
  LanguageSelectionManager& alone = Manager(false);
  EXPECT_TRUE(alone.languageSelection->activeSelf());
  alone.CloseBothPanel();
  EXPECT_FALSE(alone.languageSelection->activeSelf());
  alone.OpenCountrySelection();  // nothing to show: no crash, the language panel stays hidden
  EXPECT_FALSE(alone.languageSelection->activeSelf());
}

TEST_F(LanguageSelectionManagerTest, AFirstRunWaitsForThePlayer) {
  OpenStartScene();
  EXPECT_TRUE(Shown("countrySelection"));  // the country first, then the language
  EXPECT_FALSE(Shown("LanguagePanel"));
  EXPECT_TRUE(Shown("SelectionPanel"));
  EXPECT_FALSE(Shown("Waiting"));
  // Ten seconds is well past the 6 s after which a later run moves on, so the scene staying open
  // shows that a first run has no such timer.
  RunSeconds(10);
  EXPECT_EQ(SceneName(), "LanguageStart");
  EXPECT_TRUE(Shown("countrySelection"));
  EXPECT_FALSE(prefs_.HasKey("LanguageSelected"));
}

TEST_F(LanguageSelectionManagerTest, ALaterRunAppliesTheSavedLocaleAfterSixSecondsAndMovesOnEvenWhenItIsInvalid) {
  struct Case {
    std::optional<int> saved;
    const char* locale;  // in use once the scene moved on
    const char* logged;  // empty: no "Locale set to" line
  };
  // With nothing saved, index 0 applies and gives English. For 42 and -1 there is no such locale:
  // the Spanish set below stays in use and no line is logged, yet the scene still changes.
  for (const Case& c : {Case{1, "de", "German (de)"}, Case{9, "ru", "Russian (ru)"},
                        Case{std::nullopt, "en", "English (en)"}, Case{42, "es", ""}, Case{-1, "es", ""}}) {
    // -100 labels the case with nothing saved in a failure message; it is not stored.
    SCOPED_TRACE(c.saved.value_or(-100));
    // This key is what makes the start count as a later run, so the panels stay hidden and the
    // wait begins.
    prefs_.SetInt("LanguageSelected", 1);
    prefs_.DeleteKey("SelectedLocaleIndex");
    if (c.saved) prefs_.SetInt("SelectedLocaleIndex", *c.saved);
    ASSERT_TRUE(engine::Localization::SetSelectedLocale("es"));
    // The previous round's line would otherwise still match and hide a missing one.
    logLines_.clear();
    OpenStartScene();
    EXPECT_FALSE(Shown("SelectionPanel"));
    EXPECT_FALSE(Shown("LanguagePanel"));
    EXPECT_TRUE(Shown("Waiting"));
    // 5.9 s and then 0.2 s more straddle the 6 s delay: nothing has happened at 5.9 s, and at 6.1
    // s both the locale and the scene have changed.
    RunSeconds(5.9);
    EXPECT_EQ(SceneName(), "LanguageStart");
    EXPECT_EQ(Selected(), "es");
    RunSeconds(0.2);
    EXPECT_EQ(SceneName(), "AdsInitialization");
    EXPECT_EQ(Selected(), c.locale);
    EXPECT_EQ(Logged("Locale set to: "), *c.logged != '\0');
    if (*c.logged) {
      EXPECT_TRUE(Logged(std::string("Locale set to: ") + c.logged));
    }
  }
}

TEST_F(LanguageSelectionManagerTest, ConfirmingTheSettingsMarksTheChoiceAndMovesOn) {
  LanguageSelectionManager& manager = Manager(false);
  manager.ConfirmSettings();
  EXPECT_EQ(prefs_.GetInt("LanguageSelected", -1), 1);
  // The choice is stored and the panel hidden within the call; the scene change takes effect in
  // the next step.
  EXPECT_FALSE(manager.selectionPanel->activeSelf());
  Step();
  EXPECT_EQ(SceneName(), "AdsInitialization");
}

}  // namespace
