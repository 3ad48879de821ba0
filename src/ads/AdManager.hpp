#pragma once
// The page-based advertisement and promotion policy. Created in the start-up scene, it counts app starts,
// leaves the start-up scene for the next one (after the first-run welcome gift), holds what the remote
// promotion files set, and tells each page what to do when it opens through RunActions: sign-in check,
// rating or sharing pop-up, achievements and score, and the page's ad hook. Its own ad hooks are empty: the
// pages ask the ad service for full-screen ads themselves. Other scenes reach it through `_instance`; keeping
// it alive across scene loads is the business of the scene that creates it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ads/GameCategory.hpp"
#include "ads/PageType.hpp"
#include "ads/RewardType.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/render/Sprite.hpp"

namespace engine {
class Scene;
}

namespace game {

class AdManager : public engine::Behaviour {
 public:
  // The scene the start-up hand-off belongs to; a policy started elsewhere leaves the scenes alone.
  static constexpr std::string_view kStartUpScene = "AdsInitialization";
  static constexpr int kNextStartUpBuildIndex = 1;
  static constexpr std::string_view kMenuScene = "MainMenu";
  static constexpr float kLoadingWait = 4;
  static constexpr float kMenuWaitWithoutAd = 8;

  static inline engine::Ref<AdManager> _instance;

  engine::Ref<engine::GameObject> Loading;
  GameCategory Game_Category;
  float menuAdDelay = 1;
  std::string AllCommonUrl;
  std::string MenuAdUrl;
  std::vector<int> RatingPopInLevels;
  std::vector<int> SharingPopInLevels;
  std::string ShareUrl;
  float PopUpDelayTime = 1;
  std::string RateDesc;
  std::string ShareDesc;
  int RateCoins = 0;
  int ShareCoins = 0;
  std::array<int, 6> AdInPages{1, 0, 0, 4, 0, 6};
  int AdDelay = 90;
  float LastAdShownTime = -90;
  float LcAdDelay = 0;
  float LfAdDelay = 0;
  float PreLfAdDelay = 0;
  float LsAdDelay = 0;
  float UpgradeAdDelay = 0;
  std::vector<int> RotationAdsList{1, 2, 3};
  std::vector<int> RotationVideoAdsList{1, 2, 3};
  int AdIndexAtRAdsList = -1;
  int AdIndexAtVideoRAdsList = -1;
  int RotationAdCheckCount = 0;
  int RotationVideoAdCheckCount = 0;
  std::vector<int> DiscountPopInMenu{2, 3};
  std::array<int, 2> UnlockPopIn_UP_LS{2, 3};
  std::string MgLink;
  std::string ExitLink;
  std::vector<engine::Sprite> MgImgList;
  std::vector<std::string> MgImgLinkList;
  std::vector<std::string> MgLinkToList;
  engine::Ref<engine::GameObject> menuAdImg;
  bool IsMenuLoaded = false;
  bool IsMenuAdOpened = false;
  int SessionCount = 0;
  bool isPopUpOpened = false;
  RewardVideoCallback RewardSuccessEvent;

  AdManager();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  virtual void RunActions(PageType CurrentPage, int LvlNo = 1, int score = 0);
  bool CheckAndDisplayPopUp(int LvlNo);
  void LoadingAnimation();
  void LoadFirstScene();
  engine::Routine OpenMenuScene(float waitTime, bool IsFromXml = false);
  void OnSceneLoaded(engine::Scene& scene);
  bool isWifi_OR_Data_Availble() const;
  void SetInitialAdIndex();

  void ShowRatePopUp();
  void ShowSharePopUp();
  virtual void ShowLeaderBoards();
  virtual void ShowAchievements();
  void UnlockAchievements(int LvlNo);
  virtual void SubmitScore(int score);
  virtual void ShowMoreGames();
  void ShowToast(const std::string& msg);
  void ShowLCMoreGames();
  void HideLCMoreGames();
  void ShowSocialBtns();
  void HideSocialBtns();
  void GoToPush();

  virtual void FacebookShare(int rewardCoins = 0);
  void YoutubeSubscribe(int rewardCoins = 0);
  void TwitterFollow(int rewardCoins = 0);
  void FBLike(int rewardCoins = 0);
  void InstagramFollow(int rewardCoins = 0);
  // Waits and ends: the pages that name coins hand them over themselves.
  engine::Routine AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);

  // Logs the rotation position; no video is shown and the callback is neither kept nor called.
  virtual void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  void VideoWatchedSuccessfully(bool isRewarded = true);

  // The policy's own ad hooks, which show nothing.
  virtual void ShowAd() {}
  void RequestAd() {}
  void RequestAdWithDelay() {}
  void RequestRewardVideo() {}
  virtual void ShowRewardVideo(int /*coins*/ = 1000, RewardType /*type*/ = RewardType::Coins) {}
  void ShareIT() {}

 private:
  void OpenSocialPage(const std::string& address, std::string_view usedKey, int rewardCoins);

  engine::SceneManager::ListenerId sceneLoaded_ = 0;
  bool listening_ = false;
};

}  // namespace game
