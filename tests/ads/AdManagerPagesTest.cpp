/*
 * Checks what a started policy does when pages open and when buttons, sign-in results or watched
 * videos call into it. The fixture builds the policy beside the rate page, the share page and the
 * games facade, then lets one frame pass. Tests set public fields or stored keys, call RunActions
 * or another entry point, let engine time run, and read back what was left behind: recorded times
 * and scores, log lines, stored keys and opened addresses. Many tests loop over a table of cases
 * on one policy, so leftovers have to be cleared between cases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/CallbacksController.hpp"
#include "ads/FBLikeHandler.hpp"
#include "ads/FBShareHandler.hpp"
#include "ads/InstagramFollowHandler.hpp"
#include "ads/PolicyFixture.hpp"
#include "ads/PolicySettings.hpp"
#include "ads/RemoteHost.hpp"
#include "ads/ShowAchHandler.hpp"
#include "ads/ShowLBHandler.hpp"
#include "ads/TwitterFollowHandler.hpp"
#include "ads/YoutubeSubscribeHandler.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/services/games/GamesServices.hpp"

using namespace policytest;
using engine::Prefs;
using game::PageType;

namespace {

// The policy as the menu and race pages meet it: already started, in a scene of their own, with the rate
// and share pages and the games-services facade beside it.
class PolicyPagesTest : public PolicyFixture {
 protected:
  // The base SetUp comes first because scene() and engine_ depend on it. The sign-in read counter
  // is shared by the whole process, so it is zeroed here, and the single Step lets the new
  // components start before a test touches them.
  void SetUp() override {
    PolicyFixture::SetUp();
    policy_ = scene().CreateObject("AdManager").AddComponent<ProbePolicy>();
    rate_ = scene().CreateObject("RatePage").AddComponent<Rate>();
    share_ = scene().CreateObject("SharePage").AddComponent<Share>();
    games_ = scene().CreateObject("PlayServices").AddComponent<game::PlayServicesController>();
    engine::GamesServices::ResetReads();
    Step();
    start_ = engine_->scaledTime();
  }
  // Both overrides are process-wide. The URL opener set by some tests captures a local vector by
  // reference, so it has to be removed once the test body has returned.
  void TearDown() override {
    engine::GamesServices::SetSignedInOverride(std::nullopt);
    engine::Application::SetUrlOpener(nullptr);
    PolicyFixture::TearDown();
  }
  // Counts matching log lines, not matches: the comparison adds 0 or 1 per line, so a line holding
  // the needle twice still counts once.
  std::size_t LinesWith(std::string_view needle) const {
    std::size_t n = 0;
    for (auto& [type, line] : logLines_) n += line.find(needle) != std::string::npos;
    return n;
  }

  // Replaced in the middle of the sign-in test, which destroys this facade and makes another to
  // show that the check starts over.
  engine::Ref<game::PlayServicesController> games_;
};

// Opens one page per case and compares the moment the ad hook ran with the page's configured
// delay. Pages without a hook, and a value outside the enum, must run none.
TEST_F(PolicyPagesTest, EachPagesAdHookIsScheduledAfterItsDelayWhenItsSwitchIsOn) {
  struct Case {
    PageType page;
    // Copied into AdInPages. A zero entry switches a page's hook off; with the initial values the
    // level-selection, upgrade and PreLF hooks are off while LC and LF stay on.
    std::array<int, 6> switches;
    std::optional<double> after;  // when the hook runs; none when it is switched off
  };
  const std::array<int, 6> allOn{1, 2, 3, 4, 5, 6};
  const std::array<int, 6> initial = policy_->AdInPages;  // 1, 0, 0, 4, 0, 6
  const Case cases[] = {
      {PageType::LvlSelection, allOn, 1.5},
      {PageType::Upgrade, allOn, 1.5},
      {PageType::LC, allOn, 2.0},
      {PageType::LF, allOn, 3.0},
      {PageType::PreLF, allOn, 0.5},
      {PageType::LvlSelection, initial, {}},
      {PageType::Upgrade, initial, {}},
      {PageType::PreLF, initial, {}},
      {PageType::LC, initial, 2.0},
      {PageType::LF, initial, 3.0},
      {PageType::Menu, allOn, {}},
      {PageType::InGame, allOn, {}},
      {static_cast<PageType>(42), allOn, {}},
  };
  // The delays are chosen so a mix-up shows. If the garage used its own 9 seconds, the hook would
  // fall outside the 4 seconds run per case and the Upgrade case would find no recorded time.
  policy_->LsAdDelay = 1.5f;
  policy_->UpgradeAdDelay = 9;  // stored, but the garage uses the level-selection delay
  policy_->LcAdDelay = 2;
  policy_->LfAdDelay = 3;
  policy_->PreLfAdDelay = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.page));
    policy_->adTimes.clear();
    policy_->AdInPages = c.switches;
    // Scaled time keeps growing across the cases, so each delay is measured from its own starting
    // point.
    const double from = engine_->scaledTime();
    policy_->RunActions(c.page, 3, 0);
    // Longer than the largest tested delay of 3 seconds, so a hook scheduled by one case cannot
    // run during the next one.
    RunSeconds(4);
    if (!c.after) {
      EXPECT_TRUE(policy_->adTimes.empty());
      continue;
    }
    ASSERT_EQ(policy_->adTimes.size(), 1u);
    // Hooks run on frames, so the time may miss the exact delay. Two sixtieths of a second, about
    // 0.033, is allowed either way.
    EXPECT_NEAR(policy_->adTimes[0] - from, *c.after, 2.0 / 60.0);
  }
  EXPECT_TRUE(Logged("----- RunActions pageType=LvlSelection"));
  EXPECT_TRUE(Logged("----- RunActions pageType=PreLF"));
  // A page value without a name is logged as its number.
  EXPECT_TRUE(Logged("----- RunActions pageType=42"));
}

// Completing a level may raise one pop-up at most. Rating wins when the level is in its list and
// the game is not rated yet; otherwise sharing gets its turn if the level is listed there and
// nothing was shared.
TEST_F(PolicyPagesTest, LevelCompleteOffersRatingBeforeSharingAndNothingWithoutNetwork) {
  struct Case {
    const char* what;
    std::optional<engine::NetworkReachability> network;
    const char* rated;   // "IsRated", or absent
    const char* shared;  // "IsFBShared", or absent
    int level;
    bool rate, share;
  };
  using R = engine::NetworkReachability;
  const Case cases[] = {
      {"a level in both lists, not rated", R::ReachableViaLocalAreaNetwork, nullptr, nullptr, 5, true, false},
      {"rated, listed for sharing", R::ReachableViaLocalAreaNetwork, "true", "false", 5, false, true},
      {"carrier data is network too", R::ReachableViaCarrierDataNetwork, "true", nullptr, 5, false, true},
      {"rated and shared", R::ReachableViaLocalAreaNetwork, "true", "true", 5, false, false},
      {"only in the share list", R::ReachableViaLocalAreaNetwork, nullptr, nullptr, 8, false, true},
      {"in neither list", R::ReachableViaLocalAreaNetwork, nullptr, nullptr, 6, false, false},
      {"no network", R::NotReachable, nullptr, nullptr, 5, false, false},
  };
  // Level 5 is in both lists, 8 only in the sharing list and 6 in neither, which covers the
  // combinations the cases need.
  policy_->RatingPopInLevels = {2, 5, 9};
  policy_->SharingPopInLevels = {5, 8};
  policy_->PopUpDelayTime = 1.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Application::SetReachabilityOverride(c.network);
    // Deleting the keys first lets a null in the table mean a key that was never stored, which is
    // a different case from a stored "false".
    Prefs::DeleteKey("IsRated");
    Prefs::DeleteKey("IsFBShared");
    if (c.rated) Prefs::SetString("IsRated", c.rated);
    if (c.shared) Prefs::SetString("IsFBShared", c.shared);
    rate_->openTimes.clear();
    share_->openTimes.clear();
    const double from = engine_->scaledTime();
    policy_->RunActions(PageType::LC, c.level, 0);
    // The flag is set as soon as the page runs its actions, before the pop-up delay has passed. It
    // must not carry over either: the rated-and-shared case expects false right after a case that
    // opened the share page.
    EXPECT_EQ(policy_->isPopUpOpened, c.rate || c.share);
    RunSeconds(1.4);
    EXPECT_TRUE(rate_->openTimes.empty() && share_->openTimes.empty()) << "not before the pop-up delay";
    // 1.4 and 0.3 seconds make 1.7, so the two checks stand on either side of the 1.5 second
    // delay.
    RunSeconds(0.3);
    EXPECT_EQ(rate_->openTimes.size(), c.rate ? 1u : 0u);
    EXPECT_EQ(share_->openTimes.size(), c.share ? 1u : 0u);
    // These loops do nothing when the page stayed closed; the counts above have already covered
    // that.
    for (double t : rate_->openTimes) EXPECT_NEAR(t - from, 1.5, 2.0 / 60.0);
    for (double t : share_->openTimes) EXPECT_NEAR(t - from, 1.5, 2.0 / 60.0);
  }
}

// Three calls in a row on the same policy: a zero score adds nothing, 250 on level complete is
// recorded, and the same 250 on the LF page leaves the list at one entry.
TEST_F(PolicyPagesTest, LevelCompleteSubmitsOnlyAPositiveScoreAndChecksTheLevelsAchievement) {
  games_->UnlockAchievementsInLvls = {3, 7};
  policy_->RunActions(PageType::LC, 7, 0);
  EXPECT_TRUE(policy_->scores.empty());
  EXPECT_TRUE(Logged("--------------- CheckUnlockAchievement 1111 lvlno=7"));
  // Level 7 is the second entry of {3, 7}, hence index 1. Finding it leads to exactly one read of
  // the signed-in state.
  EXPECT_TRUE(Logged("--------------- CheckUnlockAchievement 22222222 indx=1"));
  EXPECT_EQ(engine::GamesServices::SignedInReads(), 1);
  policy_->RunActions(PageType::LC, 7, 250);
  EXPECT_EQ(policy_->scores, std::vector<int>{250});
  policy_->RunActions(PageType::LF, 7, 250);
  EXPECT_EQ(policy_->scores, std::vector<int>{250}) << "only the level-complete page reports a score";
}

// Runs the menu actions twice per facade and counts log lines. The first line must appear once,
// not twice, because IsCheckedSignIn stops the second call. A stored "false" behaves like an
// absent key; only "true" takes the branch that skips signing in.
TEST_F(PolicyPagesTest, TheMenuChecksSignInOncePerFacadeAndAStoredSignInSkipsSigningIn) {
  struct Case {
    const char* stored;  // "IsGoogleAuthenticate", or absent
    bool signsIn;
  };
  for (Case c : {Case{nullptr, true}, Case{"false", true}, Case{"true", false}}) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    logLines_.clear();
    Prefs::DeleteKey("IsGoogleAuthenticate");
    if (c.stored) Prefs::SetString("IsGoogleAuthenticate", c.stored);
    // A frame runs after the old facade is destroyed and another after the new one is added, so
    // the policy meets just the new one, with its check still to do.
    engine::Destroy(games_->gameObject());
    Step();
    games_ = scene().CreateObject("PlayServices").AddComponent<game::PlayServicesController>();
    Step();
    EXPECT_FALSE(games_->IsCheckedSignIn) << "a new facade checks again";
    policy_->RunActions(PageType::Menu);
    policy_->RunActions(PageType::Menu);
    EXPECT_EQ(LinesWith("----------------CheckAutoSignIn 111111"), 1u);
    EXPECT_EQ(LinesWith("----------------CheckAutoSignIn 222222222"), c.signsIn ? 1u : 0u);
    EXPECT_EQ(LinesWith("----------- playservices 111111111"), c.signsIn ? 1u : 0u);
    EXPECT_EQ(LinesWith("----------------CheckAutoSignIn 333333"), c.signsIn ? 0u : 1u);
    EXPECT_EQ(LinesWith("------------ Google Authenticating in background"), c.signsIn ? 0u : 1u);
    EXPECT_TRUE(games_->IsCheckedSignIn);
  }
}

// Level 4 is missing from {3}, so the check ends after its first log line and the signed-in state
// is not read. The count can be compared with 0 because SetUp reset it.
TEST_F(PolicyPagesTest, AnUnlistedLevelLogsOnlyTheFirstAchievementLineAndAsksNothing) {
  games_->UnlockAchievementsInLvls = {3};
  policy_->UnlockAchievements(4);
  EXPECT_TRUE(Logged("--------------- CheckUnlockAchievement 1111 lvlno=4"));
  EXPECT_FALSE(Logged("CheckUnlockAchievement 22222222"));
  EXPECT_EQ(engine::GamesServices::SignedInReads(), 0);
}

TEST_F(PolicyPagesTest, ASuccessfulSignInIsRemembered) {
  // A failed sign-in leaves the key absent instead of storing "false", and the menu check treats
  // both alike.
  games_->SignInCallback(false);
  EXPECT_FALSE(Prefs::HasKey("IsGoogleAuthenticate"));
  games_->SignInCallback(true);
  EXPECT_EQ(Prefs::GetString("IsGoogleAuthenticate"), "true");
  EXPECT_TRUE(Logged(" Signed in!"));
}

// The search looks at no more than three entries and stops at the first non-zero one. If all of
// them are zero it stays on the last one looked at: {0, 0, 0, 9} gives 2 because the 9 is out of
// reach, {0} gives 0, and an empty list gives -1.
TEST_F(PolicyPagesTest, RotationPositionsAreTheFirstNonZeroOfTheFirstThreeEntries) {
  struct Case {
    std::vector<int> list;
    int position;
  };
  const Case cases[] = {
      {{0, 0, 5}, 2}, {{0, 7, 0}, 1}, {{0, 0, 0, 9}, 2}, {{1, 2, 3}, 0}, {{0, 0, 0}, 2}, {{4}, 0}, {{0}, 0}, {{}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list));
    policy_->RotationAdsList = c.list;
    // Both lists get the same entries because the two positions follow the same rule.
    policy_->RotationVideoAdsList = c.list;
    policy_->SetInitialAdIndex();
    EXPECT_EQ(policy_->AdIndexAtRAdsList, c.position);
    EXPECT_EQ(policy_->AdIndexAtVideoRAdsList, c.position);
  }
  // The first non-zero entry is at position 1, which is the number the log line below has to show.
  policy_->RotationVideoAdsList = {0, 7, 0};
  policy_->SetInitialAdIndex();
  bool called = false;
  policy_->ShowRewardVideoWithCallback([&](bool) { called = true; });
  // Leaves time for a delayed call, so the callback is shown to be neither run at once nor run
  // later.
  RunSeconds(1);
  EXPECT_TRUE(Logged("------------ ShowRewardVideoWithCallback Ad ----------- AdIndexAtVideoRAdsList=1"));
  EXPECT_FALSE(called) << "no video is shown, so nobody is called back";
  EXPECT_FALSE(policy_->RewardSuccessEvent);
}

TEST_F(PolicyPagesTest, AWatchedVideoCallsThePendingCallbackOnce) {
  std::vector<bool> calls;
  // No callback is pending yet, so this call has to pass without effect.
  policy_->VideoWatchedSuccessfully();
  policy_->RewardSuccessEvent = [&](bool rewarded) { calls.push_back(rewarded); };
  policy_->VideoWatchedSuccessfully(false);
  // The call before it used up and cleared the pending callback, so this true reaches nobody and
  // the recorded calls stay at a single false.
  policy_->VideoWatchedSuccessfully(true);
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_FALSE(policy_->RewardSuccessEvent);
}

// Calls the four follow methods through member pointers. Each must open exactly its configured
// address and store its key as "true", while the wallet keeps its 100 coins although every call
// names 50.
TEST_F(PolicyPagesTest, SocialPagesOpenTheirSetAddressAndAreMarkedUsed) {
  std::vector<std::string> opened;
  engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const game::PolicySettings& links = game::PolicySettings::Current();
  struct Case {
    void (game::AdManager::*follow)(int);
    std::string address;
    const char* key;
  };
  const Case cases[] = {
      {&game::AdManager::YoutubeSubscribe, links.youtube, "YoutubeUsed"},
      {&game::AdManager::TwitterFollow, links.twitter, "TwitterUsed"},
      {&game::AdManager::FBLike, links.facebook, "FacebookUsed"},
      {&game::AdManager::InstagramFollow, links.instagram, "InstagramUsed"},
  };
  Prefs::SetInt("totalCoins", 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    opened.clear();
    ASSERT_FALSE(c.address.empty()) << "the shipped settings name every page";
    (policy_.get()->*c.follow)(50);
    EXPECT_EQ(opened, std::vector<std::string>{c.address});
    EXPECT_EQ(Prefs::GetString(c.key), "true");
  }
  policy_->FacebookShare(50);
  // Gives a late payment the chance to show up before the wallet is compared.
  RunSeconds(3);
  EXPECT_EQ(Prefs::GetInt("totalCoins"), 100) << "the named coins are the rate and share pages' to hand over";
}

// Presses each of the seven buttons twice over, first with no policy instance and then with one.
// The click line must be logged both times, but the effect may appear only when there is an
// instance to call.
TEST_F(PolicyPagesTest, PromotionButtonsCallThePolicyOnClickAndOnlyLogWithoutIt) {
  std::vector<std::string> opened;
  engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* what;
    std::function<void(engine::GameObject&)> attach;
    const char* line;
    const char* effect;  // a log line or a stored key the call leaves; none for the share button
  };
  const Case cases[] = {
      {"youtube", [](engine::GameObject& g) { g.AddComponent<game::YoutubeSubscribeHandler>()->RewardCoins = 5; },
       "--- Show Leaderboards click", "YoutubeUsed"},
      {"twitter", [](engine::GameObject& g) { g.AddComponent<game::TwitterFollowHandler>(); },
       "--- Show Leaderboards click", "TwitterUsed"},
      {"facebook like", [](engine::GameObject& g) { g.AddComponent<game::FBLikeHandler>(); },
       "--- Show Leaderboards click", "FacebookUsed"},
      {"instagram", [](engine::GameObject& g) { g.AddComponent<game::InstagramFollowHandler>(); },
       "--- Show Leaderboards click", "InstagramUsed"},
      {"facebook share", [](engine::GameObject& g) { g.AddComponent<game::FBShareHandler>(); },
       "--- Show Leaderboards click", nullptr},
      {"leaderboards", [](engine::GameObject& g) { g.AddComponent<game::ShowLBHandler>(); },
       "--- Show Leaderboards click", "ShowLeaderBoards called"},
      {"achievements", [](engine::GameObject& g) { g.AddComponent<game::ShowAchHandler>(); },
       "--- Show Achievements click", "ShowAchievements called"},
  };
  // An effect is either a log line or a stored key, so finding it in one of the two places is
  // enough.
  const auto effectSeen = [this](const char* effect) { return Logged(effect) || Prefs::HasKey(effect); };
  for (bool withPolicy : {false, true}) {
    // The handlers reach the policy through this static pointer; the policy object itself stays
    // alive in both passes. Running the pass without it first leaves the pointer set again at the
    // end.
    game::AdManager::_instance = withPolicy ? policy_.get() : nullptr;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (withPolicy ? " with the policy" : " without it"));
      logLines_.clear();
      for (const char* key : {"YoutubeUsed", "TwitterUsed", "FacebookUsed", "InstagramUsed"}) Prefs::DeleteKey(key);
      engine::GameObject& g = scene().CreateObject(c.what);
      auto* button = g.AddComponent<engine::Button>();
      c.attach(g);
      // Lets the handler start and attach itself to the button before the press.
      Step();
      ASSERT_TRUE(button->Press());
      EXPECT_TRUE(Logged(c.line));
      if (c.effect) {
        EXPECT_EQ(effectSeen(c.effect), withPolicy);
      }
      // Removes the pressed button before the next case makes its own.
      engine::Destroy(&g);
      Step();
    }
  }
  // Counted over both passes: the first opens nothing, and in the second the share, leaderboard
  // and achievement buttons open nothing either.
  EXPECT_EQ(opened.size(), 4u) << "only the four follow buttons open a page";
}

TEST_F(PolicyPagesTest, TheRemoteFilesAreOnTheConfiguredHostAndTheCategoryPicksItsFile) {
  const std::string base = game::RemoteHostBase();
  // The file paths are appended without a separator, so the base has to bring its own trailing
  // slash.
  ASSERT_TRUE(base.ends_with("/"));
  EXPECT_EQ(policy_->AllCommonUrl, base + "ads2018/allcomman.xml");
  EXPECT_EQ(policy_->MenuAdUrl, base + "ads2018/Racing.xml") << "the shipped category";
  struct Case {
    game::GameCategory category;
    const char* file;
  };
  for (Case c : {Case{game::GameCategory::Driving, "ads2018/Driving.xml"},
                 Case{game::GameCategory::Match3, "ads2018/Match3.xml"},
                 Case{game::GameCategory::Other, "ads2018/Innovative.xml"}}) {
    SCOPED_TRACE(c.file);
    // Created inactive, because the addresses are built when the policy wakes and the category has
    // to be set by then. They are read straight after activation, with no frame in between.
    engine::GameObject& g = scene().CreateObject("Policy", nullptr, false);
    auto* other = g.AddComponent<ProbePolicy>();
    other->Game_Category = c.category;  // scene data, set before the policy wakes
    g.SetActive(true);
    EXPECT_EQ(other->MenuAdUrl, base + c.file);
  }
}

TEST_F(PolicyPagesTest, PolicySettingsFallBackWithoutTheirObject) {
  struct Case {
    const char* json;
    game::GameCategory category;
    const char* youtube;
  };
  // Unusable values fall back one by one: an unknown category becomes Racing and a numeric address
  // becomes empty. A missing policy object or text that is not JSON gives the same defaults
  // instead of an error.
  for (Case c :
       {Case{R"({"policy":{"gameCategory":"Casual","youtube":"https://y.example"}})", game::GameCategory::Casual,
             "https://y.example"},
        Case{R"({"policy":{"gameCategory":"Rally","youtube":7}})", game::GameCategory::Racing, ""},
        Case{R"({"ads":{}})", game::GameCategory::Racing, ""}, Case{"not json", game::GameCategory::Racing, ""}}) {
    SCOPED_TRACE(c.json);
    game::PolicySettings settings = game::PolicySettings::Parse(c.json);
    EXPECT_EQ(settings.gameCategory, c.category);
    EXPECT_EQ(settings.youtube, c.youtube);
  }
}

// Only a rewarded Coins video changes the wallet, from 100 by VideoRewardCoins of 250 to 350. The
// other rewarded types just log here.
TEST_F(PolicyPagesTest, TheVideoCallbackPaysCoinsOnlyForARewardedCoinsVideo) {
  struct Case {
    game::RewardType type;
    bool rewarded;
    int wallet;
    const char* line;
  };
  const Case cases[] = {
      {game::RewardType::Coins, true, 350, "------ Give coins as reward"},
      {game::RewardType::Coins, false, 100, nullptr},
      {game::RewardType::DoubleCoins, true, 100, "----- Give Double coins as reward"},
      {game::RewardType::Resume, true, 100, "----- Resume Game play"},
  };
  auto* callbacks = scene().CreateObject("Callbacks").AddComponent<game::CallbacksController>();
  callbacks->VideoRewardCoins = 250;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    logLines_.clear();
    // Refilled for every case so that a payment cannot add up with the one before.
    Prefs::SetInt("totalCoins", 100);
    callbacks->VideoRewardType = c.type;
    callbacks->VideoRewardCallback(c.rewarded);
    EXPECT_EQ(Prefs::GetInt("totalCoins"), c.wallet);
    if (c.line) {
      EXPECT_TRUE(Logged(c.line));
    }
  }
  // The last case left the wallet at 100, so 40 more make 140.
  callbacks->AddCoins(40, 0, 1);
  EXPECT_EQ(Prefs::GetInt("totalCoins"), 140);
}

}  // namespace
