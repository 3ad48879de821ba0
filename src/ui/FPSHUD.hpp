#pragma once
// Frame-rate overlay: shows the average rate every updateInterval seconds in black; below 30 frames per
// second it turns red and shows the running average every frame until the rate recovers.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class FPSHUD : public engine::Behaviour {
 public:
  float updateInterval = 0.5f;
  float accum = 0;     // sum of the per-frame rates since the last reset
  int frames = 0;      // frames since the last reset
  float timeleft = 0;  // seconds to the next update

  static constexpr float kSlowFps = 30.0f;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> label_;
};

}  // namespace game
