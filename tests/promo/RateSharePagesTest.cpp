// The rate and share pop-ups as the menu builds them: which stars and which answer show, what each answer
// records, opens and pays, and when the share page's close button may be pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/GameEnum.hpp"
#include "promo/PromoFixture.hpp"
#include "promo/RatePage.hpp"
#include "promo/SharePage.hpp"

namespace {

using game::RatePage;
using game::SharePage;

class RateSharePages : public promotest::PromoFixture {
 protected:
  void SetUp() override {
    PromoFixture::SetUp();
    RatePage::RateSuccessCallBack.clear();
    RatePage::RateSuccessCallBack.push_back([this] { ++told_; });
  }
  void TearDown() override {
    // The callback list is static and the listener captures this fixture. Left in place, it would
    // outlive the fixture and count into a destroyed object.
    RatePage::RateSuccessCallBack.clear();
    PromoFixture::TearDown();
  }
  RatePage& Rate() { return *RatePage::instance; }
  std::vector<bool> LitStars() {
    std::vector<bool> lit;
    for (auto& star : Rate().FillStars) lit.push_back(star->activeSelf());
    return lit;
  }
  // A deleted key reads as 0, which the payment checks rely on after they clear the coins.
  int Coins() { return engine::Prefs::GetInt(game::GameEnum::totalCoins); }
  int told_ = 0;
};

TEST_F(RateSharePages, StarChoicesLightTheStarsAndOfferTheStoreOnlyFromFour) {
  struct Case {
    std::vector<int> taps;
    std::vector<bool> lit;
    bool rateButton;
  };
  // A tap on n lights stars 1 to n and puts out none, while the button follows the last tap alone:
  // from 4 up the store, below that the thank-you. So {2, 4} first lights two stars, then adds two
  // more and swaps the thank-you for the store.
  const std::vector<Case> cases{
      {{3}, {true, true, true, false, false}, false},
      {{5}, {true, true, true, true, true}, true},
      {{4}, {true, true, true, true, false}, true},
      {{1}, {true, false, false, false, false}, false},
      // A lower second choice leaves the earlier stars lit but takes the store away.
      {{5, 2}, {true, true, true, true, true}, false},
      {{2, 4}, {true, true, true, true, false}, true},
  };
  BuildMenuPromotion();
  for (const Case& c : cases) {
    Rate().Open();
    // One page serves all the rows, so from the second row on this also checks that Open puts out
    // the stars of the row before.
    EXPECT_EQ(LitStars(), std::vector<bool>(5, false)) << "an opening starts with no star";
    EXPECT_FALSE(Rate().RateBtn->activeSelf());
    EXPECT_FALSE(Rate().ThankYouBtn->activeSelf());
    for (int n : c.taps) Rate().StarClick(n);
    const std::string name = ::testing::PrintToString(c.taps);
    EXPECT_EQ(LitStars(), c.lit) << name;
    EXPECT_EQ(Rate().RateBtn->activeSelf(), c.rateButton) << name;
    EXPECT_EQ(Rate().ThankYouBtn->activeSelf(), !c.rateButton) << name;
  }
}

TEST_F(RateSharePages, EachAnswerRecordsTellsAndClosesAndOnlyRatingOpensTheStoreAndPays) {
  struct Case {
    const char* name;
    bool rate;  // else thank-you
    int rateCoins;
    bool storeOpened;
    int paid;
  };
  const std::vector<Case> cases{
      {"rate for coins", true, 500, true, 500},
      {"rate without coins", true, 0, true, 0},
      {"thank-you", false, 500, false, 0},
  };
  BuildMenuPromotion();
  // The policy is made after the pages, yet its RateCoins, changed for each row, still decide what
  // is paid.
  game::AdManager& policy = MakePolicy();
  Step();
  for (const Case& c : cases) {
    // Rows share the page and the preferences. Without this clearing, the 500 coins of the first
    // row would still be there in the second, which expects 0.
    engine::Prefs::DeleteKey("IsRated");
    engine::Prefs::DeleteKey(game::GameEnum::totalCoins);
    engine::Application::ClearOpenedUrls();
    told_ = 0;
    policy.RateCoins = c.rateCoins;
    Rate().Open();
    // Five stars bring up the store button and two the thank-you, so the answer pressed below is
    // one the page really offers.
    Rate().StarClick(c.rate ? 5 : 2);
    if (c.rate)
      Rate().RateClick();
    else
      Rate().ThankYouClick();
    EXPECT_EQ(engine::Prefs::GetString("IsRated", "false"), "true") << c.name;
    EXPECT_EQ(told_, 1) << c.name;
    EXPECT_FALSE(Rate().gameObject()->activeSelf()) << c.name;
    EXPECT_EQ(!engine::Application::OpenedUrls().empty(), c.storeOpened) << c.name;
    if (c.storeOpened) {
      EXPECT_EQ(engine::Application::OpenedUrls().front(),
                "https://play.google.com/store/apps/details?id=com.dirtline.bikeracing");
    }
    // Checks at 1.9 s and 2.2 s bracket the two-second wait, and the payment arrives although the
    // page has already closed. The thank-you row waits as long, to show that its 500 is not merely
    // late.
    Run(1.9);
    EXPECT_EQ(Coins(), 0) << c.name << ": the coins come two seconds later";
    Run(0.3);
    EXPECT_EQ(Coins(), c.paid) << c.name;
  }
}

TEST_F(RateSharePages, TheRemoteTextReplacesThePagesOwnOnlyWhenThereIsOne) {
  BuildMenuPromotion();
  game::AdManager& policy = MakePolicy();
  Step();
  Rate().Open();
  EXPECT_EQ(Rate().Desc->text, engine::Localization::GetString("UI", "promo_rate_desc"));
  // A policy existed at the first opening too, but with no text set the page kept its localized
  // one. The new text is taken up by the next Open.
  policy.RateDesc = "Five stars, five hundred coins!";
  Rate().Open();
  EXPECT_EQ(Rate().Desc->text, "Five stars, five hundred coins!");
  Rate().Close();
  Rate().Open();
  EXPECT_EQ(Rate().Desc->text, "Five stars, five hundred coins!") << "showing the page again keeps the remote text";
}

TEST_F(RateSharePages, TheShareCloseButtonStaysHiddenForTwoAndAHalfSecondsThenGrows) {
  BuildMenuPromotion();
  SharePage& share = *SharePage::instance;
  share.Open();
  engine::GameObject& close = *share.CloseBtn;
  // The checks fall at 0.5, 2.4 and 2.8 s, on both sides of the 2.5 s hold, and then at 3.3 s,
  // when the growth is over.
  Run(0.5);
  EXPECT_TRUE(share.gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(close.transform().localScale.x, 0);
  Run(1.9);
  EXPECT_FLOAT_EQ(close.transform().localScale.x, 0) << "still held back at 2.4 s";
  Run(0.4);
  EXPECT_GT(close.transform().localScale.x, 0);
  Run(0.5);
  EXPECT_NEAR(close.transform().localScale.x, 1, 1e-4);
  EXPECT_NEAR(share.PopUp->transform().localPosition.y, 0, 1e-3) << "the panel has dropped into place";
}

TEST_F(RateSharePages, SharingRecordsPaysCopiesTheLinkAndSaysSo) {
  BuildMenuPromotion();
  game::AdManager& policy = MakePolicy();
  policy.ShareCoins = 300;
  policy.ShareUrl = "https://play.google.com/store/apps/details?id=com.dirtline.bikeracing";
  Step();
  SharePage& share = *SharePage::instance;
  share.Open();
  share.ShareClick();
  EXPECT_EQ(engine::Prefs::GetString("IsFBShared", "false"), "true");
  EXPECT_FALSE(share.gameObject()->activeSelf());
  const std::string copied = engine::Application::ClipboardText();
  // The copied text may hold more than the link, so the link is looked for inside it.
  EXPECT_NE(copied.find(policy.ShareUrl), std::string::npos) << copied;
  EXPECT_TRUE(Shown("LinkCopied"));
  EXPECT_TRUE(engine::Application::OpenedUrls().empty()) << "sharing opens no page";
  // The coins are in by 2.1 s, and the notice has gone by 3.1 s without being closed.
  Run(2.1);
  EXPECT_EQ(Coins(), 300);
  Run(1);
  EXPECT_FALSE(Shown("LinkCopied")) << "the notice goes by itself";
}

TEST_F(RateSharePages, WithoutAPolicyTheAnswersStillRecordAndNothingIsPaid) {
  BuildMenuPromotion();
  Rate().Open();
  Rate().StarClick(5);
  Rate().RateClick();
  SharePage::instance->Open();
  SharePage::instance->ShareClick();
  EXPECT_EQ(engine::Prefs::GetString("IsRated", "false"), "true");
  EXPECT_EQ(engine::Prefs::GetString("IsFBShared", "false"), "true");
  EXPECT_NE(engine::Application::ClipboardText().find("https://"), std::string::npos)
      << "the game's own share link stands in";
  // Three seconds outlast the two-second coin delay, so a balance of 0 means that nothing was paid
  // and not that a payment is pending.
  Run(3);
  EXPECT_EQ(Coins(), 0);
}

}  // namespace
