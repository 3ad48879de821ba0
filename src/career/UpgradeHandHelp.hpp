#pragma once
// The garage's first-visit hint: a pointing hand that pulses for five seconds, once per install.
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

class UpgradeHandHelp : public engine::Behaviour {
 public:
  static constexpr const char* kShownKey = "handhelp";

  engine::Ref<engine::GameObject> handHelpObj;
  engine::Ref<engine::GameObject> handImg;

  UpgradeHandHelp();
  void Start() override;
  void HideHand();
};

}  // namespace game
