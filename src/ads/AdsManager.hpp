#pragma once
// The advertisement service as the pages reach it: through its instance, which exists only once the start-up
// scene has created it (and then lives across scene loads). Pages check the instance before every call.
#include "platform/engine/Behaviour.hpp"

namespace game {

class AdsManager : public engine::Behaviour {
 public:
  static inline engine::Ref<AdsManager> _instance;
  static AdsManager* Instance() { return _instance.get(); }

  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardedAds() = 0;
  // A service that shows no small banner has none to take down.
  virtual void DestoryBannersmallnew() {}
  virtual void ShowBanner() {}
};

}  // namespace game
