#pragma once
// The loading picture's bar: each time it is shown it fills from empty to full over `seconds` of scaled
// time, fast at first and slowing towards the end, so the wait reads as progress.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Image.hpp"

namespace game {

class LoadingBar : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> fill;  // a filled, horizontal image
  float seconds = 4;

  void OnEnable() override;
  void Update() override;

  // The share shown `elapsed` seconds after it was shown.
  static float Progress(float elapsed, float seconds);

 private:
  float elapsed_ = 0;
};

}  // namespace game
