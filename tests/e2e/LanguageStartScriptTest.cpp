// The start-up language scene through the real binary: a first start picks a language and goes on to
// "AdsInitialization"; later starts apply the saved language after 6 s by themselves, also when the saved
// index names no language; the frame-rate policy follows the device's memory.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ScriptRunTest.hpp"


namespace {

// Scripts drive the start-up language scene and the language panel of the menu, and the tests then
// read the locale and frame-rate settings from the report. The run's name ties a script to its
// report: what Run or RunStart was given is what Language must be asked for. Where a test makes
// two runs, the second depends on the preferences the first one saved, so their order matters.
class LanguageStartScript : public testsupport::ScriptRunTest {
 protected:
  testsupport::RunResult Run(const std::string& run, const std::string& script, std::vector<std::string> extra = {}) {
    return RunScript(run, script, extra);
  }
  // The memory size is passed as an option, so the frame-rate policy can be tested without regard
  // to the machine running the test.
  testsupport::RunResult RunStart(const std::string& run, const std::string& script, int systemRamMb) {
    return Run(run, script, {"--scene", "LanguageStart", "--system-ram", std::to_string(systemRamMb)});
  }
  nlohmann::json Language(const std::string& run) const { return Report(run)["language"]; }
};

TEST_F(LanguageStartScript, AFirstStartPicksALanguageAndALaterOneAppliesItAfterSixSeconds) {
  auto first = RunStart("first", R"(wait 0.5
expect-active countrySelection
expect-inactive LanguagePanel
press Country_Germany
press Select
frames 1
expect-inactive countrySelection
expect-active LanguagePanel
expect-pref SelectedCountry Germany
expect-text SelectedLanguage English
press Language_fr
press Language_de
expect-text SelectedLanguage Deutsch
wait 3
expect-scene LanguageStart
press SelectLanguage
wait-scene AdsInitialization 1
expect-pref LanguageSelected 1
expect-pref SelectedLocaleIndex 1
expect-pref SelectedLanguage Deutsch
)",
                        4095);
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  // French is pressed before German and the later press wins, so the saved index is 1 and the
  // locale "de".
  const nlohmann::json language = Language("first");
  EXPECT_EQ(language["locale"], "de");
  EXPECT_EQ(language["systemMemoryMb"], 4095);
  // The two runs sit on either side of the limit: 4095 MB gives 30 frames per second, 4096 MB in
  // the later start gives 60.
  EXPECT_EQ(language["targetFrameRate"], 30);
  EXPECT_EQ(language["vSyncCount"], 0);

  // The waits add up to 5.8 s with the scene still there, and the change must come within the next
  // 0.5 s, so the 6 s are pinned between 5.8 and 6.3.
  auto later = RunStart("later", R"(wait 1
expect-scene LanguageStart
expect-inactive SelectionPanel
expect-inactive LanguagePanel
wait 4.8
expect-scene LanguageStart
wait-scene AdsInitialization 0.5
expect-log Locale set to: German (de)
)",
                        4096);
  ASSERT_EQ(later.exitCode, 0) << later.out << later.err;
  EXPECT_EQ(Language("later")["locale"], "de");
  EXPECT_EQ(Language("later")["targetFrameRate"], 60);
}

TEST_F(LanguageStartScript, ALaterStartWithASavedIndexThatNamesNoLanguageStillMovesOnAfterSixSeconds) {
  // Written from another scene, so the language scene first sees these values when the next run
  // starts. LanguageSelected 1 makes that run a later start, and 42 is the index that names no
  // language.
  auto prepare = Run("prepare", R"(set-pref LanguageSelected int 1
set-pref SelectedLocaleIndex int 42
frames 2
)",
                     {"--scene", "AutomationTest"});
  ASSERT_EQ(prepare.exitCode, 0) << prepare.out << prepare.err;

  auto later = RunStart("invalid", R"(wait 5.8
expect-scene LanguageStart
expect-inactive LanguagePanel
wait-scene AdsInitialization 0.5
)",
                        8192);
  ASSERT_EQ(later.exitCode, 0) << later.out << later.err;
  // The unusable index ends in English.
  EXPECT_EQ(Language("invalid")["locale"], "en");
  EXPECT_EQ(Language("invalid")["targetFrameRate"], 60);
}

TEST_F(LanguageStartScript, TheMenusLanguageButtonOpensAPanelThatTheBackKeyClosesAndThatSavesTheChoiceInTheMenu) {
  // Each key press is held for a frame and then released, so the game sees both changes.
  // settingsPages must stay active after Escape, which shows that the key closed the panel alone.
  // The second visit saves index 9 and must stay in MainMenu, unlike the start-up scene, which
  // moves on to AdsInitialization.
  auto menu = Run("menu", R"(wait 1
press SettingsOpen
wait 0.5
press LanguageOpen
wait 0.5
expect-active LanguagePanel
key Escape down
frames 1
key Escape up
frames 1
expect-inactive LanguagePanel
expect-active settingsPages
press LanguageOpen
wait 0.5
press Language_ru
press SelectLanguage
wait 0.5
expect-inactive LanguagePanel
expect-active settingsPages
expect-scene MainMenu
expect-pref SelectedLocaleIndex 9
expect-pref LanguageSelected 1
)",
                  {"--scene", "MainMenu"});
  ASSERT_EQ(menu.exitCode, 0) << menu.out << menu.err;
}

TEST_F(LanguageStartScript, TheKeysReachTheLanguagePanelAtTheFirstStart) {
  // No button is pressed by name here. One Right and Return choose country 0 and bring up the
  // language panel, and the same two keys there choose locale 0, so the focus has to move to the
  // new panel by itself.
  auto keys = RunStart("keys", R"(wait 0.5
expect-active countrySelection
key Right down
frames 1
key Right up
frames 1
key Return down
frames 1
key Return up
frames 2
expect-active LanguagePanel
expect-pref SelectedCountryIndex 0
key Right down
frames 1
key Right up
frames 1
key Return down
frames 1
key Return up
wait-scene AdsInitialization 1
expect-pref LanguageSelected 1
expect-pref SelectedLocaleIndex 0
)",
                       8192);
  ASSERT_EQ(keys.exitCode, 0) << keys.out << keys.err;
}

}  // namespace
