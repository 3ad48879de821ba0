#pragma once
// Holds the ad-break objects of a scene for the scene's own use.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class AdBreaks : public engine::Behaviour {
 public:
  static inline engine::Ref<AdBreaks> instance;
  engine::Ref<engine::GameObject> AdsBreak;
  engine::Ref<engine::GameObject> Adsfeature;
  engine::Ref<engine::GameObject> Adsreward;
  engine::Ref<engine::GameObject> BigBannerLoading;

  void Awake() override { instance = this; }
};

}  // namespace game
