/*
 * Carries the player from the start-up scene to the next one and answers the pages that call
 * RunActions with a sign-in check, a pop-up, a score or an ad hook. Start waits behind the loading
 * panel; LoadFirstScene then opens the welcome gift, whose closing asks again, or starts
 * OpenMenuScene, and IsMenuLoaded keeps the hand-off from running twice. A scene-loaded listener,
 * held from OnEnable to OnDisable, opens the menu ad when its image is there. Level lists, delays
 * and the AdInPages switches are plain fields on the object, read at the moment a page asks.
 */
#include "ads/AdManager.hpp"

#include <algorithm>

#include "ads/PlayServicesController.hpp"
#include "ads/PolicyReport.hpp"
#include "ads/PolicySettings.hpp"
#include "ads/RemoteHost.hpp"
#include "career/WelcomeGiftPage.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "promo/LCMoreGames.hpp"
#include "promo/MenuAdPage.hpp"
#include "promo/RatePage.hpp"
#include "promo/SharePage.hpp"
#include "promo/SocialBtnsController.hpp"
#include "promo/WebViewController.hpp"

namespace game {

namespace {

// Seconds that AddCoinsWithDelay waits after a share or a visit to a social page.
constexpr float kSocialRewardWait = 2;

std::string PageName(PageType page) {
  switch (page) {
    case PageType::Menu:
      return "Menu";
    case PageType::LvlSelection:
      return "LvlSelection";
    case PageType::Upgrade:
      return "Upgrade";
    case PageType::InGame:
      return "InGame";
    case PageType::LC:
      return "LC";
    case PageType::LF:
      return "LF";
    case PageType::PreLF:
      return "PreLF";
  }
  // Reached only by a value that is none of the named pages, such as one cast from an integer; the
  // log then shows its number.
  return std::to_string(static_cast<int>(page));
}

bool Contains(const std::vector<int>& levels, int level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// The first of the next three positions whose entry is not 0, or the third when all three are 0. An empty
// list has no position.
void Advance(const std::vector<int>& list, int& position, int& count) {
  if (list.empty()) return;
  do {
    ++count;
    // Wraps past the end. From position -1, the list {0, 0, 5} is tried at 0, 1 and 2 and stops on
    // the 5 with count 3; {0, 0} is tried at 0, 1 and 0 and stops because count has reached 3. The
    // count must come in as 0, or fewer entries are tried.
    if (++position >= static_cast<int>(list.size())) position = 0;
  } while (list[static_cast<std::size_t>(position)] == 0 && count < 3);
}

}  // namespace

AdManager::AdManager()
    : Game_Category(PolicySettings::Current().gameCategory),
      AllCommonUrl(RemoteHostBase() + "ads2018/allcomman.xml"),
      ShareUrl(PolicySettings::Current().shareUrl) {
  // Invoke finds a method by its text name, so a method started that way in this class is
  // registered here under exactly the same spelling. The ShowAd entry calls a virtual method, so a
  // derived policy's version runs.
  RegisterInvokable("LoadingAnimation", [this] { LoadingAnimation(); });
  RegisterInvokable("ShowAd", [this] { ShowAd(); });
  RegisterInvokable("ShowRatePopUp", [this] { ShowRatePopUp(); });
  RegisterInvokable("ShowSharePopUp", [this] { ShowSharePopUp(); });
}

void AdManager::Awake() {
  _instance = this;
  RegisterPolicyReport();
  // Puts the last ad a full AdDelay before time zero, so the interval counts as already over when
  // the game starts.
  LastAdShownTime = static_cast<float>(-AdDelay);
  // Built here and not in the constructor, so a Game_Category assigned after construction still
  // decides which category file is named.
  MenuAdUrl = RemoteHostBase() + std::string(GameCategoryFile(Game_Category));
}

void AdManager::OnEnable() {
  // A second enable without a disable between them would otherwise add a second listener and lose
  // the id of the first, which could then not be removed.
  if (listening_) return;
  // The listener holds the policy through a Ref and looks it up on each call, so a scene that
  // loads after the policy is gone is ignored.
  sceneLoaded_ = engine::SceneManager::AddSceneLoaded([self = engine::Ref<AdManager>(this)](engine::Scene& scene) {
    if (AdManager* policy = self.get()) policy->OnSceneLoaded(scene);
  });
  listening_ = true;
}

void AdManager::OnDisable() {
  if (!listening_) return;
  engine::SceneManager::RemoveSceneLoaded(sceneLoaded_);
  listening_ = false;
}

void AdManager::Start() {
  if (engine::SceneManager::GetActiveScene().name() != kStartUpScene) {
    // A policy made by another scene (a test page, a sample) must not count a start or leave that scene.
    engine::Log::Info("---- AdManager started in \"{}\": no start-up hand-off",
                      engine::SceneManager::GetActiveScene().name());
    // The rotation positions are set on this path too, because code in that scene may read them.
    SetInitialAdIndex();
    return;
  }
  if (Loading) Loading->SetActive(true);
  // The first of two waits: kLoadingWait is 4 seconds, and without a menu ad image LoadFirstScene
  // adds kMenuWaitWithoutAd, 8 more, so a start with no gift and no ad leaves after about 12.
  Invoke("LoadingAnimation", kLoadingWait);
  // SessionCount holds the number of earlier starts while the store already counts this one: on
  // the first start the field is 0 and the stored value 1.
  SessionCount = engine::Prefs::GetInt("SessionCount", 0);
  engine::Prefs::SetInt("SessionCount", SessionCount + 1);
  gameObject()->name = "AdManager";
  SetInitialAdIndex();
}

void AdManager::LoadingAnimation() { LoadFirstScene(); }

void AdManager::LoadFirstScene() {
  // Asked again once the menu is on its way (the gift page closing late, a second tap): nothing to do, and
  // the loading panel stays up until the scene arrives.
  if (IsMenuLoaded) return;
  if (Loading) Loading->SetActive(false);
  if (!engine::Prefs::HasKey("IsGotWelcomeGift")) {
    if (WelcomeGiftPage* gift = WelcomeGiftPage::instance.get()) {
      engine::Log::Info("------Give welcome gift");
      // Stored before the page opens, so the gift is offered once even if the app is closed while
      // the page is up. It also makes the page's second call to LoadFirstScene pass this block and
      // go on to the menu.
      engine::Prefs::SetString("IsGotWelcomeGift", "true");
      gift->Open();
      return;  // the page asks again when it closes
    }
    // Without the page nobody would ask again and the start would hang here; the gift waits for a start
    // that has the page.
    engine::Log::Warning("------Give welcome gift: no welcome gift page; going on to the menu");
  }
  engine::Log::Info("------OpenMenuScene");
  if (Loading) Loading->SetActive(true);
  // With the menu ad image already there nothing is left to wait for; otherwise the wait gives it
  // 8 seconds to arrive.
  StartRoutine(OpenMenuScene(menuAdImg ? 0.0f : kMenuWaitWithoutAd, false));
}

engine::Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  co_await engine::Wait(waitTime);
  // Several of these routines can be waiting at once, since LoadFirstScene may run again before
  // the first has ended. The first to finish its wait loads the scene and the others stop here.
  if (IsMenuLoaded) co_return;
  engine::Log::Info("-------- CallToOpenMenuScene IsFromXml={}", IsFromXml ? "True" : "False");
  CancelInvoke("OpenMenuScene");
  engine::SceneManager::LoadScene(kNextStartUpBuildIndex);
  IsMenuLoaded = true;
}

void AdManager::OnSceneLoaded(engine::Scene& scene) {
  engine::Log::Info("---- OnSceneLoaded {} mode=Single", scene.name());
  const bool startUpNext = scene.buildIndex() == kNextStartUpBuildIndex;
  // The splash comes between the start-up and the menu: the menu ad that missed it opens with the menu.
  if (!startUpNext && scene.name() != kMenuScene) return;
  if (startUpNext && Loading) Loading->SetActive(false);
  // The menu ad needs its page switch at 1 and its image loaded, and it opens once per policy
  // object. IsMenuAdOpened is set only when a page was really there, so a scene without MenuAdPage
  // leaves the chance to the next one.
  if (AdInPages[0] != 1 || !menuAdImg || IsMenuAdOpened) return;
  if (MenuAdPage* page = MenuAdPage::instance.get()) {
    page->Open();
    IsMenuAdOpened = true;
  }
}

// Each page has its own slot in AdInPages and its ad hook is on only when the slot holds the
// slot's index plus one: LC is slot 3 and needs 4, LF is slot 5 and needs 6. With the defaults {1,
// 0, 0, 4, 0, 6} the menu, LC and LF are on. LvlNo and score matter only for LC.
void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
  engine::Log::Info("----- RunActions pageType={}", PageName(CurrentPage));
  switch (CurrentPage) {
    case PageType::Menu:
      if (PlayServicesController* games = PlayServicesController::instance.get()) games->CheckAutoSignIn();
      break;
    case PageType::LvlSelection:
      if (AdInPages[1] == 2) Invoke("ShowAd", LsAdDelay);
      break;
    case PageType::Upgrade:
      if (AdInPages[2] == 3) Invoke("ShowAd", LsAdDelay);
      break;
    case PageType::InGame:
      break;
    case PageType::LC:
      // True as soon as a pop-up is scheduled, which is PopUpDelayTime before its page opens.
      isPopUpOpened = CheckAndDisplayPopUp(LvlNo);
      if (AdInPages[3] == 4) Invoke("ShowAd", LcAdDelay);
      if (PlayServicesController* games = PlayServicesController::instance.get()) games->Check_UnlockAchievement(LvlNo);
      // A score of 0, the default argument, means there is nothing to submit.
      if (score > 0) SubmitScore(score);
      break;
    case PageType::LF:
      if (AdInPages[5] == 6) Invoke("ShowAd", LfAdDelay);
      break;
    case PageType::PreLF:
      if (AdInPages[4] == 5) Invoke("ShowAd", PreLfAdDelay);
      break;
  }
}

