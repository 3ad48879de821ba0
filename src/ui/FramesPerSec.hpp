#pragma once
// The `fpsshow` counter: every `frequency` seconds of real time, the frames drawn in that span per second.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class FramesPerSec : public engine::Behaviour {
 public:
  float frequency = 1.0f;
  int fps = 0;
  engine::Ref<engine::Text> fpsText;

  void Start() override;
  void OnEnable() override;

 private:
  engine::Routine Count();

  bool started_ = false;
  engine::RoutineHandle counting_;
};

}  // namespace game
