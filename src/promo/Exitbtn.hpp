#pragma once
// The exit panel behind the main menu's exit button. When the remote switch
// "Exit_inter_ad_active_dirt_qv" is on, the panel announces an advertisement and opening it shows an
// interstitial.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class Exitbtn : public engine::Behaviour {
 public:
  static constexpr float kSwitchReadDelay = 0.5f;

  engine::Ref<engine::GameObject> exitPannel;
  engine::Ref<engine::GameObject> adtext;

  Exitbtn();
  void Start() override;

  void exitopen();
  void exitclose();
  void ShowBanner();

 private:
  void ReadSwitch();
};

}  // namespace game
