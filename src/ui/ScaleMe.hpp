#pragma once
// Pops a page's buttons in one after another each time the page opens, in game time (a paused game holds
// them at zero size). Closing the page puts every button back at full size.
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/TweenParams.hpp"

namespace game {

class ScaleMe : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> buttons;
  float time = 0.5f;
  float delay = 1.0f;  // in steps of buttonQueDelay before the first button
  float buttonQueDelay = 0.2f;
  engine::EaseType easetype = engine::EaseType::easeOutBack;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::TweenHandle> popIns_;
};

}  // namespace game
