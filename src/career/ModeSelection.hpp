#pragma once
// The race-size page of the menu. The chosen size outlives the menu scene (static storage), the page does not.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class ModeSelection : public engine::Behaviour {
 public:
  enum class NoOfRacers { two = 0, four = 1, six = 2 };

  static inline engine::Ref<ModeSelection> _instance;
  static inline NoOfRacers noOfRacers = NoOfRacers::two;
  engine::Ref<engine::GameObject> bannerLoading;

  void Awake() override { _instance = this; }
  void Start() override;

  void TwoPlayers();
  void FourPlayers();
  void SixPlayers();
  // Shows the waiting overlay for five real seconds, then goes on to level selection.
  void WaitLoading();

 private:
  void Choose(NoOfRacers size);
  engine::Routine WaitLoadingRoutine();
};

}  // namespace game
