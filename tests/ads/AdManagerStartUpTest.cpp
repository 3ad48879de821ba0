/*
 * Follows the policy from the start-up scene to the loading of the Splash scene, on a timeline
 * measured from start_. StartUp builds the scene, RunUntil moves to a moment on that timeline, and
 * the checks sit just before and just after each expected event. The first run stops at the gift
 * page until LoadFirstScene is called; later runs go on by themselves, sooner when a menu ad
 * picture is set. The stored gift key decides which of the two paths is taken, so tests set it
 * before StartUp.
 */
#include <gtest/gtest.h>

#include "ads/PolicyFixture.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"

using namespace policytest;
using engine::Prefs;

namespace {

// Three frames at sixty a second, 0.05 seconds, since waits end on a frame and several waits in a
// row can each lose a little.
constexpr double kFrameSlack = 3.0 / 60.0;

class PolicyStartUpTest : public PolicyFixture {};

// Gift at 4 seconds, then nothing until the page closes at 30; the menu follows 8 seconds after
// that, at 38.
TEST_F(PolicyStartUpTest, FirstRunOpensTheGiftAfterFourSecondsAndTheMenuOnlyOnceThePageHasClosed) {
  StartUp();
  EXPECT_TRUE(loading_->activeSelf()) << "the loading panel shows while the start-up scene waits";
  RunUntil(3.9);
  EXPECT_TRUE(gift_->openTimes.empty());
  RunUntil(4.1);
  ASSERT_EQ(gift_->openTimes.size(), 1u);
  EXPECT_NEAR(gift_->openTimes[0] - start_, 4.0, kFrameSlack);
  EXPECT_FALSE(loading_->activeSelf());
  EXPECT_EQ(Prefs::GetString("IsGotWelcomeGift"), "true");
  EXPECT_TRUE(Logged("------Give welcome gift"));

  // Well past second 12, when a run without a gift would have loaded the menu, so the wait is
  // shown to depend on the page.
  RunUntil(30);
  EXPECT_TRUE(splashLoads_.empty()) << "the menu waits for the gift page";
  policy_->LoadFirstScene();  // the gift page closing
  EXPECT_TRUE(loading_->activeSelf());
  EXPECT_TRUE(Logged("------OpenMenuScene"));
  RunUntil(37.9);
  EXPECT_TRUE(splashLoads_.empty());
  EXPECT_EQ(gift_->openTimes.size(), 1u) << "the gift is given once";
  RunUntil(38.2);
  ASSERT_EQ(splashLoads_.size(), 1u);
  EXPECT_NEAR(splashLoads_[0] - start_, 38.0, kFrameSlack);
  EXPECT_TRUE(Logged("-------- CallToOpenMenuScene IsFromXml=False"));
  EXPECT_FALSE(loading_->activeSelf()) << "hidden once the next scene is in";
}

// Without a picture the two waits add up, 4 and 8 making 12 seconds; with one the menu comes after
// the first 4.
TEST_F(PolicyStartUpTest, LaterRunsOpenTheMenuAfterFourAndEightSecondsOrAfterFourWithAMenuAdPicture) {
  struct Case {
    bool picture;
    double menuAt;
  };
  for (Case c : {Case{false, 12.0}, Case{true, 4.0}}) {
    SCOPED_TRACE(c.picture ? "with a menu ad picture" : "without a menu ad picture");
    // The test framework runs these once per test, so they are called by hand to give each case a
    // new engine and clean stored keys.
    TearDown();
    SetUp();
    Prefs::SetString("IsGotWelcomeGift", "true");
    StartUp({.giftPage = true, .menuAdPicture = c.picture});
    RunUntil(c.menuAt - 0.1);
    EXPECT_TRUE(splashLoads_.empty());
    EXPECT_TRUE(gift_->openTimes.empty()) << "the gift is given once";
    RunUntil(c.menuAt + 0.2);
    ASSERT_EQ(splashLoads_.size(), 1u);
    EXPECT_NEAR(splashLoads_[0] - start_, c.menuAt, kFrameSlack);
    EXPECT_TRUE(policy_->IsMenuLoaded);
    // The menu ad page opens on the next scene's load when a picture is set, once a run.
    EXPECT_EQ(menuAd_ && !menuAd_->openTimes.empty(), c.picture);
    EXPECT_EQ(policy_->IsMenuAdOpened, c.picture);
    // Loads the scene a second time by hand, to show that IsMenuAdOpened keeps the menu ad from
    // opening twice in a run.
    engine::SceneManager::LoadScene("Splash");
    Step(2);
    ASSERT_EQ(splashLoads_.size(), 2u);
    EXPECT_TRUE(menuAd_->openTimes.empty()) << "a second load of the scene opens no menu ad again";
  }
}

// Both ways to the menu are tried after it has loaded: the public call, and the OpenMenuScene
// routine itself with no wait. Neither may load the scene again or reach the line that logs
// IsFromXml.
TEST_F(PolicyStartUpTest, AskingForTheFirstSceneAgainAfterTheMenuWasRequestedDoesNothing) {
  Prefs::SetString("IsGotWelcomeGift", "true");
  StartUp({.giftPage = true, .menuAdPicture = true});
  RunUntil(4.5);
  ASSERT_EQ(splashLoads_.size(), 1u);
  // Switched on by hand so that a late call hiding the panel would be noticed.
  loading_->SetActive(true);  // the next scene's own loading screen stays the scene's business
  policy_->LoadFirstScene();
  policy_->StartRoutine(policy_->OpenMenuScene(0, true));
  RunUntil(20);
  EXPECT_EQ(splashLoads_.size(), 1u);
  EXPECT_TRUE(loading_->activeSelf()) << "a late call does not touch the loading panel";
  EXPECT_FALSE(Logged("IsFromXml=True"));
}

TEST_F(PolicyStartUpTest, AMenuAdSwitchedOffOrNoPictureOpensNoMenuAdPage) {
  Prefs::SetString("IsGotWelcomeGift", "true");
  StartUp({.giftPage = true, .menuAdPicture = true});
  // Changed after StartUp but before the load at 4 seconds, so the switch is read when the scene
  // loads and not at the start. Entry 0 belongs to the menu.
  policy_->AdInPages[0] = 0;
  RunUntil(4.5);
  ASSERT_EQ(splashLoads_.size(), 1u);
  ASSERT_TRUE(menuAd_);
  EXPECT_TRUE(menuAd_->openTimes.empty());
  EXPECT_FALSE(policy_->IsMenuAdOpened);
  EXPECT_TRUE(Logged("---- OnSceneLoaded Splash mode=Single"));
}

// A missing gift page must not block the start: the run takes the 12 second path, and the key
// stays unset so that a later run can still give the gift.
TEST_F(PolicyStartUpTest, WithoutAGiftPageTheFirstRunGoesOnToTheMenuAndKeepsTheGiftForLater) {
  StartUp({.giftPage = false, .menuAdPicture = false});
  RunUntil(12.2);
  ASSERT_EQ(splashLoads_.size(), 1u);
  EXPECT_NEAR(splashLoads_[0] - start_, 12.0, kFrameSlack);
  EXPECT_FALSE(Prefs::HasKey("IsGotWelcomeGift"));
}

TEST_F(PolicyStartUpTest, EachStartIsCountedAndThePolicyObjectIsNamedForScripts) {
  Prefs::SetInt("SessionCount", 4);
  Prefs::SetString("IsGotWelcomeGift", "true");
  StartUp();
  // The field holds the count from before this start, 4, while the stored value has already moved
  // on to 5.
  EXPECT_EQ(policy_->SessionCount, 4);
  EXPECT_EQ(Prefs::GetInt("SessionCount"), 5);
  EXPECT_EQ(policy_->gameObject()->name, "AdManager");
  EXPECT_EQ(game::AdManager::_instance.get(), policy_.get());
  EXPECT_EQ(policy_->LastAdShownTime, -90.0f);
  EXPECT_EQ(policy_->AdIndexAtRAdsList, 0);
  EXPECT_EQ(policy_->AdIndexAtVideoRAdsList, 0);
}

// A policy made by some other scene (a page's test stand-in, a sample) counts no start, gives no gift and
// never leaves that scene.
TEST_F(PolicyStartUpTest, APolicyOutsideTheStartUpSceneLeavesTheScenesAlone) {
  engine_->RegisterScene("MainMenu",
                         [this](engine::Scene& s) { policy_ = s.CreateObject("Policy").AddComponent<ProbePolicy>(); });
  engine_->LoadSceneNow("MainMenu");
  // Longer than both the 4 second gift wait and the 12 second menu wait, so either would have
  // shown by now.
  RunSeconds(20);
  EXPECT_FALSE(Prefs::HasKey("SessionCount"));
  EXPECT_FALSE(Prefs::HasKey("IsGotWelcomeGift"));
  EXPECT_TRUE(splashLoads_.empty());
  EXPECT_EQ(engine_->activeScene().name(), "MainMenu");
  EXPECT_EQ(policy_->AdIndexAtVideoRAdsList, 0) << "the rotation positions are still set";
}

}  // namespace
