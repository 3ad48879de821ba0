/*
 * Checks what the level page and the race-size page show and which race they start. Tests store
 * unlocked counts where they matter, open the page for a race size, then compare the images or
 * pick a level and let time run until the fixture notes a race. Counts have to be stored before
 * the page opens, since the images are read right after. Page pointers belong to the latest menu
 * load, while noted races and logged events last for the whole test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "career/GameEnum.hpp"
#include "career/LevelSelection.hpp"
#include "career/MenuPagesFixture.hpp"
#include "career/ModeSelection.hpp"
#include "platform/engine/Prefs.hpp"

using game::LevelSelection;
using game::ModeSelection;
using Size = game::ModeSelection::NoOfRacers;
using engine::Prefs;

namespace {

// The race-size page and a level page of thirty level buttons, each with its number, lock badge and
// next-level badge, the loading overlay with its countdown, and the lobby page.
class LevelSelectionTest : public careertest::MenuPagesFixture {
 protected:
  // The base set-up registers a menu scene that calls buildPages_ as it is built, so the hook must
  // be in place before LoadMenu, or modes_ and levels_ would stay null. It runs again on later
  // loads and repoints both.
  void SetUp() override {
    MenuPagesFixture::SetUp();
    lockFace_.name = "locked";
    unlockFace_.name = "unlocked";
    buildPages_ = [this](engine::Scene& s) {
      modes_ = s.CreateObject("ModeSelection").AddComponent<ModeSelection>();
      // Created inactive, so its sprites, images and labels are assigned before Open first
      // activates it.
      engine::GameObject& page = s.CreateObject("LevelSelection", nullptr, false);
      levels_ = page.AddComponent<LevelSelection>();
      levels_->lockSprite = lockFace_;
      levels_->unLockSprite = unlockFace_;
      for (int i = 0; i < LevelSelection::kLevelsPerRaceSize; ++i) {
        engine::GameObject& button = Child(page, "Level" + std::to_string(i + 1));
        // The order matters: FaceOf reads the lock badge as child 1 and the next-level badge as
        // child 2.
        for (const char* part : {"Number", "Lock", "Next"}) Child(button, part);
        levels_->levels.emplace_back(button.AddComponent<engine::Image>());
      }
      levels_->totalCoinText = &Label(page, "Wallet");
      engine::GameObject& overlay = Child(page, "Loading", false);
      levels_->loadingpanel = &overlay;
      levels_->loadingtime = &Label(overlay, "Countdown");
      levels_->multiPlayerConnectingPage = &Child(page, "Lobby");
    };
    LoadMenu();
  }

  // The size is set before activation so that the page comes up for it. Switching the page off
  // first makes an already open one activate again, and the step gives it a frame before it is
  // read.
  void Open(Size size) {
    ModeSelection::noOfRacers = size;
    levels_->gameObject()->SetActive(false);
    levels_->gameObject()->SetActive(true);
    Step();
  }
  static void Unlock(int two, int four, int six) {
    Prefs::SetInt(game::GameEnum::levelUnlocked_twoPlayers, two);
    Prefs::SetInt(game::GameEnum::levelUnlocked_fourPlayers, four);
    Prefs::SetInt(game::GameEnum::levelUnlocked_sixPlayers, six);
  }

  struct Face {
    bool unlocked;
    bool lockBadge;
    bool nextBadge;
    bool operator==(const Face&) const = default;
  };
  Face FaceOf(int image) const {
    engine::Image& level = *levels_->levels[static_cast<std::size_t>(image)];
    engine::Transform& t = level.gameObject()->transform();
    return {level.sprite.name == "unlocked", t.GetChild(1)->gameObject().activeSelf(),
            t.GetChild(2)->gameObject().activeSelf()};
  }
  // What a career of `unlocked` levels shows on image i.
  static Face Expected(int image, int unlocked) {
    // With 7 unlocked, images 0 to 6 are open, image 7 is locked with the next-level badge, and
    // later ones have the lock alone. With all levels unlocked no image equals the count, so no
    // badge is expected.
    if (image < unlocked) return {true, false, false};
    return {false, true, image == unlocked};
  }
  int UnlockedImages() const {
    int n = 0;
    for (int i = 0; i < LevelSelection::kLevelsPerRaceSize; ++i) n += FaceOf(i).unlocked ? 1 : 0;
    return n;
  }
  std::string Countdown() const { return levels_->loadingtime->text; }

  engine::Sprite lockFace_, unlockFace_;
  ModeSelection* modes_ = nullptr;
  LevelSelection* levels_ = nullptr;
};

TEST_F(LevelSelectionTest, FacesAndBadgesFollowTheCareerOfTheRaceSize) {
  struct Case {
    const char* what;
    Size size;
    int unlocked;  // < 0: the key is absent
    // Expected in the page's own locked-level field: 7 unlocked gives 7, a full or larger count
    // stops at count - 1, and a missing key gives 0.
    int firstLocked;
  };
  const int count = LevelSelection::kLevelsPerRaceSize;
  const std::vector<Case> cases = {
      {"fresh install, two racers", Size::two, 1, 1},
      {"fresh install, four racers", Size::four, 1, 1},
      {"fresh install, six racers", Size::six, 1, 1},
      {"four racers, seven levels", Size::four, 7, 7},
      {"six racers, every level", Size::six, count, count - 1},
      {"two racers, more than there are", Size::two, count + 12, count - 1},
      {"two racers, no count stored", Size::two, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string_view key = LevelSelection::UnlockKey(c.size);
    // An earlier row has stored a number under the two-racer key, so the absent case has to delete
    // it.
    if (c.unlocked < 0)
      Prefs::DeleteKey(key);
    else
      Prefs::SetInt(key, c.unlocked);
    Open(c.size);
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE("image " + std::to_string(i));
      EXPECT_EQ(FaceOf(i), Expected(i, std::max(c.unlocked, 0)));
    }
    const int stored = c.size == Size::two    ? levels_->lockedlevel_twoplayer
                       : c.size == Size::four ? levels_->lockedlevel_fourplayer
                                              : levels_->lockedlevel_sixplayer;
    EXPECT_EQ(stored, c.firstLocked);
  }
  EXPECT_EQ(pages_->pageType, game::PageHandler::pageTypeEnum::levelselection);
  EXPECT_EQ(policy_->pages.back(), game::PageType::LvlSelection);
}

TEST_F(LevelSelectionTest, EachRaceSizeShowsItsOwnCountAndNoBadgeOfAnother) {
  Unlock(3, 1, 12);
  // Going from 12 to 3 to 1 and back exposes leftovers: image 12 must lose its badge for two
  // racers, image 3 for four, and images 1 to 11 must open again at the end.
  const std::vector<std::pair<Size, int>> visits = {{Size::six, 12}, {Size::two, 3}, {Size::four, 1}, {Size::six, 12}};
  for (auto [size, unlocked] : visits) {
    SCOPED_TRACE(static_cast<int>(size));
    Open(size);
    EXPECT_EQ(UnlockedImages(), unlocked);
    for (int i = 0; i < LevelSelection::kLevelsPerRaceSize; ++i) EXPECT_EQ(FaceOf(i).nextBadge, i == unlocked) << i;
  }
}

TEST_F(LevelSelectionTest, LevelImagesPopInAndEndAtFullSizeAlsoWhenReopenedMidWay) {
  Open(Size::two);
  engine::Transform& first = levels_->levels.front()->gameObject()->transform();
  engine::Transform& last = levels_->levels.back()->gameObject()->transform();
  EXPECT_LT(first.localScale.x, 1.0f);
  RunSeconds(0.3);
  Open(Size::two);  // closed and opened again while the first images are still growing
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(first.localScale.x, 1.0f);
  EXPECT_LT(last.localScale.x, 1.0f);  // the last images are still waiting for their turn
  RunSeconds(3.0);
  for (auto& level : levels_->levels) {
    EXPECT_FLOAT_EQ(level->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(level->transform().localScale.y, 1.0f);
  }
}

TEST_F(LevelSelectionTest, ALockedLevelOnlyLogsAndShowsAnInterstitial) {
  // Ten levels are open for two racers but one for four, so level 2 is refused only if the count
  // of the chosen size is used.
  Unlock(10, 1, 1);
  Open(Size::four);
  levels_->SelectLevel(2);
  EXPECT_TRUE(Logged(" Level is Locked"));
  EXPECT_EQ(ads_->interstitials, 1);
  EXPECT_EQ(ads_->bannersRemoved, 1);
  EXPECT_FALSE(Shown(levels_->loadingpanel));
  RunSeconds(7);
  EXPECT_TRUE(raceStarts_.empty());
  EXPECT_FALSE(levels_->multiPlayerConnectingPage->activeSelf());
  EXPECT_TRUE(engine::Analytics::EventsNamed("Level Selection").empty());

  game::AdsManager::_instance = nullptr;  // without the ad service the choice still only logs
  levels_->SelectLevel(3);
  RunSeconds(7);
  EXPECT_TRUE(raceStarts_.empty());
}

TEST_F(LevelSelectionTest, TheCountdownFromOneToFiveStartsTheChosenLevelInEveryRaceSize) {
  Unlock(4, 4, 4);
  for (Size size : {Size::two, Size::four, Size::six}) {
    SCOPED_TRACE(static_cast<int>(size));
    // A previous turn ended in the race scene, so the menu is loaded afresh. That brings a new ad
    // fake too, hence one interstitial per turn.
    LoadMenu();
    Open(size);
    levels_->SelectLevel(3);
    EXPECT_TRUE(Shown(levels_->loadingpanel));
    EXPECT_EQ(ads_->interstitials, 1);
    // The label reads 1 as soon as the level is chosen, and four readings a second apart give 2 to
    // 5. The lobby is up by then, but the race waits until the 5 has had its second.
    std::vector<std::string> shown{Countdown()};
    for (int second = 1; second < 5; ++second) {
      RunSeconds(1);
      shown.push_back(Countdown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(levels_->multiPlayerConnectingPage->activeSelf());
    EXPECT_TRUE(raceStarts_.empty());
    RunSeconds(1.1);
    ASSERT_EQ(raceStarts_.size(), 1u);
    EXPECT_EQ(raceStarts_[0].level, 3);
    EXPECT_EQ(raceStarts_[0].size, size);
    raceStarts_.clear();
  }
  // Events add up over the three turns: one under the name that contains the level number, two
  // under a shared name with the level as parameter.
  EXPECT_EQ(engine::Analytics::EventsNamed("Level_Selection_no_3").size(), 1u);
  auto bigger = engine::Analytics::EventsNamed("Level Selection");
  ASSERT_EQ(bigger.size(), 2u);
  EXPECT_EQ(bigger[0].parameters.at("Level No."), "3");
}

TEST_F(LevelSelectionTest, TheLobbyStartsTheRaceASecondAfterItsOpponentsAreIn) {
  Open(Size::two);
  levels_->SelectLevel(1);
  // The lobby reports at 1.5 seconds, well inside the countdown: no race is expected at 2.4
  // seconds, one at 2.6.
  RunSeconds(1.5);
  levels_->LoadIngame();
  RunSeconds(0.9);
  EXPECT_TRUE(raceStarts_.empty());
  RunSeconds(0.2);
  ASSERT_EQ(raceStarts_.size(), 1u);
  EXPECT_EQ(raceStarts_[0].level, 1);
  RunSeconds(5);
  EXPECT_EQ(raceStarts_.size(), 1u);  // the countdown went with the menu scene
}

TEST_F(LevelSelectionTest, RaceSizeButtonsChooseTheSizeAndAskForAnInterstitialWhereSwitchedOn) {
  struct Case {
    void (ModeSelection::*button)();
    Size size;
    bool switchOn;
    int interstitials;
    const char* event;
    const char* home;  // the event's parameter, or nullptr
  };
  const std::vector<Case> cases = {
      {&ModeSelection::TwoPlayers, Size::two, true, 1, "Two_Players", nullptr},
      {&ModeSelection::TwoPlayers, Size::two, false, 0, "Two_Players", nullptr},
      {&ModeSelection::FourPlayers, Size::four, true, 1, "Mode Selection", "Four Players"},
      {&ModeSelection::SixPlayers, Size::six, true, 0, "Mode Selection", "Six Players"},
  };
  EXPECT_EQ(Prefs::GetInt("EThing"), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event + std::string(c.home ? c.home : ""));
    engine::RemoteConfig::Activate({{"Select_mode_ad_dirt_qv", c.switchOn ? "true" : "false"}});
    // The menu is not reloaded between rows, so events and the ad count are cleared to judge each
    // press alone.
    engine::Analytics::Clear();
    ads_->interstitials = 0;
    // Starts from a size other than the expected one, or a button that changes nothing would pass.
    ModeSelection::noOfRacers = Size::six == c.size ? Size::two : Size::six;
    (modes_->*c.button)();
    EXPECT_EQ(ModeSelection::noOfRacers, c.size);
    EXPECT_EQ(ads_->interstitials, c.interstitials);
    auto events = engine::Analytics::EventsNamed(c.event);
    ASSERT_EQ(events.size(), 1u);
    if (c.home) {
      EXPECT_EQ(events[0].parameters.at("Home"), c.home);
    }
  }
}

TEST_F(LevelSelectionTest, TheWaitingOverlayShowsForFiveRealSeconds) {
  // Inactive at first, so it can only show because WaitLoading switched it on; the checks at 4.9
  // and 5.1 seconds bracket its end.
  engine::GameObject& overlay = Child(*modes_->gameObject(), "BannerLoading", false);
  modes_->bannerLoading = &overlay;
  modes_->WaitLoading();
  EXPECT_TRUE(overlay.activeSelf());
  RunSeconds(4.9);
  EXPECT_TRUE(overlay.activeSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(overlay.activeSelf());
}

}  // namespace
