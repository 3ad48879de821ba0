#pragma once
// Pops a page's buttons in one after another each time the page opens, in real time, so pages shown while
// the game is paused (time scale 0) still animate.
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/tween/TweenParams.hpp"

namespace game {

class ScaleUI : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> buttons;
  float time = 0.5f;
  float delay = 1.0f;  // in steps of buttonQueDelay before the first button
  float buttonQueDelay = 0.2f;
  engine::EaseType easetype = engine::EaseType::easeOutBack;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PopIn {
    engine::Ref<engine::GameObject> button;
    engine::Vector3 size;
    engine::TweenHandle tween;
  };
  std::vector<PopIn> popIns_;
};

}  // namespace game
