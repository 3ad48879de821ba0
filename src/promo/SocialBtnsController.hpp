#pragma once
// The social panel: one of the maker's social pages at a time (like, subscribe, follow, follow), each opening
// moving on to the next one not yet used ("ScocialBtnType", the "...Used" keys). Each tap goes to the policy,
// which opens the page, records it and names the coins. The policy reaches the panel through its instance.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class SocialBtnsController : public engine::Behaviour {
 public:
  static inline engine::Ref<SocialBtnsController> instance;

  engine::Ref<engine::GameObject> FacebookBtn;
  engine::Ref<engine::GameObject> YoutubeBtn;
  engine::Ref<engine::GameObject> TwitterBtn;
  engine::Ref<engine::GameObject> InstagramBtn;
  engine::Ref<engine::Text> FBCoinsTxt;
  engine::Ref<engine::Text> YoutubeCoinsTxt;
  engine::Ref<engine::Text> TwitterCoinsTxt;
  engine::Ref<engine::Text> InstagramCoinsTxt;
  int FBRewardCoins = 0;
  int YoutubeRewardCoins = 0;
  int TwitterRewardCoins = 0;
  int InstagramRewardCoins = 0;
  int BtnType = 0;
  bool IsFoundPossibility = false;

  void Awake() override;
  void OnEnable() override;

  virtual void Open();
  virtual void Close();
  void FacebookBtnClick();
  void YoutubeBtnClick();
  void TwitterBtnClick();
  void InstagramBtnClick();
  void GetBtnDisplay();

 private:
  void HideButtons();
};

}  // namespace game
