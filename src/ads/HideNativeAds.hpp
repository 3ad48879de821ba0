#pragma once
// Keeps a page's native-ad views out of the way while the page shows, and puts one back when it goes.
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class HideNativeAds : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> adsToHide;
  engine::Ref<engine::GameObject> adToShow;
  engine::Ref<engine::GameObject> onDisableAdShow;
  bool forceCheckInUpdate = false;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine HideAfterAWhile();
  void HideAll();
};

}  // namespace game
