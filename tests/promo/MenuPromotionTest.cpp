// The menu's promotion as the menu scene builds it: the more-games rotation across runs, the menu ad's
// timing, the exit pop-up on the back key, the social rotation, the cross-promotion strip and the exit panel.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Scene.hpp"
#include "platform/engine/render/Texture.hpp"
#include "promo/CrossPromotion.hpp"
#include "promo/ExitPopUp.hpp"
#include "promo/WebViewController.hpp"
#include "promo/Exitbtn.hpp"
#include "promo/LCMoreGames.hpp"
#include "promo/Link.hpp"
#include "promo/MenuAdPage.hpp"
#include "promo/PromoFixture.hpp"
#include "promo/SocialBtnsController.hpp"

namespace {

using game::LCMoreGames;
using game::MenuAdPage;

class MenuPromotion : public promotest::PromoFixture {
 protected:
  static engine::Sprite Picture() {
    return engine::Sprite::Create(engine::Texture::Create(2, 2, std::vector<std::uint32_t>(4, 0xFF8C1AFFu)));
  }
  // The policy holding `count` more-games pictures and links, as the promotion reader leaves it.
  game::AdManager& PolicyWithGames(int count) {
    // Pictures and links are appended in step, so one index names the same game in both lists: a
    // count of 2 gives links ending in game0 and game1. A count of 0 adds nothing.
    game::AdManager& policy = MakePolicy();
    for (int i = 0; i < count; ++i) {
      policy.MgImgList.push_back(Picture());
      policy.MgLinkToList.push_back("https://example.com/game" + std::to_string(i));
    }
    return policy;
  }
  // Reads each entry's own active flag, whatever the state of its parents. Comparing the whole
  // result with a single index therefore proves both that the right game shows and that the others
  // are off.
  std::vector<int> ShownEntries() {
    std::vector<int> shown;
    for (std::size_t i = 0; i < LCMoreGames::instance->MGList.size(); ++i)
      if (LCMoreGames::instance->MGList[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }
};

TEST_F(MenuPromotion, EachMoreGamesOpeningShowsTheNextGameAndRemembersIt) {
  struct Case {
    std::optional<int> saved;  // none: a first opening
    int games;
    int shown;
  };
  // The expected entry follows the saved one, or is 0 when nothing is saved or the next would pass
  // the end: 1 of 3 gives 2, and 2 of 3 gives 0. The row with 7 rules out a plain remainder, as (7
  // + 1) % 3 would be 2.
  const std::vector<Case> cases{
      {std::nullopt, 3, 0},
      {0, 3, 1},
      {1, 3, 2},
      {2, 3, 0},
      {7, 3, 0},  // left by a longer list
      {0, 1, 0},
  };
  for (const Case& c : cases) {
    // The scene is replaced and the saved index written before the panel is built, so each row
    // behaves like a new run of the game.
    FreshScene();
    if (c.saved)
      engine::Prefs::SetInt("LastShownMGIndex", *c.saved);
    else
      engine::Prefs::DeleteKey("LastShownMGIndex");
    PolicyWithGames(c.games);
    BuildMenuPromotion();
    game::AdManager::_instance->ShowLCMoreGames();
    const std::string name = c.saved ? std::to_string(*c.saved) : "none";
    EXPECT_TRUE(LCMoreGames::instance->gameObject()->activeSelf()) << name;
    EXPECT_EQ(ShownEntries(), std::vector<int>{c.shown}) << "saved " << name << " of " << c.games;
    // The default of -1 keeps a missing key from passing as entry 0.
    EXPECT_EQ(engine::Prefs::GetInt("LastShownMGIndex", -1), c.shown);
  }
}

TEST_F(MenuPromotion, APanelMadeAfterThePicturesArrivedShowsThemAndTapsOpenTheirLinks) {
  PolicyWithGames(2);
  BuildMenuPromotion();
  LCMoreGames& panel = *LCMoreGames::instance;
  // Building the menu does not fill the list; the first Open does, from the pictures the policy
  // holds by then.
  EXPECT_FALSE(panel.IsCreatedMGList);
  panel.Open();
  EXPECT_TRUE(panel.IsCreatedMGList);
  EXPECT_EQ(panel.MgListCount, 2);
  EXPECT_EQ(panel.MGList[1]->GetComponent<engine::Image>()->sprite, game::AdManager::_instance->MgImgList[1]);
  panel.MGBtnClick(1);
  panel.MGBtnClick(5);  // no such game: nothing opens
  EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{"https://example.com/game1"});
}

TEST_F(MenuPromotion, WithoutPicturesOrEntriesTheMoreGamesPanelShowsNothingAndKeepsTheSavedIndex) {
  engine::Prefs::SetInt("LastShownMGIndex", 1);
  PolicyWithGames(0);
  BuildMenuPromotion();
  LCMoreGames& panel = *LCMoreGames::instance;
  panel.Open();
  EXPECT_FALSE(panel.gameObject()->activeSelf()) << "no picture has arrived";
  EXPECT_FALSE(Shown("menuPage/MoreGames")) << "the menu offers no panel that cannot open";

  // Now a picture exists but the entries are gone, so the panel opens with nothing to rotate
  // through.
  game::AdManager::_instance->MgImgList.push_back(Picture());
  panel.MGList.clear();
  panel.Open();
  EXPECT_TRUE(panel.gameObject()->activeSelf());
  // The 1 saved at the start survives both openings, so Open writes an index only when it has an
  // entry to show.
  EXPECT_EQ(engine::Prefs::GetInt("LastShownMGIndex", -1), 1);
}

TEST_F(MenuPromotion, TheMenuAdAppearsAfterItsDelayAndItsCloseButtonGrowsASecondLater) {
  game::AdManager& policy = MakePolicy();
  policy.menuAdDelay = 1.5f;
  BuildMenuPromotion();
  MenuAdPage& ad = *MenuAdPage::instance;
  EXPECT_FALSE(ad.gameObject()->activeSelf());
  ad.Open();
  // 1.4 s falls just short of the 1.5 s delay and the next 0.2 s passes it, so the fade is checked
  // about 0.1 s after the ad appears.
  Run(1.4);
  EXPECT_FALSE(ad.gameObject()->activeSelf());
  Run(0.2);
  ASSERT_TRUE(ad.gameObject()->activeSelf());
  engine::GameObject& close = *ad.CloseBtn;
  EXPECT_LT(ad.MenuAdImg->color.a, 0.5f) << "the picture fades in";
  Run(0.8);
  EXPECT_FLOAT_EQ(close.transform().localScale.x, 0) << "still held back 0.8 s after it showed";
  // In all about 1.6 s after the ad appeared: the one-second hold and the growth that follows it
  // are both over.
  Run(0.7);
  EXPECT_NEAR(close.transform().localScale.x, 1, 1e-4);
  EXPECT_NEAR(ad.MenuAdImg->color.a, 1, 1e-4);
}

TEST_F(MenuPromotion, TheMenuAdShowsTheFirstRemoteGameAndATapOpensItsLinkThenCloses) {
  PolicyWithGames(2);
  BuildMenuPromotion();
  MenuAdPage& ad = *MenuAdPage::instance;
  ad.Open();
  // No delay is set in this test, so the wait relies on the policy's default being shorter than
  // 1.1 s.
  Run(1.1);
  EXPECT_EQ(ad.GameIcon->sprite, game::AdManager::_instance->MgImgList[0]);
  ad.MenuAdClick();
  EXPECT_FALSE(ad.gameObject()->activeSelf());
  EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{"https://example.com/game0"});
  ad.Open();
  // Close comes while the delay is still running, so it has to cancel the pending appearance as
  // well as hide the page. The 2 s that follow are well past the time the ad needed above.
  ad.Close();
  Run(2);
  EXPECT_FALSE(ad.gameObject()->activeSelf()) << "closed before it showed, it stays closed";
}

TEST_F(MenuPromotion, ThePolicyOpensTheMenuAdOnTheFirstMenuOfARunOnly) {
  // The policy has to outlive the scene change, because it remembers from one visit to the next
  // that the menu ad was opened. One from MakePolicy belongs to the scene and would go with it.
  engine::GameObject& keeper = scene().CreateObject("Policy");
  engine::DontDestroyOnLoad(keeper);
  policy_ = keeper.AddComponent<game::AdManager>();
  // Runs at each load and stores the canvas and menu page anew, as the previous ones went with
  // their scene.
  engine_->RegisterScene("MainMenu", [this](engine::Scene& s) {
    canvas_ = s.CreateObject("MenuCanvas").AddComponent<engine::Canvas>();
    menuPage_ = &s.CreateObject("menuPage", &canvas_->transform());
    game::BuildMenuPromotion(*canvas_->gameObject(), *menuPage_);
  });
  for (int visit = 0; visit < 2; ++visit) {
    engine_->LoadSceneNow("MainMenu");
    Step();
    EXPECT_FALSE(MenuAdPage::instance->gameObject()->activeSelf());
    Run(1.1);
    // Nothing in the test calls Open, so the ad on visit 0 comes from the policy, and its absence
    // on visit 1 after the same wait shows that the policy kept count.
    EXPECT_EQ(MenuAdPage::instance->gameObject()->activeSelf(), visit == 0) << "visit " << visit;
  }
  EXPECT_TRUE(policy_->IsMenuAdOpened);
}

TEST_F(MenuPromotion, BackTogglesTheExitPopUpOfflineAndIsLeftAloneOnlineWithThePolicy) {
  struct Case {
    const char* name;
    bool policy;
    bool online;
    std::vector<bool> openAfterEachBack;
    bool webPageShown = false;  // the web view shows its promotion page
    const char* exitLink = "";
  };
  // The pop-up stays shut in two situations: online with a policy, and offline while the web view
  // shows its page and an exit link is set. Otherwise each press flips it, so {true, false, true}
  // reads as open, closed, open.
  const std::vector<Case> cases{
      {"offline with the policy", true, false, {true, false, true}},
      {"offline alone", false, false, {true, false}},
      {"online alone", false, true, {true, false}},
      {"online with the policy", true, true, {false, false}},
      {"offline over the web view's page", true, false, {false, false}, true, "https://example.com/exit"},
      {"offline over the web view's page without an exit link", true, false, {true, false}, true, ""},
  };
  for (const Case& c : cases) {
    FreshScene();
    if (c.policy) MakePolicy().ExitLink = c.exitLink;
    if (c.webPageShown)
      engine_->activeScene().CreateObject("WebViewController").AddComponent<game::WebViewController>()->showWebView =
          true;
    // The override lasts until it is replaced, so each row sets it for both values of online.
    engine::Application::SetReachabilityOverride(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                          : engine::NetworkReachability::NotReachable);
    BuildMenuPromotion();
    game::ExitPopUp& exit = *game::ExitPopUp::instance;
    for (std::size_t i = 0; i < c.openAfterEachBack.size(); ++i) {
      exit.BackKeyDown();
      Step();
      EXPECT_EQ(Shown("ExitPopUp/ExitInNoNet"), c.openAfterEachBack[i]) << c.name << ", back " << i + 1;
      EXPECT_EQ(exit.isNativeExtiOpened, c.openAfterEachBack[i]) << c.name;
    }
  }
}

TEST_F(MenuPromotion, TheExitPopUpsButtonsGrowInOneAfterTheOtherAndNoClosesIt) {
  BuildMenuPromotion();
  game::ExitPopUp& exit = *game::ExitPopUp::instance;
  exit.BackKeyDown();
  // At 0.45 s the first button has begun to grow and the second has not. The next 0.6 s brings the
  // time to 1.05 s, when the second has reached full size.
  Run(0.45);
  EXPECT_GT(exit.YesBtn->transform().localScale.x, 0);
  EXPECT_FLOAT_EQ(exit.NoBtn->transform().localScale.x, 0);
  Run(0.6);
  EXPECT_NEAR(exit.NoBtn->transform().localScale.x, 1, 1e-4);
  exit.NoClick();
  EXPECT_FALSE(Shown("ExitPopUp/ExitInNoNet"));
  exit.BackKeyDown();
  EXPECT_TRUE(Shown("ExitPopUp/ExitInNoNet")) << "the next back opens it again";
  EXPECT_FALSE(engine::Application::QuitRequested());
  exit.YesClick();
  EXPECT_TRUE(engine::Application::QuitRequested());
  // PromoFixture's teardown does not clear the quit request, so the test takes it back itself.
  engine::Application::ResetQuit();
}

TEST_F(MenuPromotion, TheSocialPanelOffersTheNextUnusedPageAtEachOpening) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    std::vector<const char*> used;
    const char* shown;  // null: none
    int storedAfter;
  };
  // The stored numbers stand for 1 Facebook, 2 Youtube, 3 Twitter and 4 Instagram. The search
  // begins after the stored number, wraps past 4 and skips used pages: stored 3 with Instagram
  // used passes 4 and ends at 1. An out-of-range 9 starts again from 1. With all four used,
  // nothing shows and the stored number is left as it was.
  const std::vector<Case> cases{
      {"first opening", std::nullopt, {}, "FacebookBtn", 1},
      {"after the last", 4, {}, "FacebookBtn", 1},
      {"the next", 1, {}, "YoutubeBtn", 2},
      {"a used one skipped", 2, {"TwitterUsed"}, "InstagramBtn", 4},
      {"round the end", 3, {"InstagramUsed"}, "FacebookBtn", 1},
      {"out of range", 9, {"FacebookUsed"}, "YoutubeBtn", 2},
      {"all used", 0, {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"}, nullptr, 0},
  };
  BuildMenuPromotion();
  game::SocialBtnsController& social = *game::SocialBtnsController::instance;
  for (const Case& c : cases) {
    // A row writes only the marks it needs, so those of the row before must be removed first.
    for (const char* key : {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"})
      engine::Prefs::DeleteKey(key);
    for (const char* key : c.used) engine::Prefs::SetString(key, "true");
    if (c.stored)
      engine::Prefs::SetInt("ScocialBtnType", *c.stored);
    else
      engine::Prefs::DeleteKey("ScocialBtnType");
    // One panel serves all the rows; closing it makes the next Open a new opening, which chooses
    // from the preferences just written.
    social.Close();
    social.Open();
    std::vector<std::string> shown;
    for (const char* b : {"FacebookBtn", "YoutubeBtn", "TwitterBtn", "InstagramBtn"})
      if (Shown(std::string("menuPage/SocialBtns/") + b)) shown.push_back(b);
    EXPECT_EQ(shown, c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{}) << c.name;
    EXPECT_EQ(social.IsFoundPossibility, c.shown != nullptr) << c.name;
    EXPECT_EQ(engine::Prefs::GetInt("ScocialBtnType", 0), c.storedAfter) << c.name;
  }
}

TEST_F(MenuPromotion, ASocialTapOpensThePageRecordsItAndMovesOn) {
  MakePolicy();
  BuildMenuPromotion();
  game::SocialBtnsController& social = *game::SocialBtnsController::instance;
  ASSERT_TRUE(Shown("menuPage/SocialBtns/FacebookBtn"));
  social.FacebookBtnClick();
  EXPECT_EQ(engine::Prefs::GetString("FacebookUsed", "false"), "true");
  EXPECT_EQ(engine::Application::OpenedUrls().size(), 1u);
  // The next page is offered within the tap itself, as no frame runs between the click and this
  // check.
  EXPECT_TRUE(Shown("menuPage/SocialBtns/YoutubeBtn"));
}

TEST_F(MenuPromotion, TheStripShowsOneGameAtATimeOnRealTimeAndStartsOverWhenShownAgain) {
  auto& canvas = MakeCanvas();
  // Created inactive, so that the entries are in place before the strip is first shown.
  auto& stripObject = scene().CreateObject("Strip", &canvas.transform(), false);
  auto* strip = stripObject.AddComponent<game::CrossPromotion>();
  for (int i = 0; i < 3; ++i)
    strip->CrossPromo.push_back({&MakeButton("Game" + std::to_string(i), stripObject, {0.5f, 0.5f}, {100, 100}),
                                 "https://example.com/" + std::to_string(i),
                                 {}});
  auto shown = [&] {
    std::vector<int> on;
    for (int i = 0; i < 3; ++i)
      if (strip->CrossPromo[static_cast<std::size_t>(i)].Button->gameObject()->activeSelf()) on.push_back(i);
    return on;
  };
  stripObject.SetActive(true);
  Step();
  EXPECT_EQ(shown(), std::vector<int>{0});
  engine::Time::timeScale = 0;  // a paused game does not stop it
  // Each 2 s wait moves the strip on by one entry, and after the last it returns to the first,
  // hence 0 between 2 and 1.
  for (int expected : {1, 2, 0, 1}) {
    Run(2);
    EXPECT_EQ(shown(), std::vector<int>{expected});
  }
  // The strip stands at entry 1 here, so finding 0 afterwards shows that it restarts and does not
  // resume.
  stripObject.SetActive(false);
  stripObject.SetActive(true);
  Step();
  EXPECT_EQ(shown(), std::vector<int>{0});
  // Entry 2 opens its link although entry 0 is the one on show, while 3 is one past the end and
  // opens nothing.
  strip->CrossPromotionButton(2);
  strip->CrossPromotionButton(3);
  EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{"https://example.com/2"});
}

TEST_F(MenuPromotion, AnEmptyStripShowsNothingAndTapsOpenNothing) {
  auto& object = scene().CreateObject("Strip");
  auto* strip = object.AddComponent<game::CrossPromotion>();
  // Five seconds span more than two turns at the strip's two-second pace, so the rotation also
  // meets the empty list, not just the tap.
  Run(5);
  strip->CrossPromotionButton(0);
  EXPECT_TRUE(engine::Application::OpenedUrls().empty());
}

TEST_F(MenuPromotion, TheExitPanelAnnouncesTheAdOnlyWhenTheRemoteSwitchIsOn) {
  for (bool on : {true, false}) {
    FreshScene();
    // FreshScene leaves the remote values alone, so each pass sets the switch itself, before the
    // panel is built.
    engine::RemoteConfig::Activate({{"Exit_inter_ad_active_dirt_qv", on ? "true" : "false"}});
    BuildMenuPromotion();
    Run(0.4);
    // The text's own flag is read because its panel is still closed, and Shown would be false
    // whatever the switch says. The text is off at 0.4 s in both passes and follows the switch by
    // 0.6 s.
    engine::GameObject& adtext = Find("Exitbtn/exitPannel/Card/adtext");
    EXPECT_FALSE(adtext.activeSelf());
    Run(0.2);
    EXPECT_EQ(adtext.activeSelf(), on);
    EXPECT_FALSE(Shown("Exitbtn/exitPannel"));
    Find("Exitbtn").GetComponent<game::Exitbtn>()->exitopen();
    EXPECT_TRUE(Shown("Exitbtn/exitPannel"));
    Find("Exitbtn").GetComponent<game::Exitbtn>()->exitclose();
    EXPECT_FALSE(Shown("Exitbtn/exitPannel"));
  }
}

TEST_F(MenuPromotion, ALinkTellsItsOwnerWhenItsObjectGoes) {
  // The callbacks hold a reference to this local list, so both objects must be destroyed before
  // the test returns.
  std::vector<std::string> gone;
  std::vector<engine::GameObject*> objects;
  for (const char* name : {"a", "b"}) {
    objects.push_back(&scene().CreateObject(name));
    objects.back()->AddComponent<game::Link>()->removeMeFromList = [&](engine::GameObject& object) {
      gone.push_back(object.name);
    };
  }
  // The second object goes first, so the recorded names follow the order of destruction and not
  // that of creation. The Step lets the destruction finish before the check.
  engine::Destroy(objects[1]);
  Step();
  EXPECT_EQ(gone, std::vector<std::string>{"b"});
  engine::Destroy(objects[0]);
  Step();
  EXPECT_EQ(gone, (std::vector<std::string>{"b", "a"}));
}

}  // namespace
