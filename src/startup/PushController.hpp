#pragma once
// The push-notification opt-in page the ad policy opens on request: the player allows notifications or
// not, the answer is kept in "PushNotifications" (1 allowed, 0 not now) and the menu opens again.
#include "platform/engine/Behaviour.hpp"

namespace game {

class PushController : public engine::Behaviour {
 public:
  static constexpr const char* kChoiceKey = "PushNotifications";
  static constexpr const char* kMenuScene = "MainMenu";

  static inline engine::Ref<PushController> _instance;
  static PushController* Instance() { return _instance.get(); }

  PushController();

  void Awake() override;

  void AllowNotifications();
  void NotNow();

 private:
  void Choose(bool allowed);

  bool chosen_ = false;
};

}  // namespace game
