// A player's start through the real binary, without --scene: the language scene's country and language
// panels, "AdsInitialization" with its consent form and first-run welcome gift, the splash page's privacy notice, the loading page's acceptance and the menu four
// seconds after it; a second start goes straight through and greets the player back once.
#include <gtest/gtest.h>

#include "support/ScriptRunTest.hpp"


namespace {

class StartUpChainScript : public testsupport::ScriptRunTest {
 protected:
  testsupport::RunResult Run(const std::string& run, const std::string& script) { return RunScript(run, script); }
};

TEST_F(StartUpChainScript, AFirstStartAsksForEverythingOnceAndASecondGoesStraightThrough) {
  auto first = Run("first", R"(expect-scene LanguageStart
wait-active countrySelection 1
press Country_Brazil
press Select
wait-active LanguagePanel 1
press Language_pt-BR
press SelectLanguage
wait-scene AdsInitialization 1
expect-pref SelectedCountry Brazil
expect-pref SelectedLanguage Português (Brasil)
wait-active ConsentForm 3
press ConsentAccept
wait-active WelcomeGiftPage 6
press claimBtnClick
wait-scene Splash 12
expect-active privacypol
expect-inactive loading
# the notice waits for its button
wait 5
expect-scene Splash
expect-inactive loading
press okbtn
wait 0.9
expect-inactive loading
wait 0.2
expect-active privacyPanel
expect-inactive Loadingscene
# the app-open ad the service holds shows over the loading page
expect-active AppOpenAd
wait-active AppOpenClose 3
press AppOpenClose
# and the loading page waits for its acceptance
wait 10
expect-scene Splash
press privacyOk
frames 1
expect-active Loadingscene
wait 3.8
expect-scene Splash
wait-scene MainMenu 0.5
frames 2
expect-inactive welcomeBackPanel
expect-pref privacy 1
expect-pref privacyPanel 1
expect-pref totalCoins 500
)");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;

  auto second = Run("second", R"(expect-scene LanguageStart
frames 2
expect-inactive SelectionPanel
wait-scene AdsInitialization 6.5
expect-log Locale set to: Portuguese (Brazil) (pt-BR)
wait-scene Splash 14
expect-inactive privacypol
wait 1.1
expect-active Loadingscene
expect-inactive privacyPanel
wait-active AppOpenClose 3
press AppOpenClose
frames 1
expect-inactive AppOpenAd
wait 3.7
expect-scene Splash
wait-scene MainMenu 0.5
frames 2
expect-active welcomeBackPanel
expect-pref WelcomeBack 0
press ClosePanel
wait 1
expect-inactive welcomeBackPanel
expect-pref totalCoins 1500
)");
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
}

}  // namespace
