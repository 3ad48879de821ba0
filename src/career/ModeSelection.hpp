#pragma once
// The race-size page of the menu. The chosen size outlives the menu scene (static storage), the page does not.
#include "platform/engine/Behaviour.hpp"

namespace game {

class ModeSelection : public engine::Behaviour {
 public:
  enum class NoOfRacers { two = 0, four = 1, six = 2 };

  static inline engine::Ref<ModeSelection> _instance;
  static inline NoOfRacers noOfRacers = NoOfRacers::two;

  void Awake() override { _instance = this; }
};

}  // namespace game
