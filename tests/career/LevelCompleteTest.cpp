/*
 * Plays the end of a race without riding it and checks what the result page makes of it. Race
 * loads a reduced race scene, Cross and FinishIn write the finishing order into the race tracker
 * and the finish line, and Open activates the page, which at once pays the coins stored under
 * Mycoins into the wallet, unlocks the next level and asks for an ad. Prefs, static flags and the
 * recording ad fakes hold the results the tests read. The objects of one race are replaced by the
 * next load, so pointers have to be fetched again after Race.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.hpp"
#include "ads/AdsManager.hpp"
#include "support/AdServiceStandIn.hpp"
#include "career/Counters.hpp"
#include "career/GameEnum.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelFail.hpp"
#include "career/LevelSelection.hpp"
#include "career/RewardManager.hpp"
#include "career/Store.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/render/FontLibrary.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/tween/TweenModule.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "race/BikerDetails.hpp"
#include "race/GameManager.hpp"
#include "race/LevelCompleteTrigger.hpp"
#include "race/RaceManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/race/RacePanels.hpp"

using namespace game;
using engine::GameObject;
using engine::Prefs;

namespace {

// Records calls instead of acting on them. A video's callback is kept, so a test decides when it
// is answered, with what result, and even how often.
class FakeAdManager : public AdManager {
 public:
  struct Request {
    PageType page;
    int level;
    int score;
  };
  std::vector<Request> requests;
  std::vector<RewardVideoCallback> videos;

  void RunActions(PageType page, int level, int score) override { requests.push_back({page, level, score}); }
  void ShowRewardVideoWithCallback(RewardVideoCallback callback) override { videos.push_back(std::move(callback)); }
};

class FakeAdsManager : public testsupport::AdServiceStandIn {
 public:
  int interstitials = 0;
  int rewarded = 0;
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewardedAds() override { ++rewarded; }
};

// Named also finds objects that are switched off, for tests that want to switch them on or read
// them; Shown is true just for one that is active in the scene.
GameObject* Named(const std::string& name) { return GameObject::FindIncludingInactive(name); }
bool Shown(const std::string& name) { return GameObject::Find(name) != nullptr; }

constexpr int kWallet = 5000;

// The race scene reduced to what the result pages read: the manager, the player's bike with its racer
// record, the race tracker and the finish line (none of them running), the ad objects, and the race
// screen's result pages built as the game builds them.
class LevelCompleteTest : public uitest::UiFixture {
 protected:
  // The flags and the level number are static and would carry over from the test before. Prefs is
  // bound to this fixture's own store before the wallet is written, so a test starts with 5000
  // coins and nothing left from another one.
  void SetUp() override {
    UiFixture::SetUp();
    Prefs::Bind(&prefs_);
    tweens_ = std::make_unique<engine::TweenModule>(*engine_);
    LevelComplete::isLevelComplete = false;
    LevelFail::isLevelFail = false;
    LevelSelection::levelNumber = 1;
    engine_->RegisterScene("InGame", [this](engine::Scene& s) { Build(s); });
    engine_->RegisterScene("MainMenu", [this](engine::Scene& s) {
      ++menuLoads_;
      s.CreateObject("MenuPlaceholder");
    });
    // The three leading names take up indexes 0 to 2, which puts MainMenu at 3 and InGame at 4.
    engine_->SetBuildList({"Zero", "One", "Two", "MainMenu", "InGame"});
    Prefs::SetInt(GameEnum::totalCoins, kWallet);
  }
  void TearDown() override {
    // The engine was given a plain pointer to the renderer, so the renderer is taken out first.
    // Then the engine shuts down while the tween module still exists, and after that both are
    // destroyed. Only the test of the page's look makes a renderer, hence the check.
    if (renderer_) engine_->RemoveModule(renderer_.get());
    engine_->Shutdown();
    renderer_.reset();
    tweens_.reset();
    Prefs::Bind(nullptr);
    UiFixture::TearDown();
  }

  struct Setup {
    playVs size = playVs::twoPlayers;
    int racers = 2;
    int level = 1;
  };

  void Build(engine::Scene& s) {
    ++raceLoads_;
    // Objects made this way are inactive, so their components do not run and the static _instance
    // pointers are set by hand below. The manager gets its fields before it is handed to the page
    // builders at the end.
    auto hidden = [&s](const char* name) -> GameObject& { return s.CreateObject(name, nullptr, false); };
    gm_ = hidden("GameManager").AddComponent<GameManager>();
    GameManager::_instance = gm_;
    gm_->PlayVs = setup_.size;
    gm_->levelNumber = setup_.level;
    GameObject& bike = hidden("PlayerBike");
    bike.AddComponent<BikerDetails>()->name = "Ace";
    gm_->currentPlayerBike = &bike;
    // The order matters, because sounds are picked by index: leaving the page switches number 2,
    // the music, off and number 0, the riding sound, on.
    for (const char* sound : {"RidingSound", "FinishSound", "LevelCompleteMusic"}) {
      GameObject& source = s.CreateObject(sound);
      gm_->Gplaysound.emplace_back(source.AddComponent<engine::AudioSource>());
    }
    race_ = hidden("RaceManager").AddComponent<RaceManager>();
    RaceManager::_instance = race_;
    race_->allRacers.resize(static_cast<std::size_t>(setup_.racers));
    trigger_ = hidden("FinishCollider").AddComponent<LevelCompleteTrigger>();
    LevelCompleteTrigger::_instance = trigger_;
    ads_ = hidden("AdManager").AddComponent<FakeAdManager>();
    AdManager::_instance = ads_;
    adService_ = hidden("AdsManager").AddComponent<FakeAdsManager>();
    AdsManager::_instance = adService_;
    rewards_ = hidden("RewardManager").AddComponent<RewardManager>();
    RewardManager::_instance = rewards_;

    kit::EnsureEventSystem(s);
    engine::Canvas& canvas = kit::MakeCanvas(s, "RaceScreen", 10);
    BuildLevelCompletePage(*canvas.gameObject(), *gm_);
    BuildLevelFailPage(*canvas.gameObject(), *gm_);
    BuildLoadingOverlay(*kit::MakeCanvas(s, "LoadingScreen", 100).gameObject(), *gm_);
  }

  void Race(playVs size, int racers, int level = 1) {
    // Build reads setup_ during the load, so it has to be filled in first.
    setup_ = {size, racers, level};
    engine_->LoadSceneNow("InGame");
    Step();
  }
  // A racer crosses the finish line as the finish line records it.
  void Cross(const std::string& name, float seconds, bool player = false) {
    // rank and racersTimeOfComplete run in parallel, one entry per finisher. myRank is taken after
    // the push and so counts from 1: FinishIn(3) enters rider1 at 11 s, rider2 at 12 s and Ace at
    // 20 s, which makes myRank 3.
    race_->rank.push_back(name);
    race_->racersTimeOfComplete.push_back(seconds);
    race_->isRaceEnd = true;
    trigger_->triggeredCount += 1;
    if (player) trigger_->myRank = static_cast<int>(race_->rank.size());
  }
  // The player finishes in `place` behind computer riders named after their places.
  void FinishIn(int place) {
    for (int p = 1; p < place; ++p) Cross("rider" + std::to_string(p), 10.0f + static_cast<float>(p));
    Cross("Ace", 20.0f, true);
  }
  LevelComplete& Open() {
    // Activation itself runs the payout and the unlock, so tests read the wallet straight after
    // Open. Work of the page's first frame, such as filling the finisher table, needs a Step as
    // well.
    gm_->raceCompletePage->SetActive(true);
    return *gm_->raceCompletePage->GetComponent<LevelComplete>();
  }
  LevelComplete& page() { return *gm_->raceCompletePage->GetComponent<LevelComplete>(); }
  static int Wallet() { return Prefs::GetInt(GameEnum::totalCoins); }

  engine::PrefsStore prefs_;
  std::unique_ptr<engine::TweenModule> tweens_;
  std::unique_ptr<engine::Renderer> renderer_;
  Setup setup_;
  GameManager* gm_ = nullptr;
  RaceManager* race_ = nullptr;
  LevelCompleteTrigger* trigger_ = nullptr;
  FakeAdManager* ads_ = nullptr;
  FakeAdsManager* adService_ = nullptr;
  RewardManager* rewards_ = nullptr;
  int raceLoads_ = 0;
  int menuLoads_ = 0;
};

// ---------------------------------------------------------------- the place decides

TEST_F(LevelCompleteTest, ThePlaceDecidesRewardHintCaptionAndAdAndTheCareerAdvancesAlways) {
  struct Case {
    const char* what;
    playVs size;
    int racers;
    int place;
    int coins;
    // What reaches the wallet. The first two of four and the first three of six are paid in full,
    // lower places a third in whole coins: 1000 / 3 is 333 and 2 / 3 is 0. A two-racer race pays
    // in full from either place.
    int paid;
    const char* hint;  // nullptr: the hint is hidden
    PageType ad;
  };
  const std::vector<Case> cases = {
      {"two-racer second", playVs::twoPlayers, 2, 2, 900, 900, LevelComplete::kHintTwoPlayers, PageType::LF},
      {"two-racer first", playVs::twoPlayers, 2, 1, 900, 900, nullptr, PageType::LC},
      {"four-racer third", playVs::fourPlayers, 4, 3, 1000, 333, LevelComplete::kHintFourPlayers, PageType::LF},
      {"four-racer second", playVs::fourPlayers, 4, 2, 1000, 1000, nullptr, PageType::LC},
      {"four-racer last, two coins", playVs::fourPlayers, 4, 4, 2, 0, LevelComplete::kHintFourPlayers, PageType::LF},
      {"six-racer third", playVs::sixPlayers, 6, 3, 1000, 1000, nullptr, PageType::LC},
      {"six-racer fourth", playVs::sixPlayers, 6, 4, 1000, 333, LevelComplete::kHintSixPlayers, PageType::LF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Prefs outlives the scene load, so the wallet, the race coins and the unlocked level are set
    // anew for each case. The page reads them when Open activates it, so setting the level after
    // Race is still in time.
    Prefs::SetInt(GameEnum::totalCoins, kWallet);
    Prefs::SetInt("Mycoins", c.coins);
    Race(c.size, c.racers, 3);
    const std::string key = c.size == playVs::twoPlayers    ? "levelUnlocked_twoPlayers"
                            : c.size == playVs::fourPlayers ? "levelUnlocked_fourPlayers"
                                                            : "levelUnlocked_sixPlayers";
    Prefs::SetInt(key, 3);  // level 3 is the newest unlocked
    FinishIn(c.place);
    LevelComplete& lc = Open();

    EXPECT_TRUE(LevelComplete::isLevelComplete);
    EXPECT_EQ(lc.levelCoins, c.coins);
    EXPECT_EQ(Wallet(), kWallet + c.paid);
    EXPECT_EQ(Prefs::GetInt(key), 4);
    EXPECT_EQ(lc.levelRewardTxt->text, std::to_string(c.paid));
    EXPECT_EQ(lc.onex, c.paid);
    EXPECT_EQ(lc.twox, 2 * c.paid);
    if (c.hint) {
      EXPECT_TRUE(lc.completeHelpTxt->gameObject()->activeSelf());
      EXPECT_EQ(lc.completeHelpTxt->text, c.hint);
      EXPECT_EQ(lc.continueBtnTxt->text, "RETRY");
    } else {
      EXPECT_FALSE(lc.completeHelpTxt->gameObject()->activeSelf());
      EXPECT_EQ(lc.continueBtnTxt->text, "CONTINUE");
    }
    ASSERT_EQ(ads_->requests.size(), 1u);
    EXPECT_EQ(ads_->requests[0].page, c.ad);
    EXPECT_EQ(ads_->requests[0].level, 3);
    // The score sent along is the full count of race coins for a good place and 0 otherwise, even
    // where coins were paid: the two-racer second gets 900 and reports 0.
    EXPECT_EQ(ads_->requests[0].score, c.ad == PageType::LC ? c.coins : 0);
  }
}

TEST_F(LevelCompleteTest, OnlyATwoRacerRaceSaysWhoWonTheDuel) {
  for (int place : {1, 2}) {
    SCOPED_TRACE(place);
    Race(playVs::twoPlayers, 2);
    FinishIn(place);
    LevelComplete& lc = Open();
    for (auto& label : lc.Playername) EXPECT_EQ(label->gameObject()->activeSelf(), place == 1);
    for (auto& label : lc.Otherbikename) EXPECT_EQ(label->gameObject()->activeSelf(), place == 2);
  }
  Race(playVs::fourPlayers, 4);
  FinishIn(1);
  LevelComplete& lc = Open();
  for (auto& label : lc.Playername) EXPECT_FALSE(label->gameObject()->activeSelf());
  for (auto& label : lc.Otherbikename) EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST_F(LevelCompleteTest, TheSixRacerPageLogsHowManyHaveFinished) {
  Race(playVs::sixPlayers, 6);
  FinishIn(3);
  Open();
  EXPECT_TRUE(Logged("Rank Count :3"));
}

TEST_F(LevelCompleteTest, AnOldLevelUnlocksNothingAndTheCareerAdvancesOncePerRace) {
  // Level 2 lies below the newest unlocked level 5, so winning it moves nothing; winning level 5
  // itself, in the second race, moves the mark to 6. The keys of the other race sizes stay out of
  // it.
  Prefs::SetInt("levelUnlocked_fourPlayers", 5);
  Race(playVs::fourPlayers, 4, 2);
  FinishIn(1);
  Open();
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_fourPlayers"), 5);

  Race(playVs::fourPlayers, 4, 5);
  FinishIn(1);
  LevelComplete& lc = Open();
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_fourPlayers"), 6);
  lc.UpdateLevelsUnlock();  // the finish line's own call right after opening the page
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_fourPlayers"), 6);
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_twoPlayers", 1), 1);
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_sixPlayers", 1), 1);
}

TEST_F(LevelCompleteTest, ARaceBeyondTheUnlockedLevelsUnlocksTheNextOneOnlyThoughTheCareerIsAskedTwice) {
  // A race entered directly, past the unlocked levels: the page and the finish line each ask.
  Race(playVs::twoPlayers, 2, 7);
  FinishIn(1);
  LevelComplete& lc = Open();
  lc.UpdateLevelsUnlock();
  // The mark goes to the raced level plus one, 7 + 1 = 8, not to one above the default; the second
  // call must not make it 9.
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_twoPlayers"), 8);
}

TEST_F(LevelCompleteTest, ARaceAlonePaysNothingAndUnlocksNothing) {
  Prefs::SetInt("Mycoins", 700);
  Race(playVs::onePlayer, 1, 4);
  FinishIn(1);
  LevelComplete& lc = Open();
  EXPECT_EQ(Wallet(), kWallet);
  // HasKey tells an unwritten key from one written with its default value, so a needless write is
  // caught too.
  EXPECT_FALSE(Prefs::HasKey("levelUnlocked_twoPlayers"));
  EXPECT_FALSE(Prefs::HasKey("levelUnlocked_fourPlayers"));
  EXPECT_FALSE(Prefs::HasKey("levelUnlocked_sixPlayers"));
  EXPECT_TRUE(ads_->requests.empty());
  // The label still shows the race's 700 coins although the wallet got none of them.
  EXPECT_EQ(lc.levelRewardTxt->text, "700");
  EXPECT_EQ(lc.continueBtnTxt->text, "CONTINUE");
  EXPECT_TRUE(LevelComplete::isLevelComplete);
}

TEST_F(LevelCompleteTest, WithoutTheAdPolicyThePageStillPays) {
  Prefs::SetInt("Mycoins", 400);
  Race(playVs::twoPlayers, 2);
  // Build sets the instance on each load, so it can be cleared only after Race.
  AdManager::_instance = nullptr;
  FinishIn(1);
  Open();
  EXPECT_EQ(Wallet(), kWallet + 400);
}

// ---------------------------------------------------------------- the race's coins

TEST_F(LevelCompleteTest, PaidRaceCoinsStartAgainFromNothingSoTheNextRacePaysOnlyItsOwn) {
  Prefs::SetInt("Mycoins", 900);
  Race(playVs::twoPlayers, 2);
  FinishIn(1);
  Open();
  EXPECT_EQ(Wallet(), kWallet + 900);
  // Left at 900, the count would grow to 1200 in the next race and pay the first race's coins a
  // second time.
  EXPECT_EQ(Prefs::GetInt("Mycoins"), 0);

  // The next race: three pick-ups of 100 each.
  Race(playVs::twoPlayers, 2, 2);
  for (int i = 0; i < 3; ++i) Prefs::SetInt("Mycoins", Prefs::GetInt("Mycoins") + 100);
  FinishIn(2);
  LevelComplete& lc = Open();
  EXPECT_EQ(lc.levelCoins, 300);
  EXPECT_EQ(Wallet(), kWallet + 900 + 300);
  EXPECT_EQ(Prefs::GetInt("Mycoins"), 0);

  // Doubling still pays what was just paid, not what is left in the race count.
  lc.Two_X();
  EXPECT_EQ(Wallet(), kWallet + 900 + 600);
}

// ---------------------------------------------------------------- doubling and video offers

TEST_F(LevelCompleteTest, DoublingPaysTheRewardAgainOnceAndTheButtonGoesDead) {
  Prefs::SetInt("Mycoins", 500);
  Race(playVs::twoPlayers, 2);
  FinishIn(1);
  LevelComplete& lc = Open();
  Step();
  ASSERT_EQ(Wallet(), kWallet + 500);

  // The press stores an _ID with the reward manager and asks for an ad; the coins come from Two_X,
  // which the test calls itself. The wallet runs from 5000 to 5500 with the race and to 6000 with
  // the doubling.
  ASSERT_TRUE(engine::Ui::PressByName("Two_x"));
  EXPECT_EQ(rewards_->_ID, 3);
  EXPECT_EQ(adService_->rewarded, 1);
  lc.Two_X();  // the watched ad's reward
  EXPECT_EQ(Wallet(), kWallet + 1000);
  EXPECT_EQ(lc.levelRewardTxt->text, "1000");
  EXPECT_FALSE(lc.Two_x->interactable);

  EXPECT_FALSE(engine::Ui::PressByName("Two_x"));
  EXPECT_EQ(adService_->rewarded, 1);
  EXPECT_EQ(Wallet(), kWallet + 1000);
}

TEST_F(LevelCompleteTest, DoublingWithPartsMissingLogsEachAndDoesTheRest) {
  struct Case {
    const char* missing;
    const char* log;
    // Coins that doubling adds on top of the race's 500. Without totalCoinsText nothing is added,
    // while the reward label still goes to 1000 and the button still goes dead; the other two
    // missing parts leave the payment alone.
    int paid;
  };
  const std::vector<Case> cases = {
      {"levelRewardTxt", "levelRewardTxt is null!", 500},
      {"Two_x", "Two_x Button is null!", 500},
      {"totalCoinsText", "totalCoinsText is null!", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // Earlier lines are dropped so that a message from the case before cannot satisfy the check.
    logLines_.clear();
    Prefs::SetInt(GameEnum::totalCoins, kWallet);
    Prefs::SetInt("Mycoins", 500);
    Race(playVs::twoPlayers, 2);
    FinishIn(1);
    LevelComplete& lc = Open();
    const std::string m = c.missing;
    // The part is taken away after Open, so the race's own 500 coins are paid with the page
    // complete and the doubling alone meets the gap.
    if (m == "levelRewardTxt") lc.levelRewardTxt = nullptr;
    if (m == "Two_x") lc.Two_x = nullptr;
    if (m == "totalCoinsText") lc.totalCoinsText = nullptr;
    lc.Two_X();
    EXPECT_TRUE(Logged(c.log));
    EXPECT_EQ(Wallet(), kWallet + 500 + c.paid);
    if (lc.levelRewardTxt) {
      EXPECT_EQ(lc.levelRewardTxt->text, "1000");
    }
    if (lc.Two_x) {
      EXPECT_FALSE(lc.Two_x->interactable);
    }
  }
}

TEST_F(LevelCompleteTest, VideoOffersPayOnlyForAWatchedVideo) {
  Prefs::SetInt("Mycoins", 600);
  Race(playVs::twoPlayers, 2);
  FinishIn(1);
  LevelComplete& lc = Open();
  Step();
  ASSERT_EQ(Wallet(), kWallet + 600);

  lc.DoubleScore();
  ASSERT_EQ(ads_->videos.size(), 1u);
  // The same callback is answered twice: an unwatched video pays nothing, a watched one pays the
  // race's 600 again, from 5600 to 6200. The second offer then pays 1000 through the store, which
  // gives 7200.
  ads_->videos[0](false);
  EXPECT_EQ(Wallet(), kWallet + 600);
  ads_->videos[0](true);
  EXPECT_EQ(Wallet(), kWallet + 1200);
  EXPECT_TRUE(Logged("TotalCoins::6200"));

  lc.WatchVideoButtonClick();
  EXPECT_TRUE(Logged("WatchVideo200"));
  ASSERT_EQ(ads_->videos.size(), 2u);
  ads_->videos[1](true);
  EXPECT_EQ(Wallet(), kWallet + 2200);
  // The store's payment becomes the page's shown reward and the base of a later doubling.
  EXPECT_EQ(lc.levelRewardTxt->text, "1000");
  EXPECT_EQ(lc.onex, 1000);
  EXPECT_EQ(lc.twox, 2000);
}

TEST_F(LevelCompleteTest, AVideoAnsweredAfterThePageIsGoneChangesNothingOnIt) {
  Prefs::SetInt("Mycoins", 600);
  Race(playVs::twoPlayers, 2);
  FinishIn(1);
  Open().DoubleScore();
  // The recorder goes with the race scene, so the callback is copied out before the load. Called
  // afterwards, it has to cope with a page that no longer exists.
  RewardVideoCallback late = ads_->videos.at(0);
  engine_->LoadSceneNow("MainMenu");
  Step();
  late(true);  // the page is gone: there is no amount to pay
  EXPECT_EQ(Wallet(), kWallet + 600);
}

// ---------------------------------------------------------------- the finisher table

TEST_F(LevelCompleteTest, TheFinisherTableFillsAsRacersCross) {
  Race(playVs::sixPlayers, 6);
  Cross("ruru", 12.345f);
  Cross("john", 13.1f);
  Cross("Ace", 14.0f, true);
  LevelComplete& lc = Open();
  Step();
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(Shown("rankRow" + std::to_string(row)), row <= 3) << row;
  EXPECT_EQ(lc.rankNames[0]->text, "1 . ruru");
  // Two decimals, rounded: 12.345 shows as 12.35. Row objects are numbered from 1 and the text
  // arrays from 0, so rankRow3 goes with rankNames[2].
  EXPECT_EQ(lc.timeDetails[0]->text, "12.35 S");
  EXPECT_EQ(lc.rankNames[2]->text, "3 . Ace");
  EXPECT_EQ(lc.timeDetails[2]->text, "14.00 S");
  auto tint = [](const std::string& row) { return Named(row)->GetComponent<engine::Image>()->color; };
  EXPECT_EQ(tint("rankRow3"), LevelComplete::kMyRowTint);
  EXPECT_NE(tint("rankRow1"), LevelComplete::kMyRowTint);

  Cross("deriv", 16.5f);  // a rider behind the player crosses while the page is open
  Step();
  EXPECT_TRUE(Shown("rankRow4"));
  EXPECT_EQ(lc.rankNames[3]->text, "4 . deriv");
  EXPECT_EQ(lc.timeDetails[3]->text, "16.50 S");
  EXPECT_NE(tint("rankRow4"), LevelComplete::kMyRowTint);
  EXPECT_FALSE(Shown("rankRow5"));
}

TEST_F(LevelCompleteTest, RowsAreHiddenWhenThePageOpensUntilTheRaceHasEnded) {
  Race(playVs::fourPlayers, 4);
  Named("rankRow2")->SetActive(true);  // whatever the layout left shown
  // Giving the player a rank without Cross leaves isRaceEnd unset, so this shows that a rank alone
  // does not bring the rows out.
  trigger_->myRank = 1;
  Open();
  Step();
  for (int row = 1; row <= 6; ++row) EXPECT_FALSE(Shown("rankRow" + std::to_string(row))) << row;
}

TEST_F(LevelCompleteTest, RowsSlideInWithAWindUpAndLandInPlaceEvenWhenTheyAppearLate) {
  Race(playVs::fourPlayers, 4);
  FinishIn(2);
  Open();
  Step();
  GameObject& first = *Named("rankRow1");
  const float start = first.transform().localPosition.x;
  EXPECT_GT(start, 400);  // waiting off to the side
  RunSeconds(0.4);
  EXPECT_GT(first.transform().localPosition.x, start);  // ease-in-back first backs away
  RunSeconds(0.8);
  EXPECT_NEAR(first.transform().localPosition.x, 0, 0.5f);
  EXPECT_NEAR(Named("rankRow2")->transform().localPosition.x, 0, 0.5f);

  GameObject& third = *Named("rankRow3");
  EXPECT_GT(third.transform().localPosition.x, 400);  // its racer has not crossed: it waits
  Cross("rider3", 30.0f);
  // A late row starts its slide when its racer crosses, so it gets its own 1.2 s from here.
  Step();
  RunSeconds(1.2);
  EXPECT_NEAR(third.transform().localPosition.x, 0, 0.5f);
}

// ---------------------------------------------------------------- leaving

TEST_F(LevelCompleteTest, ContinueCoversTheLoadAndStartsTheRaceSceneAgain) {
  Race(playVs::twoPlayers, 2, 3);
  FinishIn(1);
  Open();
  Step();
  ASSERT_TRUE(engine::Ui::PressByName("ContinueBtnClick"));
  EXPECT_FALSE(Shown("completePannel"));
  EXPECT_FALSE(gm_->Gplaysound[2]->gameObject()->activeSelf());
  EXPECT_TRUE(gm_->Gplaysound[0]->gameObject()->activeSelf());
  EXPECT_TRUE(Shown("loading"));
  EXPECT_TRUE(Logged("level_number3"));
  // The cover is up before any step, and the load follows within the next two. The 2 loads are the
  // one by Race and this reload.
  Step(2);
  EXPECT_EQ(raceLoads_, 2);
}

TEST_F(LevelCompleteTest, HomeCoversTheLoadAndOpensTheMenu) {
  Race(playVs::twoPlayers, 2);
  FinishIn(1);
  Open();
  Step();
  ASSERT_TRUE(engine::Ui::PressByName("LoadMainMenu"));
  EXPECT_TRUE(Shown("loading"));
  Step(2);
  EXPECT_EQ(menuLoads_, 1);
  EXPECT_TRUE(LevelComplete::isLevelComplete);  // the menu opens on level selection
}

// ---------------------------------------------------------------- the coin store and the level-fail page

TEST_F(LevelCompleteTest, AddCoinsPaysAndRefreshesTheOpenPages) {
  Store::AddCoins(250);  // no page open: the wallet alone
  EXPECT_EQ(Wallet(), kWallet + 250);
  EXPECT_TRUE(Logged("TotalCoins::5250"));

  Race(playVs::twoPlayers, 2);
  FinishIn(1);
  LevelComplete& lc = Open();
  Step();  // the page starts
  // Hiding the page does not clear LevelComplete::_instance, so AddCoins still refreshes it behind
  // the fail page. Nothing was stored under Mycoins, so the race paid 0 and the wallet runs 5000,
  // 5250, 6250.
  gm_->raceCompletePage->SetActive(false);
  GameObject& fail = *Named("LevelFail");
  fail.SetActive(true);
  Step();
  LevelFail& lf = *fail.GetComponent<LevelFail>();
  ASSERT_EQ(LevelFail::_instance.get(), &lf);
  ASSERT_EQ(LevelComplete::_instance.get(), &lc);

  Store::AddCoins(1000);
  EXPECT_EQ(Wallet(), kWallet + 1250);
  EXPECT_EQ(lf.totalCoinsText->text, std::to_string(kWallet + 1250));
  EXPECT_EQ(lc.totalCoinsText->text, std::to_string(kWallet + 1250));
  EXPECT_EQ(lc.levelRewardTxt->text, "1000");
  EXPECT_EQ(lc.onex, 1000);
}

TEST(SaturatingAdd, SumsStopAtTheLimitsOfIntAndGoBelowZeroFreely) {
  struct Case {
    int total;
    // Wider than int, so an amount may lie outside int's range by itself, as 4 * INT_MAX does.
    // Clamping applies to the finished sum: INT_MIN + INT_MAX has to give -1.
    long long amount;
    int sum;
  };
  const Case cases[] = {
      {5000, 900, 5900},
      {5000, -7000, -2000},  // a purchase may leave the wallet below zero
      {0, 0, 0},
      {INT_MAX, 0, INT_MAX},
      {INT_MAX, 1, INT_MAX},
      {INT_MAX - 50, 100, INT_MAX},
      {INT_MAX - 100, 100, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX, -1, INT_MAX - 1},
      {INT_MIN, 0, INT_MIN},
      {INT_MIN, -1, INT_MIN},
      {INT_MIN + 50, -100, INT_MIN},
      {INT_MIN, 1, INT_MIN + 1},
      {INT_MIN, INT_MAX, -1},
      {INT_MAX, INT_MIN, -1},
      {0, LLONG_MAX, INT_MAX},
      {0, LLONG_MIN, INT_MIN},
      {-5, 4LL * INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.total, c.amount), c.sum) << c.total << " + " << c.amount;
}

// A full wallet stays full: the payout, its doubling and a video reward stop at the top, the unlock is kept,
// and a purchase still takes its price off.
TEST_F(LevelCompleteTest, AWalletAtTheLimitStaysThereAndTheRaceStillUnlocks) {
  Prefs::SetInt(GameEnum::totalCoins, INT_MAX);
  Prefs::SetInt("Mycoins", INT_MAX);
  Race(playVs::twoPlayers, 2, 4);
  Prefs::SetInt("levelUnlocked_twoPlayers", 4);
  FinishIn(1);
  LevelComplete& lc = Open();
  EXPECT_EQ(Wallet(), INT_MAX);
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_twoPlayers"), 5);
  EXPECT_EQ(lc.onex, INT_MAX);
  // Twice INT_MAX does not fit an int, so the doubled amount is clamped too.
  EXPECT_EQ(lc.twox, INT_MAX);
  lc.Two_X();
  EXPECT_EQ(Wallet(), INT_MAX);
  EXPECT_EQ(lc.levelRewardTxt->text, std::to_string(INT_MAX));
  Store::AddCoins(1000);
  EXPECT_EQ(Wallet(), INT_MAX);
  Store::AddCoins(-1000);
  EXPECT_EQ(Wallet(), INT_MAX - 1000);

  // The lower end: taking 1000 from a wallet 10 above INT_MIN stops at INT_MIN instead of wrapping
  // round to a huge positive balance.
  Prefs::SetInt(GameEnum::totalCoins, INT_MIN + 10);
  Store::AddCoins(-1000);
  EXPECT_EQ(Wallet(), INT_MIN);
}

TEST_F(LevelCompleteTest, TheLevelFailPageMarksTheFailureAndTakesTheLoadingCoverAway) {
  Race(playVs::twoPlayers, 2);
  gm_->loading->SetActive(true);
  GameObject& fail = *Named("LevelFail");
  fail.SetActive(true);
  EXPECT_TRUE(LevelFail::isLevelFail);
  EXPECT_FALSE(gm_->loading->activeSelf());
  RunSeconds(1.5);  // the wallet's count has settled
  EXPECT_EQ(fail.GetComponent<LevelFail>()->totalCoinsText->text, std::to_string(kWallet));
  EXPECT_FALSE(LevelComplete::isLevelComplete);
}

TEST_F(LevelCompleteTest, NothingInTheRaceOpensTheLevelFailPage) {
  Race(playVs::fourPlayers, 4);
  FinishIn(4);  // last place: the level-complete page says to retry
  Open();
  // Called directly and given a second, so that an opening after a short delay would be caught as
  // well.
  gm_->ShowLevelFail();
  RunSeconds(1);
  EXPECT_FALSE(Shown("LevelFail"));
  EXPECT_FALSE(LevelFail::isLevelFail);
}

// ---------------------------------------------------------------- look

TEST_F(LevelCompleteTest, TheOpenPageCountsUpItsCoinsFitsItsTextsAndLooksFinished) {
  renderer_ = std::make_unique<engine::Renderer>(1920, 1080);
  engine_->AddModule(renderer_.get());
  Prefs::SetInt("Mycoins", 1000);
  Race(playVs::sixPlayers, 6);
  const char* names[] = {"ruru", "deriv", "Ace", "vurover", "john", "vizovevev"};
  // Ace comes third of six, at 31.27 + 2 * 2.6 = 36.47 s. That place is paid in full, so the
  // reward below is the whole 1000.
  for (int i = 0; i < 6; ++i) Cross(names[i], 31.27f + 2.6f * static_cast<float>(i), i == 2);
  LevelComplete& lc = Open();
  Step(10);
  // The reward counts up from nothing and ends on exactly what was paid.
  const int early = std::stoi(lc.levelRewardTxt->text);
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 1000);
  RunSeconds(1.5);
  EXPECT_EQ(lc.levelRewardTxt->text, "1000");
  EXPECT_EQ(lc.totalCoinsText->text, std::to_string(kWallet + 1000));

  std::vector<engine::Text*> texts;
  gm_->raceCompletePage->GetComponentsInChildren(texts, true);
  ASSERT_GT(texts.size(), 20u);
  for (engine::Text* t : texts) {
    engine::Rect r = t->gameObject()->GetComponent<engine::RectTransform>()->rect();
    // The size the text really gets in its box. It may lose up to a quarter, so a label set at 40
    // must not go below 30. Wrapping texts are measured within the box's width and the others with
    // 0, and one unit of slack allows for rounding.
    float size = t->ResolvedFontSize(r);
    engine::Vector2 need = engine::FontLibrary::Get().MeasureText(t->Style(size), t->text, t->wrap ? r.width : 0);
    EXPECT_LE(need.x, r.width + 1) << t->gameObject()->name << " \"" << t->text << "\"";
    EXPECT_LE(need.y, r.height + 1) << t->gameObject()->name << " \"" << t->text << "\"";
    EXPECT_GE(size, t->fontSize * 0.75f) << t->gameObject()->name << " had to shrink a lot";
  }
  std::vector<engine::Button*> buttons;
  gm_->raceCompletePage->GetComponentsInChildren(buttons, true);
  ASSERT_EQ(buttons.size(), 3u);  // home, continue, double reward
  for (engine::Button* b : buttons) {
    engine::Vector2 c[4];
    // Corner 0 has the smaller coordinates and corner 2 the larger, so these two give the button's
    // width and its distance to all four screen edges. Half a pixel is allowed for rounding.
    b->gameObject()->GetComponent<engine::RectTransform>()->GetScreenCorners(c);
    EXPECT_GE(c[2].x - c[0].x, kit::kMinTouch - 0.5f) << b->gameObject()->name;
    EXPECT_GE(c[0].x, kit::kSafeMargin - 0.5f) << b->gameObject()->name;
    EXPECT_GE(c[0].y, kit::kSafeMargin - 0.5f) << b->gameObject()->name;
    EXPECT_LE(c[2].x, 1920 - kit::kSafeMargin + 0.5f) << b->gameObject()->name;
    EXPECT_LE(c[2].y, 1080 - kit::kSafeMargin + 0.5f) << b->gameObject()->name;
  }

  auto dir = std::filesystem::path(::testing::TempDir()) / "levelcomplete";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(renderer_->SaveScreenshot((dir / "level_complete.png").string()));
  // The extra pictures are made only when the variable names a folder. The first is saved before
  // Race, which replaces the page and leaves lc, texts and buttons pointing at objects of the old
  // scene.
  if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS")) {
    std::filesystem::create_directories(keep);
    ASSERT_TRUE(renderer_->SaveScreenshot(std::string(keep) + "/level_complete.png"));
    // The missed-place version and the level-fail page, for the eye.
    Race(playVs::twoPlayers, 2);
    // Written after Race but before Open, which is when the page reads it. Second place of two
    // then gives the retry version of the page.
    Prefs::SetInt("Mycoins", 800);
    Cross("ruru", 40.5f);
    Cross("Ace", 42.25f, true);
    Open();
    RunSeconds(1.5);
    ASSERT_TRUE(renderer_->SaveScreenshot(std::string(keep) + "/level_complete_retry.png"));
    gm_->raceCompletePage->SetActive(false);
    Named("LevelFail")->SetActive(true);
    RunSeconds(1);
    ASSERT_TRUE(renderer_->SaveScreenshot(std::string(keep) + "/level_fail.png"));
  }
}

}  // namespace