// Schedules at most one pop-up, and rating goes before sharing: a level in both lists asks for a
// rating until IsRated is no longer "false", and only then for a share. Offline neither is
// offered.
bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
  const bool online = isWifi_OR_Data_Availble();
  if (online && Contains(RatingPopInLevels, LvlNo) && engine::Prefs::GetString("IsRated", "false") == "false") {
    Invoke("ShowRatePopUp", PopUpDelayTime);
    return true;
  }
  if (online && Contains(SharingPopInLevels, LvlNo) && engine::Prefs::GetString("IsFBShared", "false") == "false") {
    Invoke("ShowSharePopUp", PopUpDelayTime);
    return true;
  }
  return false;
}

bool AdManager::isWifi_OR_Data_Availble() const {
  const auto reach = engine::Application::internetReachability();
  return reach == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
         reach == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Restarts both rotations. Position -1 makes the first step of Advance land on entry 0, so the
// default list {1, 2, 3} starts at 0 with count 1. An empty list keeps -1, which callers must not
// use as an index.
void AdManager::SetInitialAdIndex() {
  engine::Log::Info("---- SetInitialAdIndex");
  AdIndexAtRAdsList = -1;
  AdIndexAtVideoRAdsList = -1;
  RotationAdCheckCount = 0;
  RotationVideoAdCheckCount = 0;
  Advance(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount);
  Advance(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount);
}

// Without a live page the call does nothing. The forwarding methods below, down to HideSocialBtns,
// treat a missing page or controller the same way.
void AdManager::ShowRatePopUp() {
  if (RatePage* page = RatePage::instance.get()) page->Open();
}

void AdManager::ShowSharePopUp() {
  if (SharePage* page = SharePage::instance.get()) page->Open();
}

void AdManager::ShowLeaderBoards() {
  if (PlayServicesController* games = PlayServicesController::instance.get()) games->ShowLeaderBoards();
}

void AdManager::ShowAchievements() {
  if (PlayServicesController* games = PlayServicesController::instance.get()) games->ShowAchievements();
}

void AdManager::UnlockAchievements(int LvlNo) {
  if (PlayServicesController* games = PlayServicesController::instance.get()) games->Check_UnlockAchievement(LvlNo);
}

void AdManager::SubmitScore(int score) {
  if (PlayServicesController* games = PlayServicesController::instance.get()) games->SubmitScoreToLB(score);
}

void AdManager::ShowMoreGames() {
  if (WebViewController* web = WebViewController::instance.get()) web->ShowMoreGames();
}

void AdManager::ShowToast(const std::string& msg) {
  if (WebViewController* web = WebViewController::instance.get()) web->ShowToastMsg(msg);
}

void AdManager::ShowLCMoreGames() {
  if (LCMoreGames* panel = LCMoreGames::instance.get()) panel->Open();
}

void AdManager::HideLCMoreGames() {
  if (LCMoreGames* panel = LCMoreGames::instance.get()) panel->Close();
}

void AdManager::ShowSocialBtns() {
  if (SocialBtnsController* panel = SocialBtnsController::instance.get()) panel->Open();
}

void AdManager::HideSocialBtns() {
  if (SocialBtnsController* panel = SocialBtnsController::instance.get()) panel->Close();
}

void AdManager::GoToPush() {
  // The scene is optional in a build, so its registration is checked before a load is asked for.
  if (!engine::SceneManager::IsRegistered("PushController")) {
    engine::Log::Warning("GoToPush: this build has no \"PushController\" scene");
    return;
  }
  engine::SceneManager::LoadScene("PushController");
}

void AdManager::FacebookShare(int rewardCoins) {
  if (rewardCoins > 0) StartRoutine(AddCoinsWithDelay(kSocialRewardWait, rewardCoins, RewardDescType::Sharing));
}

// The key is stored as soon as the address is opened; it records the visit, not whether the player
// followed or subscribed.
void AdManager::OpenSocialPage(const std::string& address, std::string_view usedKey, int rewardCoins) {
  engine::Application::OpenURL(address);
  engine::Prefs::SetString(usedKey, "true");
  if (rewardCoins > 0) StartRoutine(AddCoinsWithDelay(kSocialRewardWait, rewardCoins, RewardDescType::Other));
}

void AdManager::YoutubeSubscribe(int rewardCoins) {
  OpenSocialPage(PolicySettings::Current().youtube, "YoutubeUsed", rewardCoins);
}

void AdManager::TwitterFollow(int rewardCoins) {
  OpenSocialPage(PolicySettings::Current().twitter, "TwitterUsed", rewardCoins);
}

void AdManager::FBLike(int rewardCoins) {
  OpenSocialPage(PolicySettings::Current().facebook, "FacebookUsed", rewardCoins);
}

void AdManager::InstagramFollow(int rewardCoins) {
  OpenSocialPage(PolicySettings::Current().instagram, "InstagramUsed", rewardCoins);
}

engine::Routine AdManager::AddCoinsWithDelay(float waitTime, int /*coins*/, RewardDescType /*TypeofDesc*/) {
  co_await engine::Wait(waitTime);
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback /*SuccessCallback*/) {
  engine::Log::Info("------------ ShowRewardVideoWithCallback Ad ----------- AdIndexAtVideoRAdsList={}",
                    AdIndexAtVideoRAdsList);
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  if (!RewardSuccessEvent) return;
  // The callback is moved out and the field cleared before the call, so it runs once per stored
  // callback and may itself store a new one. The move alone need not leave the field empty, hence
  // the explicit nullptr.
  RewardVideoCallback callback = std::move(RewardSuccessEvent);
  RewardSuccessEvent = nullptr;
  callback(isRewarded);
}

}  // namespace game
