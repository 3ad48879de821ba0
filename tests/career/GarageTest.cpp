/*
 * Drives the garage page through its click handlers and checks the stored purchases, the wallet,
 * the buttons and the stat bars. Ownership is a string in Prefs with one character for each bike,
 * '1' for owned, while the bike on show is the static Upgrade::carIndex, which outlives a scene
 * load. A test therefore sets the stored values and the index first, then opens the page, then
 * clicks, and lets the delayed bike change run out before it looks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/GameEnum.hpp"
#include "career/LevelComplete.hpp"
#include "career/LevelSelection.hpp"
#include "career/MenuPagesFixture.hpp"
#include "career/Store.hpp"
#include "career/Upgrade.hpp"
#include "career/UpgradeHandHelp.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/ui/Button.hpp"

using engine::Prefs;
using game::Upgrade;

namespace {

constexpr int kBikes = 10;
// Indexed by bike, so it needs kBikes entries; the first bike costs nothing.
const std::vector<int> kPrices{0, 5000, 8000, 12000, 15000, 20000, 25000, 30000, 40000, 60000};
constexpr float kStartFill = 0.5f;

// The garage with ten bikes, its buttons, labels and stat bars as a builder wires them, beside the store
// page and the level page whose wallet labels the coin store refreshes.
class GarageTest : public careertest::MenuPagesFixture {
 protected:
  void SetUp() override {
    MenuPagesFixture::SetUp();
    // Kept as a function so that a menu load can build the pages afresh and point the members at
    // the new objects; pointers copied from an earlier load must not be used afterwards. The pages
    // start inactive, and OpenGarage switches the garage on once a test's stored values are in
    // place.
    buildPages_ = [this](engine::Scene& s) {
      engine::GameObject& page = s.CreateObject("Upgrade", nullptr, false);
      garage_ = page.AddComponent<Upgrade>();
      engine::GameObject& models = Child(page, "Bikes");
      garage_->myCar = &models;
      garage_->bikesParent = &models;
      for (int i = 0; i < kBikes; ++i) garage_->myCars.emplace_back(&Child(models, "Bike" + std::to_string(i), i == 0));
      garage_->vehicleCostArray = kPrices;
      garage_->nextBtn = &Child(page, "Next");
      garage_->previousBtn = &Child(page, "Previous");
      garage_->clickToStart = &Child(page, "ClickToStart");
      garage_->selectBtn = &Child(page, "Select");
      garage_->buyBtn = &Child(page, "Buy", false);
      garage_->GetFreeBtn = &Child(page, "GetFree", false);
      garage_->notEnoughCoins = &Child(page, "NotEnoughCoins", false);
      garage_->ShareBtn = &Child(page, "Share");
      garage_->priceText = &Label(page, "Price");
      garage_->totalCoinsText = &Label(page, "Wallet");
      garage_->truckPowerTxt = &Label(page, "Power");
      garage_->vehicleNameTxt = &Label(page, "Name");
      for (auto* bar : {&garage_->bikePerformance, &garage_->bikeSpeed, &garage_->bikeAcceleration}) {
        *bar = Child(page, "Bar").AddComponent<engine::Image>();
        (*bar)->fillAmount = kStartFill;
      }
      engine::GameObject& store = s.CreateObject("Store", nullptr, false);
      store_ = store.AddComponent<game::Store>();
      store_->coinsText = &Label(store, "Wallet");
      engine::GameObject& levels = s.CreateObject("LevelSelection", nullptr, false);
      levels_ = levels.AddComponent<game::LevelSelection>();
      levels_->totalCoinText = &Label(levels, "Wallet");
    };
  }
  void OpenGarage() {
    LoadMenu();
    garage_->gameObject()->SetActive(true);
    Step();
  }
  // The bike changes after a delay, and a second press during the change is ignored, so the helper
  // waits a tenth of a second longer than kChangeDelay before the caller looks or clicks again.
  void Next() {
    garage_->NextClick();
    RunSeconds(Upgrade::kChangeDelay + 0.1);
  }
  void Previous() {
    garage_->PreviousClick();
    RunSeconds(Upgrade::kChangeDelay + 0.1);
  }
  // The three bars start at the same fill; the speed bar is the one read for them.
  float Fill() const { return garage_->bikeSpeed->fillAmount; }
  struct Buttons {
    bool select, clickToStart, buy, free;
    bool operator==(const Buttons&) const = default;
  };
  Buttons ButtonsShown() const {
    return {Shown(garage_->selectBtn), Shown(garage_->clickToStart), Shown(garage_->buyBtn),
            Shown(garage_->GetFreeBtn)};
  }
  static constexpr Buttons kOwned{true, true, false, false};
  static constexpr Buttons kLocked{false, false, true, true};
  static std::string Owned() { return Prefs::GetString(game::GameEnum::vehiclePurchased); }

  Upgrade* garage_ = nullptr;
  game::Store* store_ = nullptr;
  game::LevelSelection* levels_ = nullptr;
};

TEST_F(GarageTest, BuyingTheSecondBikeWithExactlyItsPriceAndWithOneCoinShort) {
  struct Case {
    int wallet;
    bool bought;
  };
  // With 5000 coins the 5000-coin bike is bought and the wallet ends at 0; with 4999 nothing
  // changes hands. The key is deleted so that the first case's purchase does not reach the second.
  for (const Case c : {Case{kPrices[1], true}, Case{kPrices[1] - 1, false}}) {
    SCOPED_TRACE(c.wallet);
    Prefs::DeleteKey(game::GameEnum::vehiclePurchased);
    game::GameEnum::SetFirstRunKeys();
    Prefs::SetInt(game::GameEnum::totalCoins, c.wallet);
    Upgrade::carIndex = 0;  // a fresh start of the game
    OpenGarage();
    EXPECT_EQ(ButtonsShown(), kOwned);  // the scene's own state for the first bike
    Next();
    ASSERT_EQ(Upgrade::carIndex, 1);
    EXPECT_EQ(ButtonsShown(), kLocked);
    EXPECT_EQ(garage_->priceText->text, std::to_string(kPrices[1]));

    garage_->BuyClick(1);
    if (c.bought) {
      EXPECT_EQ(Wallet(), 0);
      EXPECT_EQ(Owned(), "1100000000");
      EXPECT_EQ(ButtonsShown(), kOwned);
      EXPECT_EQ(garage_->totalCoinsText->text, "0");
      garage_->BuyClick(1);  // a second press on a bike already owned costs nothing
      EXPECT_EQ(Wallet(), 0);
    } else {
      EXPECT_TRUE(Shown(garage_->notEnoughCoins));
      // The notice is followed over two presses, at 0 s and 0.4 s: it must still be up at 0.8 s
      // and be gone at 1.0 s, so the second press neither cuts it short nor leaves it standing.
      RunSeconds(0.4);
      garage_->BuyClick(1);
      RunSeconds(0.4);
      EXPECT_TRUE(Shown(garage_->notEnoughCoins));
      RunSeconds(0.2);
      EXPECT_FALSE(Shown(garage_->notEnoughCoins));
      EXPECT_EQ(Wallet(), c.wallet);
      EXPECT_EQ(Owned(), "1000000000");
      EXPECT_EQ(ButtonsShown(), kLocked);
    }
  }
}

TEST_F(GarageTest, BrowsingStopsAtBothEndsAndTheBarsMoveOnlyWithTheBike) {
  OpenGarage();
  EXPECT_FALSE(Shown(garage_->previousBtn));
  Previous();
  EXPECT_EQ(Upgrade::carIndex, 0);
  EXPECT_FLOAT_EQ(Fill(), kStartFill);

  for (int i = 1; i < kBikes; ++i) {
    Next();
    EXPECT_EQ(Upgrade::carIndex, i);
    EXPECT_TRUE(Shown(garage_->myCar));
    for (int b = 0; b < kBikes; ++b) EXPECT_EQ(Shown(garage_->myCars[static_cast<std::size_t>(b)]), b == i) << b;
    EXPECT_EQ(garage_->vehicleNameTxt->text, garage_->vehicleName[static_cast<std::size_t>(i)]);
    EXPECT_EQ(garage_->truckPowerTxt->text, garage_->vehiclePower[static_cast<std::size_t>(i)]);
  }
  EXPECT_FALSE(Shown(garage_->nextBtn));
  EXPECT_TRUE(Shown(garage_->previousBtn));
  // Nine changes of one 0.05 step each: 0.5 + 9 * 0.05 = 0.95. The press on the last bike below
  // must not add another.
  EXPECT_FLOAT_EQ(Fill(), 0.95f);
  Next();
  EXPECT_EQ(Upgrade::carIndex, kBikes - 1);
  EXPECT_FLOAT_EQ(Fill(), 0.95f);

  garage_->PreviousClick();
  garage_->PreviousClick();  // pressed again during the change
  RunSeconds(1.2);
  // One of the two presses counts: bike 9 gives way to bike 8, and the bars drop one step from
  // 0.95 to 0.9.
  EXPECT_EQ(Upgrade::carIndex, kBikes - 2);
  EXPECT_FLOAT_EQ(Fill(), 0.9f);
  EXPECT_TRUE(Shown(garage_->nextBtn));

  while (Upgrade::carIndex > 0) Previous();
  // Eight more changes take 8 * 0.05 off 0.9, which lands on the starting fill again; going back
  // undoes exactly what going forward added.
  EXPECT_FALSE(Shown(garage_->previousBtn));
  EXPECT_FLOAT_EQ(Fill(), kStartFill);
}

TEST_F(GarageTest, TheBarsStayWithinEmptyAndFull) {
  OpenGarage();
  garage_->FillBikeDetails(2.0f);
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  garage_->DecreaseBikeDetails(3.0f);
  EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(GarageTest, WithEveryBikeOwnedTheSelectButtonStaysWhateverIsBrowsed) {
  Prefs::SetString(game::GameEnum::vehiclePurchased, Upgrade::kAllOwned);
  OpenGarage();
  EXPECT_EQ(ButtonsShown(), kOwned);
  EXPECT_FALSE(Shown(garage_->ShareBtn));
  garage_->buyBtn->SetActive(true);  // whatever the scene shows, the check leaves it alone
  Next();
  // The answer is false although bike 1 is owned: with the all-owned string the check ends without
  // touching the buttons, so the buy button switched on by hand stays on.
  EXPECT_FALSE(garage_->CarUnlockCheck(1));
  EXPECT_EQ(ButtonsShown(), (Buttons{true, true, true, false}));
}

TEST_F(GarageTest, TheBikeSlideLocksBrowsingUntilTheBikesAreBack) {
  OpenGarage();
  auto* next = garage_->nextBtn->AddComponent<engine::Button>();
  garage_->BikeTweenGo();
  RunSeconds(0.3);
  // After 0.3 s the bikes stand 5 units to the left with browsing locked; 0.8 s after the start
  // they are back at 0 and the button works again.
  EXPECT_FLOAT_EQ(garage_->bikesParent->transform().localPosition.x, -5.0f);
  EXPECT_FALSE(next->interactable);
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(garage_->bikesParent->transform().localPosition.x, 0.0f);
  EXPECT_TRUE(next->interactable);
}

TEST_F(GarageTest, OwnershipChangesOnlyForBikesTheStringCanHold) {
  Prefs::SetInt(game::GameEnum::totalCoins, 100000);
  OpenGarage();
  // Valid indexes run from 0 to 9. One below, one just past and one far past the end must leave
  // both the string and the wallet as they were.
  for (int index : {-1, 10, 57}) {
    SCOPED_TRACE(index);
    garage_->FreeClick(index);
    garage_->BuyClick(index);
    EXPECT_EQ(Owned(), "1000000000");
    EXPECT_EQ(Wallet(), 100000);
    EXPECT_TRUE(Logged("Invalid index: "));
  }
  garage_->FreeClick(9);
  EXPECT_EQ(Owned(), "1000000001");

  Prefs::SetString(game::GameEnum::vehiclePurchased, "11");  // a string cut short by an older build
  // The short string is filled up with '0' to ten characters and index 4 is set, so 11 becomes
  // 1100100000. A free bike leaves the wallet alone.
  garage_->FreeClick(4);
  EXPECT_EQ(Owned(), "1100100000");
  EXPECT_EQ(Wallet(), 100000);

  garage_->vehiclePurchasedStr.clear();
  EXPECT_FALSE(garage_->CarUnlockCheck(0));
  EXPECT_TRUE(Logged("vehiclePurchasedStr is NULL or Empty"));
}

TEST_F(GarageTest, SelectingLeavesForTheRaceSizePageWithAnInterstitial) {
  OpenGarage();
  Next();
  Next();
  garage_->SelectClick();
  EXPECT_EQ(ads_->interstitials, 1);
  EXPECT_EQ(engine::Analytics::EventsNamed("Select_bike").size(), 1u);
  EXPECT_TRUE(Logged("Select_character"));
  EXPECT_EQ(Upgrade::carIndex, 2);
  EXPECT_EQ(pages_->pageType, game::PageHandler::pageTypeEnum::upgrade);
  EXPECT_EQ(policy_->pages.back(), game::PageType::Upgrade);
}

TEST_F(GarageTest, BackFromARaceTheGarageShowsTheBikeThatWasRaced) {
  Prefs::SetString(game::GameEnum::vehiclePurchased, "1001000000");
  Upgrade::carIndex = 3;  // selected before the race; the menu scene is loaded again
  OpenGarage();
  EXPECT_EQ(Upgrade::carIndex, 3);
  for (int b = 0; b < kBikes; ++b) EXPECT_EQ(Shown(garage_->myCars[static_cast<std::size_t>(b)]), b == 3) << b;
  EXPECT_TRUE(Shown(garage_->previousBtn));
  EXPECT_EQ(ButtonsShown(), kOwned);
  // No click has raised the bars in this scene, so the page has to work them out from the index on
  // opening: 0.5 + 3 * 0.05 = 0.65.
  EXPECT_FLOAT_EQ(Fill(), kStartFill + 3 * Upgrade::kStatStep);
  Previous();
  EXPECT_EQ(ButtonsShown(), kLocked);
}

TEST_F(GarageTest, AddCoinsRefreshesEveryLiveLabelAndReplacesTheShownReward) {
  // The wallet holds 700 and the race count 900. The result page shows the 900 without paying it,
  // as no race is set up here, so AddCoins(250) makes 950 and not 1850.
  Prefs::SetInt(game::GameEnum::totalCoins, 700);
  Prefs::SetInt("Mycoins", 900);
  OpenGarage();
  store_->gameObject()->SetActive(true);
  levels_->gameObject()->SetActive(true);
  engine::GameObject& result = scene().CreateObject("LevelComplete", nullptr, false);
  auto* complete = result.AddComponent<game::LevelComplete>();
  complete->levelRewardTxt = &Label(result, "Reward");
  result.SetActive(true);
  Step();
  ASSERT_EQ(complete->levelRewardTxt->text, "900");

  game::Store::AddCoins(250);
  EXPECT_EQ(Wallet(), 950);
  EXPECT_EQ(complete->levelRewardTxt->text, "250");
  EXPECT_EQ(complete->onex, 250);
  EXPECT_EQ(complete->twox, 500);
  for (engine::Text* label : {garage_->totalCoinsText.get(), store_->coinsText.get(), levels_->totalCoinText.get()})
    EXPECT_EQ(label->text, "950");
  EXPECT_EQ(garage_->totalCoins, 950);
}

TEST_F(GarageTest, TheHandHintShowsOnlyOnTheFirstVisitAndForFiveSeconds) {
  game::UpgradeHandHelp* help = nullptr;
  // The builder fills in help, so after the second LoadMenu it points at the new scene's
  // component. The stored handhelp value is what carries the first visit over to that load.
  buildPages_ = [&help, this](engine::Scene& s) {
    engine::GameObject& hint = s.CreateObject("HandHelp");
    Child(hint, "Hand");
    help = s.CreateObject("UpgradeHandHelp").AddComponent<game::UpgradeHandHelp>();
    help->handHelpObj = &hint;
  };
  LoadMenu();
  EXPECT_TRUE(Shown(help->handHelpObj));
  EXPECT_EQ(Prefs::GetInt("handhelp"), 1);
  RunSeconds(0.25);
  EXPECT_LT(help->handImg->transform().localScale.x, 1.0f);
  // Together with the 0.25 s above this makes 5.05 s, just past the five seconds.
  RunSeconds(4.8);
  EXPECT_FALSE(Shown(help->handHelpObj));

  LoadMenu();
  EXPECT_FALSE(Shown(help->handHelpObj));
}

}  // namespace
