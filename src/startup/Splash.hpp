#pragma once
// The splash page at build position 1: shows the privacy notice on the very first run only, then after a
// second hands over to the loading page.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class Splash : public engine::Behaviour {
 public:
  static constexpr float kHandOffSeconds = 1;

  engine::Ref<engine::GameObject> privacypol;  // the privacy notice
  engine::Ref<engine::GameObject> loading;     // holds the loading page

  Splash();

  void OnEnable() override;

  // The notice's button.
  void okbtn();

 private:
  engine::Routine changepannel();

  engine::RoutineHandle handOff_;
};

}  // namespace game
