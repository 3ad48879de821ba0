#pragma once
// The garage page of the menu. The selected bike (counted from 0, in garage order) outlives the menu scene.
#include "platform/engine/Behaviour.hpp"

namespace game {

class Upgrade : public engine::Behaviour {
 public:
  static inline engine::Ref<Upgrade> _instance;
  static inline int carIndex = 0;

  void Awake() override { _instance = this; }
};

}  // namespace game
