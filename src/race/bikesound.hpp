#pragma once
// The throttle shape's sound switch: the throttle loop plays while a finger is on it and the idle loop
// otherwise. On level 1 the tutorial throttle also starts the race.
#include "platform/engine/Behaviour.hpp"

namespace game {

class bikesound : public engine::Behaviour {
 public:
  bool tutAcc = false;  // the level-1 tutorial throttle

  void Start() override;
  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;

 private:
  void SetThrottleSound(bool on);
};

}  // namespace game
